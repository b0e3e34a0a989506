#pragma once

namespace quillon::dsp
{
// A stereo feedback delay network: two diffusing all-passes, both sides at once, in front of 4 or 8 delay
// lines whose outputs are damped by a one-pole low-pass each and mixed back through a Hadamard
// matrix. Each line's gain and damping give the decay and the cutoff the two values stand for over
// a reference time, whatever the line's length, so every mode of the mix decays alike. Every
// line's delay sways slowly around its length at a rate of its own, which keeps the tail from
// ringing. Even lines take and give the left side, odd lines the right, with signs that keep a
// mono input's tail wide. Plain data (the engine allocates it without constructors): lay it over
// memory of memoryNeeded() doubles with reset() before use; reset() clears the memory unless the
// caller says it is all zeros already (fresh from the engine). Once the input is silent and everything written into the lines has stayed far
// below hearing for longer than the longest line holds it, the state is cleared and the output is
// exact zeros without computing until input comes back.
struct FdnReverb
{
    enum Kind
    {
        room = 0, // four lines, a short reference time
        hall = 1 // eight lines, the reference time of Csound's reverbsc
    };

    static constexpr int maxLines = 8;
    static constexpr int numDiffusers = 2; // one after the other, each on both sides
    static constexpr int chunk = 64;
    // Each line's ring is followed by a copy of its first samples, so a chunk's read never wraps.
    static constexpr int guard = chunk + 4;

    struct Line
    {
        double* buffer;
        int size, length, pos;
        double gain, damp, low;
        // The sway: a unit phasor turned once per chunk, and the delay offset it last gave.
        double swayCos, swaySin, turnCos, turnSin, swayOffset;
    };

    struct AllPass
    {
        double* buffer; // left and right of each frame side by side
        int size, pos;
        double coefficient;
    };

    int kind, lines, memoryUsed;
    double* memory;
    Line line[maxLines];
    AllPass diffuser[numDiffusers];
    double sampleRate, feedback, cutoff, outputGain, swayDepth;
    int turnFrames, quietFrames, idleAfter, diffuserQuietFrames, diffusersIdleAfter;
    bool idle, diffusersQuiet;

    // Doubles of memory either kind needs at this rate.
    static int memoryNeeded(double sampleRate) noexcept;
    // `memoryIsZero`: the memory holds only zeros (as the engine's fresh allocations do), so the
    // megabytes of the lines need no second clearing.
    void reset(int kind, double sampleRate, double* memory, bool memoryIsZero = false) noexcept;
    // Feedback 0..<1 (clamped), damping low-pass cutoff in Hz. Outputs may not alias the inputs.
    void process(const double* inL, const double* inR, double* outL, double* outR, int frames, double feedback,
                 double cutoff) noexcept;

private:
    void layOut(double* memory) noexcept;
    void setDecay(double feedback, double cutoff) noexcept;
    void clear(bool memoryIsZero = false) noexcept;
    void setTurn(int frames) noexcept;
    template <bool avx2>
    void readLines(double (*y)[chunk], int frames) noexcept;
    void writeLines(const double (*y)[chunk], int frames) noexcept;
    template <bool avx2>
    void processChunk(const double* inL, const double* inR, double* outL, double* outR, int frames) noexcept;
    void processChunkAvx2(const double* inL, const double* inR, double* outL, double* outR, int frames) noexcept;
};
} // namespace quillon::dsp
