/*
 * Implements the engine interface in memory. Commands append a line to one list in the order they
 * arrive, and the note and lock setters also update the arrays that the getters return by value.
 * The getters themselves leave no trace in the list.
 */
#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/AudioEngineUpdater.h"

namespace quillon::test
{
// An engine that keeps pad notes and locks and records the other calls as text.
class FakeEngineUpdater : public AudioEngineUpdater
{
public:
    FakeEngineUpdater()
    {
        // The sixteen pads start on consecutive notes, 36 to 51.
        for (int i = 0; i < 16; ++i)
            pitches[(size_t) i] = 36 + i;
    }

    std::array<int, 16> pitches {};
    std::array<bool, 16> locks {};
    // Arguments are joined by a comma without a space and flags are written as 0 or 1: muting
    // track 3 gives "setTrackMuted(3,1)".
    juce::StringArray calls;

    void muteAllTracks() override { calls.add("muteAllTracks()"); }
    void setTrackMuted(int track, bool muted) override
    {
        calls.add("setTrackMuted(" + juce::String(track) + "," + juce::String((int) muted) + ")");
    }
    void setSyncEnabled(bool enabled) override { calls.add("setSyncEnabled(" + juce::String((int) enabled) + ")"); }
    void setBeatMidiPitch(int beat, int note) override
    {
        // Recorded before the range check, so a call for beat 16 shows up in the list but changes
        // no pitch.
        calls.add("setBeatMidiPitch(" + juce::String(beat) + "," + juce::String(note) + ")");
        if (beat >= 0 && beat < 16)
            pitches[(size_t) beat] = note;
    }
    std::array<int, 16> getBeatMidiPitches() override { return pitches; }
    std::array<bool, 16> getBeatLocks() override { return locks; }
    void setBeatLocked(int beat, bool locked) override
    {
        calls.add("setBeatLocked(" + juce::String(beat) + "," + juce::String((int) locked) + ")");
        if (beat >= 0 && beat < 16)
            locks[(size_t) beat] = locked;
    }
    void syncSelectedBeat() override { calls.add("syncSelectedBeat()"); }
    void setRandomiserCycles(int cycles) override { calls.add("setRandomiserCycles(" + juce::String(cycles) + ")"); }
    double getTempo() override { return 120.0; }
};
} // namespace quillon::test
