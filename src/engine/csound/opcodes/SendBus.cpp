/*
 * Runs a send bus one period at a time: slot A, optionally slot B fed from A, then the cuts and
 * the output stage into the mix. After reset(), a period calls readsSettings() first, which counts
 * silent input and tells the caller whether to refresh `settings`, then process(). The two share
 * `quiet` and `asleep`, so they agree on whether the bus rests in that period.
 */
#include "engine/csound/opcodes/SendBus.h"

#include "support/CpuFeatures.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

namespace quillon::dsp
{
namespace
{
constexpr double busSilent = 0.00001;
constexpr double busLevelHz = 20.0;
constexpr double gainBGlideSeconds = 0.002;
} // namespace

int SendBus::memoryNeeded(double sampleRate) noexcept { return 2 * SendSlot::memoryNeeded(sampleRate); }

void SendBus::reset(double firstType, double firstTypeB, double sampleRate, double kRate, int periodFrames,
                    const SlotDelay::Sine& sine, double* memory) noexcept
{
    slot[0].reset(firstType, sampleRate, kRate, periodFrames, sine, memory);
    // The second slot takes the second half of the memory. Its type arrives one too high, so "Off"
    // (0) becomes -1 here.
    slot[1].reset(firstTypeB - 1, sampleRate, kRate, periodFrames, sine, memory + SendSlot::memoryNeeded(sampleRate));
    cuts.reset(sampleRate);
    output.reset(sampleRate, kRate);
    power = SendSlot::powerFollower(busLevelHz, sampleRate);
    gainB = SendSlot::glideOver(gainBGlideSeconds, kRate);
    quiet = 0.0;
    controlRate = kRate;
    level = 0.0;
    asleep = false;
    // Makes the first period read its settings whatever its place in the cycle, replacing the
    // zeros set below.
    read = true;
    settings = {};
}

bool SendBus::readsSettings(const double* inL, const double* inR, int frames, bool slowPeriod) noexcept
{
    if (SendSlot::levelOf(power, inL, inR, frames) < busSilent)
        quiet += 1;
    else
        quiet = 0;
    // `quiet` counts periods, so exceeding the control rate means over a second: at 1000 periods a
    // second, from the 1001st. `read` is left set so that the waking period reads at once.
    if (quiet > controlRate && asleep)
    {
        read = true;
        return false;
    }
    if (! slowPeriod && ! read)
        return false;
    read = false;
    return true;
}

double SendBus::process(const double* inL, const double* inR, int frames, double tempo, double* mixL,
                        double* mixR) noexcept
{
    // Asleep: the slots, the cuts and the output rest (the settings were not read either).
    if (quiet > controlRate && asleep)
        return level;
    if (cpuRunsAvx2)
        runAvx2(inL, inR, frames, tempo, mixL, mixR);
    else
        run(inL, inR, frames, tempo, mixL, mixR);
    // Takes effect from the next period. The output level must be low too, so a tail still
    // sounding after the input stops keeps the bus awake.
    asleep = quiet > controlRate && level < busSilent;
    return level;
}

// The AVX2 build: the same operations (no fused multiply-adds), so the same values to the bit, in
// fewer instructions.
__attribute__((target("avx2"), flatten)) void SendBus::runAvx2(const double* inL, const double* inR, int frames,
                                                               double tempo, double* mixL, double* mixR) noexcept
{
    // `flatten` inlines run() here, so its loops are built for AVX2 as well.
    run(inL, inR, frames, tempo, mixL, mixR);
}

void SendBus::run(const double* inL, const double* inR, int frames, double tempo, double* mixL, double* mixR) noexcept
{
    const SendBusSettings& s = settings;
    double aL[SlotDelay::maxFrames], aR[SlotDelay::maxFrames], outL[SlotDelay::maxFrames], outR[SlotDelay::maxFrames];
    slot[0].process(inL, inR, aL, aR, frames, s.type, s.a, s.b, tempo);
    if (s.slotB >= 1)
    {
        double bL[SlotDelay::maxFrames], bR[SlotDelay::maxFrames];
        slot[1].process(aL, aR, bL, bR, frames, s.slotB - 1, s.aB, s.bB, tempo);
        // Moves part of the way to the target once per period, avoiding a jump in volume. While
        // slot B is off the gain stays where it was.
        gainB.value = gainB.take * s.gainBTo + gainB.keep * gainB.value;
        const double g = gainB.value;
        for (int i = 0; i < frames; ++i)
        {
            outL[i] = bL[i] * g + aL[i] * s.keepGain;
            outR[i] = bR[i] * g + aR[i] * s.keepGain;
        }
    }
    else
        for (int i = 0; i < frames; ++i)
        {
            outL[i] = aL[i];
            outR[i] = aR[i];
        }
    // The values as set decide whether a cut is on, so 0 turns either off; the ones in range give
    // the frequency.
    cuts.process(outL, outR, frames, s.lowCut >= 10.0, s.lowCutHz, s.highCut >= 200.0, s.highCutHz);
    level = output.process(outL, outR, frames, s.gainTo, mixL, mixR);
}
} // namespace quillon::dsp
