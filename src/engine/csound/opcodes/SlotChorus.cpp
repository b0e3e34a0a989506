/*
 * Turns a sine into a run of delay times once a period, then has each delay line store its input
 * while reading behind itself at those times. The lines share one write position and one count of
 * written frames, so process moves both on only after the last line has run. reset must come
 * first: it lays out the lines and fixes for the whole run whether two or four of them work.
 */
#include "engine/csound/opcodes/SlotChorus.h"

#include <algorithm>
#include <cmath>

#include "engine/csound/opcodes/OrchestraArithmetic.h"

namespace quillon::dsp
{
namespace
{

// The delay lines' length as the engine's vdelay3 sizes and wraps them.
int wrapLength(double sampleRate) noexcept { return (int) (SlotChorus::maxMilliseconds * (sampleRate * 0.001)); }

// A sine from the engine's table at `amplitude`, its phase moving by `hz` per second.
void sway(const SlotDelay::Sine& sine, int& phase, double hz, double stepsPerHz, double amplitude, double* out,
          int frames) noexcept
{
    sine.run(phase, (int) std::lrint(hz * stepsPerHz), amplitude, out, frames);
}

// One vdelay3 line: writes `in` and reads `delayMs` behind with its cubic interpolation. While the
// line is `fresh` (not wrapped since the reset), what lies from `written` on holds no write: zeros.
template <bool fresh>
void readCubic(double* buffer, int wrap, int writeAt, int written, double framesPerMs, const double* in,
               const double* delayMs, double* out, int frames) noexcept
{
    int index = writeAt;
    // Holds written by reference, so a frame stored earlier in this same loop already reads back
    // as itself and not as zero.
    const auto at = [buffer, &written](int v) { return fresh && v >= written ? 0.0 : buffer[v]; };
    for (int i = 0; i < frames; ++i)
    {
        // Stored before out[i] is set, so in and out may be the same buffer.
        buffer[index] = in[i];
        if (fresh && written <= index)
            written = index + 1;
        double f = delayMs[i] * -framesPerMs;
        int v1 = (int) f;
        f -= (double) v1;
        v1 += index;
        // Truncation leaves f at or below zero, so step back one frame to make it a forward
        // fraction. At index 100 a delay of 12.3 frames gives v1 88 and f -0.3, then 87 and 0.7:
        // position 87.7.
        if (v1 < 0 || f < 0.0)
        {
            f++;
            v1--;
            while (v1 < 0)
                v1 += wrap;
        }
        else
        {
            while (v1 >= wrap)
                v1 -= wrap;
        }
        const int v2 = v1 == wrap - 1 ? 0 : v1 + 1;
        const int v0 = v1 == 0 ? wrap - 1 : v1 - 1;
        const int v3 = v2 == wrap - 1 ? 0 : v2 + 1;
        // Weights of the four neighbours: at f = 0.5 the sum comes to -0.0625, 0.5625, 0.5625 and
        // -0.0625 for v0 to v3.
        double z = f * f;
        z--;
        z *= 0.1666666667;
        double y = f;
        y++;
        double w = (y *= 0.5);
        w--;
        double x = 3.0 * z;
        y -= x;
        w -= z;
        x -= f;
        // The four terms summed in pairs, as the engine's build sums them.
        const double b1 = at(v1);
        out[i] = ((w * at(v0) + z * at(v3)) + (y * at(v2) + x * b1)) * f + b1;
        if (++index == wrap)
            index = 0;
    }
}

// A line of the period, through the fresh reads until the lines first wrap.
void readLine(const SlotChorus& chorus, int l, const double* in, const double* delayMs, double* out,
              int frames) noexcept
{
    // A period that wraps midway still takes the fresh path: its own copy of written reaches wrap
    // and the zero test stops applying.
    if (chorus.written < chorus.wrap)
        readCubic<true>(chorus.line[l], chorus.wrap, chorus.writeAt, chorus.written, chorus.framesPerMillisecond, in,
                        delayMs, out, frames);
    else
        readCubic<false>(chorus.line[l], chorus.wrap, chorus.writeAt, chorus.written, chorus.framesPerMillisecond, in,
                         delayMs, out, frames);
}
} // namespace

int SlotChorus::memoryNeeded(double sampleRate) noexcept { return lines * (wrapLength(sampleRate) + 1); }

void SlotChorus::reset(bool isEnsemble, double sampleRate, const SlotDelay::Sine& engineSine, double* memory) noexcept
{
    ensemble = isEnsemble;
    wrap = wrapLength(sampleRate);
    for (int l = 0; l < lines; ++l)
        line[l] = memory + l * (wrap + 1);
    writeAt = 0;
    written = 0;
    framesPerMillisecond = sampleRate * 0.001;
    phaseStepsPerHz = SlotDelay::Sine::turn / sampleRate;
    sine = engineSine;
    phase[0] = 0;
    phase[1] = (int) (0.33 * SlotDelay::Sine::turn) & SlotDelay::Sine::mask;
    phase[2] = (int) (0.66 * SlotDelay::Sine::turn) & SlotDelay::Sine::mask;
    darken.reset(sampleRate);
}

void SlotChorus::process(const double* inL, const double* inR, double* outL, double* outR, int frames, double a,
                         double b) noexcept
{
    double rate, depth;
    if (! ensemble)
    {
        rate = opcodes::orchestraLimit(a, 0.05, 5.0);
        // Depth is in seconds: b = 0.5 gives 0.0025, a swing of 2.5 ms around the 12 ms centre.
        depth = 0.0005 + opcodes::orchestraLimit(b, 0.0, 1.0) * 0.004;
    }
    else
    {
        rate = 0.6;
        depth = 0.001 + opcodes::orchestraLimit(a, 0.0, 1.0) * 0.004;
    }
    double mod[SlotDelay::maxFrames], delay[SlotDelay::maxFrames];
    sway(sine, phase[0], rate, phaseStepsPerHz, depth, mod, frames);
    for (int i = 0; i < frames; ++i)
        delay[i] = (0.012 + mod[i]) * 1000.0;
    readLine(*this, 0, inL, delay, outL, frames);
    // The right side reuses the left's sine with its sign turned, so phase[0] moves once a period.
    for (int i = 0; i < frames; ++i)
        delay[i] = (0.012 - mod[i]) * 1000.0;
    readLine(*this, 1, inR, delay, outR, frames);
    if (ensemble)
    {
        double crossL[SlotDelay::maxFrames], crossR[SlotDelay::maxFrames];
        sway(sine, phase[1], rate * 1.31, phaseStepsPerHz, depth, mod, frames);
        for (int i = 0; i < frames; ++i)
            delay[i] = (0.017 + mod[i]) * 1000.0;
        // Reads inL again after outL was filled, so the ensemble needs outputs separate from its
        // inputs.
        readLine(*this, 2, inL, delay, crossL, frames);
        sway(sine, phase[2], rate * 0.77, phaseStepsPerHz, depth, mod, frames);
        for (int i = 0; i < frames; ++i)
            delay[i] = (0.021 + mod[i]) * 1000.0;
        readLine(*this, 3, inR, delay, crossR, frames);
        for (int i = 0; i < frames; ++i)
        {
            outL[i] = (outL[i] + crossR[i]) * 0.7;
            outR[i] = (outR[i] + crossL[i]) * 0.7;
        }
        darken.process(outL, outR, frames, false, 0.0, true, opcodes::orchestraLimit(b, 500.0, 18000.0));
    }
    // Needs the old writeAt: with wrap 1920, writeAt 1900 and 64 frames, written stops at 1920 and
    // writeAt becomes 44.
    if (written < wrap)
        written = std::min(wrap, writeAt + frames);
    writeAt = (writeAt + frames) % wrap;
}
} // namespace quillon::dsp
