#pragma once

#include "engine/csound/opcodes/SendCuts.h"
#include "engine/csound/opcodes/SlotDelay.h"

namespace quillon::dsp
{
// A send slot's Chorus (rate, depth) or Ensemble (depth, cutoff), both sides: short delays swayed
// by sines, the ensemble's two more crossed over and darkened. What the orchestra built from
// oscili, vdelay3 and butlp, to the bit (the same operations in the same order per sample). Plain
// data (the engine allocates it without constructors): lay it over memory of memoryNeeded()
// doubles with reset() before use. The memory may hold anything: until the lines first wrap, what
// was not written since the reset reads as zeros, so a restart clears nothing.
struct SlotChorus
{
    static constexpr double maxMilliseconds = 40.0;
    static constexpr int lines = 4; // the chorus's left and right, the ensemble's left and right

    double* line[lines];
    int wrap, writeAt; // the lines' length as the delays wrap them, and the position written next
    int written; // frames from the lines' start written since the reset (`wrap` once they wrapped)
    bool ensemble;
    double framesPerMillisecond, phaseStepsPerHz;
    SlotDelay::Sine sine;
    int phase[3];
    SendCuts darken;

    // Doubles of memory the four lines need at this rate.
    static int memoryNeeded(double sampleRate) noexcept;
    void reset(bool isEnsemble, double sampleRate, const SlotDelay::Sine& engineSine, double* memory) noexcept;
    // `frames` (at most 64) of both sides with the slot's two values.
    void process(const double* inL, const double* inR, double* outL, double* outR, int frames, double a,
                 double b) noexcept;
};
} // namespace quillon::dsp
