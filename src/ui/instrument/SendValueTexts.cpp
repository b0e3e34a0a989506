/*
 * Turns knob positions and decibel values into the texts shown for them. A knob position is first
 * limited to 0..1 by knob() and then mapped by the formula or name list of its kind. The chorus,
 * flanger and ring modulator figures come from effectParametersFor, so their texts follow the
 * engine's own mapping instead of repeating it here.
 */
#include "ui/instrument/SendValueTexts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/parameters/EffectParameters.h"
#include "model/NoteNames.h"
#include "model/NumberText.h"

namespace quillon::sendtext
{
namespace
{
// Effect indices as effectParametersFor takes them; they must stay equal to the rows of the
// send-effect table.
constexpr int kChorus = 8, kFlanger = 9, kRingMod = 15;

float knob(float value) noexcept
{
    // The test is negated because NaN fails every comparison: value <= 0.0f would let it through.
    if (! (value > 0.0f)) // negative values and NaN
        return 0.0f;
    return std::min(value, 1.0f);
}

// The entry nearest to v * (count - 1).
template <size_t N>
juce::String entry(const std::array<const char*, N>& names, float v)
{
    const auto last = (long) N - 1;
    // With the six divisions, 0.6 gives 0.6 * 5 = 3, "1/8", and 0.8 gives 4, "1/8.".
    return names[(size_t) std::clamp(std::lround((double) v * (double) last), 0L, last)];
}

juce::String kiloHertz(double hz) { return numbertext::formatFixed(hz / 1000.0, 1) + " kHz"; }
} // namespace

juce::String hertzText(double hz)
{
    if (hz >= 1000.0)
        return kiloHertz(hz);
    return juce::String((int) hz) + " Hz";
}

juce::String valueText(Kind kind, float value)
{
    static constexpr std::array<const char*, 6> divisions { "1/32", "1/16", "1/8T", "1/8", "1/8.", "1/4" };
    static constexpr std::array<const char*, 7> periods { "1/16", "1/8", "1/4T", "1/4", "1/2T", "1/2", "1 bar" };

    const float v = knob(value);
    switch (kind)
    {
        case Kind::percent: return juce::String((int) std::lround(v * 100.0)) + "%";
        // Four octaves up from 1 kHz: 0.5 gives 1000 * 2^2 = 4000, "4.0 kHz".
        case Kind::tone: return kiloHertz(std::round(1000.0 * std::pow(2.0, 4.0 * v)));
        case Kind::division: return entry(divisions, v);
        case Kind::period: return entry(periods, v);
        // 0.363636 gives 0.55 * 0.363636 + 0.05 = 0.25 s, "250 ms".
        case Kind::gateTime: return juce::String((int) std::lround((0.55 * v + 0.05) * 1000.0)) + " ms";
        case Kind::note: return noteName((int) std::lround(36.0 * v) + 36, 4);
        case Kind::chorusRate: return numbertext::formatFixed(effectParametersFor(kChorus, v, 0.0f).p1, 2) + " Hz";
        case Kind::flangerRate: return numbertext::formatFixed(effectParametersFor(kFlanger, v, 0.0f).p1, 2) + " Hz";
        case Kind::ringFrequency: return hertzText(effectParametersFor(kRingMod, v, 0.0f).p1);
    }
    return {};
}

juce::String lowCutText(float value)
{
    const float p = knob(value);
    if (p < 0.001f)
        return "Off";
    // Rounded here because hertzText cuts off decimals below 1000 Hz: 0.5 gives 20 * sqrt(50) =
    // 141.4, "141 Hz".
    return hertzText(std::round(20.0 * std::pow(50.0, (double) p)));
}

juce::String highCutText(float value)
{
    const float p = knob(value);
    if (p > 0.999f)
        return "Off";
    return hertzText(std::round(1000.0 * std::pow(20.0, (double) p)));
}

juce::String volumeText(float dB)
{
    // NaN fails the comparison as well and reads "-inf dB".
    if (! (dB > -40.0f))
        return "-inf dB";
    // Catches what would round to zero at one decimal, so -0.03 does not keep its minus sign.
    if (std::abs(dB) < 0.05f)
        return "+0.0 dB";
    return (dB > 0.0f ? "+" : "") + numbertext::formatFixed(dB, 1) + " dB";
}
} // namespace quillon::sendtext
