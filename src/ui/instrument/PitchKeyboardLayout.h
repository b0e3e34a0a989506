#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

namespace quillon::keyboard
{
// Whole octaves of 133 units of width each, one at the least.
int octaveCountForWidth(int width);

// The highest first note that keeps every shown key inside 0..127 (108 for one octave).
int maxFirstNote(int octaveCount);

// The first note that puts the selected note's octave in the middle of the shown octaves (the
// left of the two middle ones for an even count).
int firstNoteShowing(int selectedNote, int octaveCount);

// One octave step of the octave buttons; it never scrolls past either end.
int scrolledFirstNote(int firstNote, int octaves, int octaveCount);

struct KeyPlacement
{
    int note = -1;
    bool black = false;
    juce::Rectangle<int> bounds;
};

// Every key from firstNote up, white keys first (C D E F G A B per octave), then black keys
// (C# D# F# G# A#), so the black keys lie on top.
std::vector<KeyPlacement> layOutKeys(int firstNote, int octaveCount, int width, int height);

// The note of the key under the point, a black key winning where it covers a white one; -1 off the keys.
int noteAt(const std::vector<KeyPlacement>& keys, juce::Point<int> point);

// Only C keys carry their note's name.
inline bool showsLabel(const KeyPlacement& key) { return ! key.black && key.note >= 0 && key.note % 12 == 0; }
} // namespace quillon::keyboard
