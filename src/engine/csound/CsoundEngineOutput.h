#pragma once

#include "engine/csound/Csound.h"
#include "engine/csound/EngineOutput.h"

namespace quillon::engine
{
// The live engine as the sequencer's output: score events go to the engine at once (the audio
// thread sends them between control periods, so they never wait in the locked score-string queue).
class CsoundEngineOutput : public EngineOutput
{
public:
    explicit CsoundEngineOutput(Csound& engine) : csound(engine) {}

    int tableFrames(int track, int layer) const noexcept override;
    void sendScoreEvent(const double* pfields, int count) noexcept override;

    // Holds the playing layer for the note's length plus a quarter second; the track's other
    // layers are released soon after, so that a new sample can go into one of them.
    void markTrackPlaying(int track, int layer, double seconds) noexcept override;

private:
    Csound& csound;
};
} // namespace quillon::engine
