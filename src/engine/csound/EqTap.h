#pragma once

class Csound;

namespace quillon
{
// The EQ editor's hold on the live engine: the track whose signal feeds the analyser, the track
// whose EQ is bypassed, and the analyser's samples. Message thread; the audio thread sends both
// tracks to the engine every block.
class EqTap
{
public:
    static constexpr int none = -1;

    explicit EqTap(Csound& liveEngine) noexcept : engine(liveEngine) {}

    void setTapTrack(int track) noexcept;
    void setBypassTrack(int track) noexcept;
    int tapTrack() const noexcept;
    int bypassTrack() const noexcept;

    // The single reader of the analyser's samples: takes up to `max`, returns how many.
    int read(float* dest, int max) noexcept;

private:
    Csound& engine;
};
} // namespace quillon
