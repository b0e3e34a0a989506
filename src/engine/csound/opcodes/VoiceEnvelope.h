#pragma once

namespace quillon::dsp
{
// A track note's gain envelope, sample by sample, with the engine's own segment arithmetic: the
// straight form as its linseg computes it, the bent form (decay below 1) as its transeg does,
// rounding and all, so a voice sounds the same whether the engine or the voice draws it. Plain
// data (the engine allocates it without constructors): call a start function first.
struct VoiceEnvelope
{
    // Rise from 0 to `amp`, hold, and fall to 0 over `endFade` at the end of `duration` (seconds).
    void startStraight(double amp, double rise, double duration, double endFade, double sampleRate) noexcept;

    // Rise from 0 to `amp`, hold, bend down exponentially to 3 % of `amp` over `fall`, then fall
    // to 0 over `endFade`.
    void startBent(double amp, double rise, double hold, double fall, double endFade, double sampleRate) noexcept;

    // The next `frames` values; after the last segment the envelope holds its end.
    void render(double* out, int frames) noexcept;

    // When the next `frames` values are all one value, moves past them as render() would and
    // gives it in `value`; otherwise false, and nothing moved.
    bool holds(int frames, double& value) noexcept;

private:
    struct Segment
    {
        double target, from, step, alpha;
        int frames;
    };
    static constexpr int maxSegments = 4;

    Segment segments[maxSegments];
    int segmentsLeft, segment, framesLeft;
    double value, step, alpha, x;
    bool bent;

    // Moves on to the next segment with a length; false once the last has ended.
    template <bool curved>
    bool nextSegment(double& v) noexcept;
    template <bool curved>
    void renderSegments(double* out, int frames) noexcept;
};
} // namespace quillon::dsp
