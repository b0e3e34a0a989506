#pragma once

#include <array>

namespace quillon
{
// The engine operations the rest of the program may call; the processor implements them.
class AudioEngineUpdater
{
public:
    virtual ~AudioEngineUpdater() = default;

    virtual void muteAllTracks() = 0;
    virtual void setTrackMuted(int track, bool muted) = 0;
    virtual void setSyncEnabled(bool enabled) = 0;
    virtual void setBeatMidiPitch(int beat, int note) = 0;
    virtual std::array<int, 16> getBeatMidiPitches() = 0;
    virtual std::array<bool, 16> getBeatLocks() = 0;
    virtual void setBeatLocked(int beat, bool locked) = 0;
    virtual void syncSelectedBeat() = 0;
    virtual void setRandomiserCycles(int cycles) = 0;
    virtual double getTempo() = 0;
};
} // namespace quillon
