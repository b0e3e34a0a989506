#pragma once

#include <cstdint>

struct CSOUND_;

namespace quillon
{
// When an engine whose transport is stopped may leave its control periods out. It rests once it
// has been idle for `idleFramesToRest`: every period in that stretch was performed and came out as
// exact silence with nothing but the always-on instruments running, and nothing reached the
// engine (no event, table or changed channel). Anything that reaches it wakes it for a whole
// stretch again, so a note is performed in its own period, and a changed setting settles before
// the engine rests. Audio thread only.
class IdleRest
{
public:
    // A second and a half: longer than any bus of the orchestra takes to fall asleep on silence.
    static constexpr int64_t idleFramesToRest = 66150;

    // `inputs` counts what has reached the engine so far.
    bool mayRest(uint64_t inputs) const noexcept { return inputs == lastInputs && idleFrames >= idleFramesToRest; }

    // After a performed period of `frames`: `idle` when its output was exact silence with only the
    // always-on instruments running.
    void performed(uint64_t inputs, bool idle, int frames) noexcept
    {
        idleFrames = idle && inputs == lastInputs ? idleFrames + frames : 0;
        lastInputs = inputs;
    }

    // The transport moves, or the engine (re)starts: it runs a whole stretch before it rests.
    void wake() noexcept { idleFrames = 0; }

private:
    int64_t idleFrames = 0;
    uint64_t lastInputs = 0;
};

// Whether only the orchestra's always-on instruments have instances running: no note, cut or step
// effect sounds. Between control periods.
bool onlyAlwaysOnInstrumentsActive(CSOUND_* csound) noexcept;
} // namespace quillon
