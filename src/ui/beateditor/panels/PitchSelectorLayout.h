#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// What the pitch selector edits: a track's pitch or a pad's note.
enum class PitchSelectorMode
{
    track = 0,
    pad = 1
};

inline constexpr int pitchSelectorWidth = 151;
inline constexpr int pitchSelectorHeight = 110;

// Where the selector opens beside `anchor` (in the root view's coordinates) in a root view of
// rootWidth x rootHeight: right of the anchor when it fits there, else left of it, vertically
// centred on it but kept inside the view.
juce::Rectangle<int> pitchSelectorPlacement(juce::Rectangle<int> anchor, int rootWidth, int rootHeight);

// The note that "reset" gives back: a track's General MIDI drum note, or 36 + pad; -1 for a track
// or pad that does not exist.
int pitchSelectorResetNote(PitchSelectorMode mode, int index);

struct PitchSelectorLayout
{
    juce::Rectangle<int> reset, octaveDown, noteLabel, octaveUp, keyboard;
};
PitchSelectorLayout pitchSelectorLayout(int w, int h);
} // namespace quillon
