/*
 * Turns FX parameter values into knob texts, and the group and feel of a division into a label or
 * a length. The division tables and the choices of the Repeat descriptor share one order, three
 * feels per group, so a change to one has to be made in the others.
 */
#include "model/FXValueText.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/FXEffectTable.h"
#include "model/NumberText.h"

namespace quillon
{
namespace
{
juce::String nearestWhole(double value) { return juce::String((juce::int64) std::llround(value)); }

// Negative numbers bring their own minus, and zero goes without a sign.
juce::String signedPrefix(float value) { return value > 0.0f ? "+" : ""; }

constexpr std::array<float, kNumFXDivisionGroups> kGroupLengths { 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
constexpr std::array<float, kNumFXFeels> kFeelFactors { 1.0f, 2.0f / 3.0f, 1.5f };
constexpr std::array<const char*, kNumFXFeels> kFeelSuffixes { "", "T", "D" };
} // namespace

double fxPositionToHz(float position) noexcept
{
    const double v = std::isnan(position) ? 0.0 : std::clamp((double) position, 0.0, 1.0);
    // Equal knob travel multiplies the frequency equally: 0 gives 20 Hz, 0.5 about 632 Hz and 1
    // gives 20 kHz.
    return 20.0 * std::pow(1000.0, v);
}

juce::String fxValueText(const juce::String& unit, float value)
{
    if (std::isnan(value))
        value = 0.0f;

    if (unit == "st")
        return signedPrefix(value) + nearestWhole(value) + " st";
    if (unit == "steps")
    {
        const auto steps = std::llround(value);
        return juce::String((juce::int64) steps) + (steps == 1 ? " step" : " steps");
    }
    if (unit == "bits")
        return nearestWhole(value) + " bit";
    if (unit == "hz")
    {
        const double hz = fxPositionToHz(value);
        if (hz >= 1000.0)
            return numbertext::formatFixed(hz / 1000.0, 1) + " kHz";
        return nearestWhole(hz) + " Hz";
    }
    if (unit == "db")
    {
        // The bottom of the Level range reads as silence: -40 gives "-inf", while -39.5 gives
        // "-39.5 dB".
        if (value <= kFXLevelParam.minimum)
            return "-inf";
        return signedPrefix(value) + numbertext::formatFixed(value, 1) + " dB";
    }
    return nearestWhole((double) value * 100.0) + "%";
}

juce::String fxDivisionText(double groupPosition, int feel)
{
    const double position = std::isnan(groupPosition) ? 0.0 : groupPosition;
    // The inner clamp keeps huge or infinite positions within what llround can convert; the outer
    // one brings -1 and 6 back to 0 and 5. Halves round away from zero, so 2.5 gives group 3.
    const int group =
        (int) std::clamp(std::llround(std::clamp(position, -1.0, 6.0)), 0LL, (long long) kNumFXDivisionGroups - 1);
    const auto& division = fxParamDescriptor(kFXRepeat, 0);
    // Each group's straight choice comes first of its three, so group 4 takes label 12 and the
    // feel only adds a suffix.
    return juce::String(division.choiceLabels[(size_t) group * kNumFXFeels])
           + kFeelSuffixes[(size_t) std::clamp(feel, 0, kNumFXFeels - 1)];
}

float fxDivisionValue(int group, int feel) noexcept
{
    // Group 3 with feel 2 gives 1.0 x 1.5 = 1.5 sixteenth steps.
    return kGroupLengths[(size_t) std::clamp(group, 0, kNumFXDivisionGroups - 1)]
           * kFeelFactors[(size_t) std::clamp(feel, 0, kNumFXFeels - 1)];
}
} // namespace quillon
