#pragma once

#include "engine/csound/opcodes/SendCuts.h"
#include "engine/csound/opcodes/SendOutput.h"
#include "engine/csound/opcodes/SendSlot.h"

namespace quillon::dsp
{
// A send bus's settings as the bus works from them.
struct SendBusSettings
{
    double type, a, b; // slot A
    double slotB, aB, bB; // slot B: its type plus one (0 = "Off"), rounded
    double keepGain, gainBTo, gainTo; // slot A beside slot B (0 or 1); slot B's and the bus's volume as gains
    double lowCut, lowCutHz, highCut, highCutHz; // the cuts as set (0 = off) and in range
};

// A send bus: slot A, slot B after it (with A kept beside it or not), the low and high cut, the
// guard clip and volume into the mix, and its sleep while in- and output have been silent for a
// second. What the orchestra's send bus instrument did around its slots (its rms, the silent
// count, the reads every fourth period and on waking, portk on slot B's volume, the mix of the
// two slots), to the bit. Plain data (the engine allocates it without constructors): lay it over
// memory of memoryNeeded() doubles, all zeros, with reset().
struct SendBus
{
    SendSlot slot[2];
    SendCuts cuts;
    SendOutput output;
    SendSlot::Follower power, gainB;
    double quiet, controlRate, level;
    bool asleep, read;
    SendBusSettings settings;

    static int memoryNeeded(double sampleRate) noexcept;
    // `firstType`, `firstTypeB`: the slots' types at the start (slot B's plus one, 0 = "Off").
    void reset(double firstType, double firstTypeB, double sampleRate, double controlRate, int periodFrames,
               const SlotDelay::Sine& sine, double* memory) noexcept;
    // True when the bus reads its settings this period (before process()): every fourth period
    // (`slowPeriod`) and on waking.
    bool readsSettings(const double* inL, const double* inR, int frames, bool slowPeriod) noexcept;
    // `frames` of the bus from its input into the mix; the level of what it added (unchanged
    // while it sleeps).
    double process(const double* inL, const double* inR, int frames, double tempo, double* mixL, double* mixR) noexcept;

private:
    void run(const double* inL, const double* inR, int frames, double tempo, double* mixL, double* mixR) noexcept;
    void runAvx2(const double* inL, const double* inR, int frames, double tempo, double* mixL, double* mixR) noexcept;
};
} // namespace quillon::dsp
