#pragma once

namespace quillon::engine
{
// What the sequencer needs of the sound engine: sample-table sizes, score events sent at once
// between control periods, and the layer hold of a playing note. The live engine has an adapter;
// tests record.
class EngineOutput
{
public:
    virtual ~EngineOutput() = default;

    // Frames of the sample table of (track, layer); 0 = nothing loaded.
    virtual int tableFrames(int track, int layer) const noexcept = 0;

    static constexpr int maxScorePFields = 64;

    // Audio thread: one "i" event, its p-fields p1..p`count` (1..maxScorePFields) as numbers: the
    // engine takes them as they are, with no text to format and read back.
    virtual void sendScoreEvent(const double* pfields, int count) noexcept = 0;

    // Audio thread: the layer plays for `seconds`; the track's other layers may be reused.
    virtual void markTrackPlaying(int track, int layer, double seconds) noexcept = 0;
};
} // namespace quillon::engine
