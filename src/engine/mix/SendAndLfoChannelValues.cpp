/*
 * Turns the send-bus and LFO parameters into the numbers the engine's channels take. The read
 * functions copy the current parameters into plain settings, and the value functions turn those
 * settings into arrays without touching the parameters. The arrays are positional: their order
 * must match the channel base names in the header, or values reach the wrong channels.
 */
#include "engine/mix/SendAndLfoChannelValues.h"

#include "engine/parameters/EffectParameters.h"

#include <algorithm>
#include <cmath>

namespace quillon
{
namespace
{
constexpr int numSendEffects = 16;
constexpr int numLfoTargets = 11;

// Slot effects that replace the bus signal instead of adding to it: Grit, Lo-fi, Ring mod.
bool slotReplacesSignal(int slotChoice) noexcept { return slotChoice == 4 || slotChoice == 7 || slotChoice == 16; }

// NaN fails the comparison and becomes 0, like a negative knob.
float unit(float x) noexcept { return x > 0.0f ? std::min(x, 1.0f) : 0.0f; }
} // namespace

// Exponential from 20 to 1000 Hz: a knob at 0.5 gives 141 Hz. The bottom of the travel switches
// the filter off.
double sendLowCutHz(float knob) noexcept
{
    const float x = unit(knob);
    return x < 0.001f ? 0.0 : std::round(20.0 * std::pow(50.0, (double) x));
}

// Exponential from 1000 Hz up towards 20,000: 0.5 gives 4472 Hz. Here the top of the travel is
// off.
double sendHighCutHz(float knob) noexcept
{
    const float x = unit(knob);
    return x > 0.999f ? 0.0 : std::round(1000.0 * std::pow(20.0, (double) x));
}

double lfoPeriodQuarterNotes(int rateIndex) noexcept
{
    static constexpr double periods[] { 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0 };
    return periods[std::clamp(rateIndex, 0, 7)];
}

SendBusChannelValues sendBusChannelValues(const SendBusSettings& bus) noexcept
{
    const auto main = effectParametersFor(bus.effect, bus.a, bus.b);

    double typeB = 0.0, aB = 0.0, bB = 0.0, keepB = 0.0;
    if (bus.slotEffect >= 1 && bus.slotEffect <= numSendEffects)
    {
        // Slot choices sit one above the effect index because 0 is Off, so choice 4 looks up
        // effect 3. The code sent is raised by one for the same reason, leaving 0 for an empty
        // slot.
        const auto slot = effectParametersFor(bus.slotEffect - 1, bus.slotA, bus.slotB);
        typeB = slot.code + 1.0;
        aB = slot.p1;
        bB = slot.p2;
        keepB = slotReplacesSignal(bus.slotEffect) ? 0.0 : 1.0;
    }

    return { main.code,
             main.p1,
             main.p2,
             typeB,
             aB,
             bB,
             keepB,
             sendLowCutHz(bus.lowCut),
             sendHighCutHz(bus.highCut),
             (double) bus.volume,
             (double) bus.slotVolume };
}

LfoChannelValues lfoChannelValues(const LfoSettings& lfo) noexcept
{
    // An unknown track becomes 0, no track, rather than the nearest one; shape and target are
    // clamped instead, so a shape of 7 becomes 4.
    const int track = (lfo.track >= 1 && lfo.track <= kNumTracks) ? lfo.track : 0;
    return { (double) std::clamp(lfo.shape, 0, 4), lfoPeriodQuarterNotes(lfo.rate), (double) lfo.depth, (double) track,
             (double) std::clamp(lfo.target, 0, numLfoTargets - 1) };
}

SendBusSettings readSendBusSettings(const Parameters& p, int bus) noexcept
{
    const auto i = (size_t) bus;
    SendBusSettings s;
    s.effect = p.sendEffect[i]->getIndex();
    s.a = p.sendA[i]->get();
    s.b = p.sendB[i]->get();
    s.slotEffect = p.sendSlotEffect[i]->getIndex();
    s.slotA = p.sendSlotA[i]->get();
    s.slotB = p.sendSlotB[i]->get();
    s.lowCut = p.sendLowCut[i]->get();
    s.highCut = p.sendHighCut[i]->get();
    s.volume = p.sendVolume[i]->get();
    s.slotVolume = p.sendSlotVolume[i]->get();
    return s;
}

LfoSettings readLfoSettings(const Parameters& p, int lfo) noexcept
{
    const auto i = (size_t) lfo;
    LfoSettings s;
    s.shape = p.lfoShape[i]->getIndex();
    s.rate = p.lfoRate[i]->getIndex();
    s.depth = p.lfoDepth[i]->get();
    s.track = p.lfoTrack[i]->getIndex();
    s.target = p.lfoTarget[i]->getIndex();
    return s;
}
} // namespace quillon
