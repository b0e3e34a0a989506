#pragma once

#include <array>

namespace quillon
{
// Note numbers and timing of the MIDI the program writes and of the engine's clock.
struct MidiFileSettings
{
    std::array<int, 13> noteNumbers { 36, 37, 38, 39, 42, 46, 41, 47, 32, 51, 49, 69, 70 };
    int ticksPerQuarterNote = 960; // of a MIDI file
    int engineTicksPerQuarterNote = 96000; // of the sound engine's sequencer
    int stepsPerQuarterNote = 4;
};
} // namespace quillon
