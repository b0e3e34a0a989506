#pragma once

namespace quillon::dsp
{
// A stereo feedback delay network: two diffusing all-passes per side in front of 4 or 8 delay
// lines whose outputs are damped by a one-pole low-pass each and mixed back through a Hadamard
// matrix. Each line's gain gives the decay the feedback value stands for over a reference time,
// whatever the line's length, so the mix decays evenly. Even lines take and give the left side,
// odd lines the right, with signs that keep a mono input's tail wide. Plain data (the engine
// allocates it without constructors): lay it over memory of memoryNeeded() doubles with reset()
// before use; reset() only clears when the memory stays the same. Once the input is silent and the tail has died away far below hearing, the
// state is cleared and the output is exact zeros without computing until input comes back.
struct FdnReverb
{
    enum Kind
    {
        room = 0, // four lines, a short reference time, no modulation
        hall = 1  // eight lines of mutually prime lengths, two slowly modulated
    };

    static constexpr int maxLines = 8;
    static constexpr int numDiffusers = 4; // left, left, right, right
    static constexpr int chunk = 64;

    struct Line
    {
        double* buffer;
        int size, length, pos;
        double gain, low;
    };

    struct AllPass
    {
        double* buffer;
        int size, pos;
        double coefficient;
    };

    int kind, lines, memoryUsed;
    double* memory;
    Line line[maxLines];
    AllPass diffuser[numDiffusers];
    double sampleRate, feedback, cutoff, damp, outputGain;
    double modPhase, modStep, modDepth;
    int quietFrames, idleAfter;
    bool idle, diffusersQuiet;

    // Doubles of memory either kind needs at this rate.
    static int memoryNeeded (double sampleRate) noexcept;
    void reset (int kind, double sampleRate, double* memory) noexcept;
    // Feedback 0..<1 (clamped), damping low-pass cutoff in Hz. Outputs may not alias the inputs.
    void process (const double* inL, const double* inR, double* outL, double* outR, int frames, double feedback,
                  double cutoff) noexcept;

private:
    void layOut (double* memory) noexcept;
    void setDecay (double feedback, double cutoff) noexcept;
    void clear() noexcept;
    void sway (double (*y)[chunk], int frames) noexcept;
    void processChunk (const double* inL, const double* inR, double* outL, double* outR, int frames) noexcept;
};
} // namespace quillon::dsp
