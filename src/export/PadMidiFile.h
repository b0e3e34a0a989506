#pragma once

#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "model/BeatEvents.h"
#include "model/Sizes.h"
#include "model/SwingSettings.h"

class QuillonAudioProcessor;

namespace quillon
{
// What the MIDI drag-out file of a pad is made from: the range's events (steps counted from its
// first step) of the tracks that play, each track's note and channel, the swing and the tempo.
struct PadMidiInput
{
    BeatTracks events;
    std::array<bool, kNumTracks> muted {};
    std::array<int, kNumTracks> notes {};
    std::array<int, kNumTracks> channels {}; // 1..16; anything else is brought into range
    SwingSettings swing;
    double tempo = 120.0;
    int rangeSteps = 16; // 16 x bars of the range
};

// The Standard MIDI File (format 1, one track, 960 ticks per quarter note): tempo and 4/4 meta
// events at 0, every unmuted track's notes, the end of track at the range's end. Velocities stay in
// 1..127 so that no note-on ever reads as a note-off.
juce::MidiFile buildPadMidiFile(const PadMidiInput& input);

// Writes `file` through the checked user file writer. False, with `file` as it was and no
// temporary file left, when any step fails.
bool writeMidiFileInPlace(const juce::MidiFile& midi, const juce::File& file);

// The pad's MIDI drag-out file in the exports folder under its content name: the existing file
// when there is one, else a new one. Empty when the pad is outside 0..15, the tempo is not a
// positive number, no unmuted track has a note in the range, or the file cannot be written. A file
// there that is shorter than its header says is written again.
// Message thread.
juce::String writePadMidiFile(QuillonAudioProcessor& processor, int pad);
} // namespace quillon
