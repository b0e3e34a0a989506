#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

#include "model/Sizes.h"

namespace quillon
{
// Where the children of the three panels below the pads go, for a panel w x h units.

// The title row the panels repaint alone (their header and its pulsing prompt).
juce::Rectangle<int> panelHeaderRow(int w, int h);

struct SwingTracksLayout
{
    juce::Rectangle<int> all, none, done;
    std::array<juce::Rectangle<int>, kNumTracks> tracks; // two rows of six, in track order
};
SwingTracksLayout swingTracksLayout(int w, int h);

struct MasterStripLayout
{
    juce::Rectangle<int> edit;
    // Swing, Low, Mid, High, Punch.
    std::array<juce::Rectangle<int>, 5> knobs;
};
MasterStripLayout masterStripLayout(int w, int h);

struct PadNotePanelLayout
{
    juce::Rectangle<int> done, learn, resetAll, octaveUp, octaveDown, keyboard;
    // Between "<" and ">": the shown range of notes.
    juce::Rectangle<int> rangeLabel;
};
PadNotePanelLayout padNotePanelLayout(int w, int h);
} // namespace quillon
