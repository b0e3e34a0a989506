#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

#include "model/Sizes.h"

namespace quillon
{
class ProjectStateService;

// Where the export panel's parts sit in an overlay `width` px wide (the panel is its top 128 px),
// and what a point hits. Integer arithmetic, as the layout is pixel-exact at the editor's width.
struct ExportOverlayGeometry
{
    static constexpr int panelHeight = 128;
    static constexpr int separatorX = 274;

    int width;

    juce::Rectangle<int> titleBox() const { return { 0, 12, width, 22 }; }
    juce::Rectangle<int> hintBox() const { return { 16, 34, width - 32, 18 }; }
    juce::Rectangle<int> audioCard() const;
    juce::Rectangle<int> midiCard() const;
    juce::Rectangle<int> sendsToggle() const;
    juce::Rectangle<int> stemCard(int track) const;

    bool isInsidePanel(juce::Point<int> p) const;
    bool hitsAudio(juce::Point<int> p) const;
    bool hitsMidi(juce::Point<int> p) const;
    // The stem card under the point, or -1.
    int stemAt(juce::Point<int> p) const;

    // A press that moved less than this (Euclidean distance, truncated) is a click, else a drag.
    static constexpr int dragDistance = 5;
    static bool isDrag(juce::Point<int> down, juce::Point<int> now);
};

// Which tracks of a pad have at least one note in the pad's bar range.
std::array<bool, kNumTracks> stemsWithNotes(const ProjectStateService& project, int pad);
} // namespace quillon
