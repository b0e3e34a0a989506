#pragma once

#include "engine/csound/opcodes/FdnReverb.h"
#include "engine/csound/opcodes/SendCuts.h"
#include "engine/csound/opcodes/SlotChorus.h"
#include "engine/csound/opcodes/SlotDelay.h"

namespace quillon::dsp
{
// Csound's round: to the nearest integer (ties to even), 0 outside the range of a long.
double orchestraRound(double x) noexcept;

// One effect slot of a send bus, wet only, both sides: the sixteen types, and the change of type
// (the slot fades out over 10 ms, restarts the new effect from rest and fades in again). What the
// orchestra built from its slot opcode (the type chain, the network, tanh, butlp, rms, portk,
// interp, fold, wguide1, oscili, flanger, phasor, delayr, deltapi, delayw, delay and alpass), to
// the bit: the same operations in the same order per sample. The memory of every type is laid out
// once at the start, so a change of type never allocates. Plain data (the engine allocates it
// without constructors): lay it over memory of memoryNeeded() doubles, all zeros, with reset().
struct SendSlot
{
    enum Effect
    {
        room,
        reverb,
        delay,
        grit,
        tapeEcho,
        gated,
        lofi,
        resonator,
        chorus,
        flanger,
        reverse,
        wider,
        ensemble,
        plate,
        ducked,
        ringMod
    };

    // A one-pole power follower (rms) and a one-pole glide (portk) with their coefficients.
    struct Follower
    {
        double take, keep, value;
    };

    // A delay line of `size` frames, the position written next and the filter state after it.
    // Until the line first wraps, what lies from `written` on was not written since the start and
    // reads as zeros, so a start clears nothing.
    struct Line
    {
        double* buffer;
        int size, at, written;
        double last;
    };

    struct Fold
    {
        double index, value;
        unsigned sampleIndex;
    };

    // What the slot keeps whatever its type.
    double type, gain, fadeStep, holdStep, sampleRate, controlRate;
    int periodFrames;
    double fadeBefore, rampAt; // the fade's gain of the period before, and where its ramp stood
    Effect effect;
    bool network, shaped;
    SlotDelay::Sine sine;
    double* netMemory;
    double* shared; // the memory of the one type running (its lines); what it held before reads as zeros
    int sharedUsed; // how far the shared memory may hold anything but zeros
    bool netUsed;

    // The effects.
    FdnReverb net;
    SlotDelay echo;
    SlotChorus swirl;
    SendCuts tone; // the low-pass of Grit, Lo-fi and Wider
    Follower power, glide; // Gated and Ducked: the input's power; Gated's gate as it glides
    double hold, duck, gateBefore;
    Fold fold[2];
    Line line[2]; // Resonator, Flanger, Reverse, Plate: one a side; Wider: line[0]
    double lineKeep, lineTake, lineMadeFor; // Resonator's one-pole in the loop
    int phase; // Flanger's and Ring mod's oscillator
    double sweep; // Reverse's read phase
    double allPass[2]; // Plate's all-pass coefficients

    // rms's coefficients for `hz` as the engine computes them.
    static Follower powerFollower(double hz, double sampleRate) noexcept;
    // portk's coefficients for a half-time of `seconds`.
    static Follower glideOver(double seconds, double controlRate) noexcept;
    // rms over `frames`: the level of l + r.
    static double levelOf(Follower& power, const double* l, const double* r, int frames) noexcept;

    static int memoryNeeded(double sampleRate) noexcept;
    // `firstType`: the type the slot starts with (below 0 for none), already at rest.
    void reset(double firstType, double sampleRate, double controlRate, int periodFrames, const SlotDelay::Sine& sine,
               double* memory) noexcept;
    // `frames` (at most 64) of both sides. `wantedType` is rounded; tempo in beats a minute.
    // Outputs may alias the inputs.
    void process(const double* inL, const double* inR, double* outL, double* outR, int frames, double wantedType,
                 double a, double b, double tempo) noexcept;

private:
    void start() noexcept;
    double* claim(int doubles, bool cleared) noexcept;
    void run(const double* inL, const double* inR, double* outL, double* outR, int frames, double a, double b,
             double tempo) noexcept;
    void runAvx2(const double* inL, const double* inR, double* outL, double* outR, int frames, double a, double b,
                 double tempo) noexcept;
};
} // namespace quillon::dsp
