#pragma once

namespace quillon::dsp
{
// The end of a send bus, both sides: the guard clip, the volume and the level that tells the bus
// it may sleep, as Csound's clip (method 0, limit 4), portk (0.002 s) and rms (20 Hz) gave them,
// to the bit. Plain data (the engine allocates it without constructors): call reset() before use.
struct SendOutput
{
    double gain, gainKeep, gainTake; // the volume as portk glides it, and its two coefficients
    double power, powerKeep, powerTake; // rms's running mean square and its coefficients

    void reset(double sampleRate, double controlRate) noexcept;
    // Clips `frames` of both sides, scales them by the volume gliding towards `gainTo` and adds
    // them into the mix; returns the level of what was added.
    double process(const double* left, const double* right, int frames, double gainTo, double* mixLeft,
                   double* mixRight) noexcept;
};
} // namespace quillon::dsp
