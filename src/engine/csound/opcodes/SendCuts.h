#pragma once

namespace quillon::dsp
{
// The low and high cut of a send bus, both sides: Csound's buthp and butlp to the bit (the same
// coefficients from the same cutoff, the same operations in the same order per sample), run as
// one pass over the period with both sides in one vector. Plain data (the engine allocates it
// without constructors): call reset() before use.
struct SendCuts
{
    // One second-order Butterworth section: its coefficients, the cutoff they were made for and
    // each side's two past values of the section's inner signal.
    struct Section
    {
        double a1, a2, a3, a4, a5;
        double madeFor;
        double past1[2], past2[2];
    };

    Section low, high; // low: the high-pass (low cut); high: the low-pass (high cut)
    double piOverRate;

    void reset(double sampleRate) noexcept;
    // `frames` of both sides in place. A cut runs only while it is on (its state holds while it is
    // off, as a skipped opcode's does); a high-pass at 0 Hz or below passes the sound, a low-pass
    // at 0 Hz or below silences it, as Csound's do.
    void process(double* left, double* right, int frames, bool lowCutOn, double lowCutHz, bool highCutOn,
                 double highCutHz) noexcept;
};
} // namespace quillon::dsp
