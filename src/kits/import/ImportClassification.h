#pragma once

#include <array>

#include <juce_audio_formats/juce_audio_formats.h>

#include "kits/import/Result.h"
#include "model/Sizes.h"

namespace quillon
{
// The General MIDI drum note of each track, KICK .. CABASA.
inline constexpr std::array<int, kNumTracks> gmDrumNotes { 36, 37, 38, 39, 42, 46, 41, 45, 48, 51, 49, 69 };
} // namespace quillon

namespace quillon::kitimport
{
// The drum category of the General MIDI notes 35..59; 60..81 are all CABASA.
inline constexpr std::array<int, 25> gmNoteCategories { 0, 0,  1, 2, 3,  2, 6,  4,  6,  4,  7,  5, 7,
                                                        8, 10, 8, 9, 10, 9, 11, 10, 11, 10, 11, 9 };

// The category of a MIDI note, -1 for notes outside 35..81.
int gmNoteCategory(int note);

// What the name classifier said of one name.
struct NameVerdict
{
    bool decided = false; // a category was found, or the name was refused
    int category = -1; // -1 with `decided` means refused
};

// Sets the sound's category from its file name, its own name or its note, in that order of trust.
// Returns whether its audio is to be analysed next (undecided sounds and toms).
bool decideByNameAndNote(Sound& sound, NameVerdict fileName, NameVerdict soundName);

// Classifies a read sound: by the names (classifyDrumName), its note, and for undecided sounds
// and toms by its first two seconds (DrumSoundAnalysis), which also give its brightness.
void classifySound(Sound& sound, juce::AudioFormatReader& reader);

// One suggested sound per track by trust, then nearness to the track's note, then the lower
// note; then toms spread low to high over the tom tracks when they got fewer than there are toms.
void suggestTracks(Result& result);
} // namespace quillon::kitimport
