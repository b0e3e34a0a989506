/*
 * Turns typed text back into a slider value by sampling the slider's own text function instead of
 * inverting it. Each typed entry can call that function about two thousand times, so it should be
 * cheap and free of side effects. An exact text match is preferred to the nearest number, and the
 * current value is the last resort.
 */
#include "ui/shell/widgets/ShownValueText.h"

#include <cmath>
#include <optional>

namespace quillon
{
namespace
{
constexpr int kSamples = 2000;

juce::String squeezed(const juce::String& text) { return text.removeCharacters(" \t").toLowerCase(); }

// The number a text holds, scaled by a kilo prefix before its unit ("4.5 kHz" -> 4500).
std::optional<double> shownNumber(const juce::String& text)
{
    // A decimal comma is accepted, so "4,5 kHz" also reads as 4500.
    const auto t = squeezed(text).replaceCharacter(',', '.');
    // Leading letters are skipped, so "C3" yields 3, while "Off" yields no number.
    const auto start = t.indexOfAnyOf("+-.0123456789");
    if (start < 0)
        return std::nullopt;
    const auto digits = t.substring(start).initialSectionContainingOnly("+-.0123456789");
    if (! digits.containsAnyOf("0123456789"))
        return std::nullopt;
    const auto rest = t.substring(start + digits.length());
    return digits.getDoubleValue() * (rest.startsWith("k") ? 1000.0 : 1.0);
}

double snapped(double value, juce::Range<double> range, double interval)
{
    // Steps count from the range's start: in 0..1 with interval 0.25, 0.4 becomes 0.5. Clipping
    // follows because rounding can step past the end.
    if (interval > 0.0)
        value = range.getStart() + interval * std::round((value - range.getStart()) / interval);
    return range.clipValue(value);
}
} // namespace

double valueForShownText(const ValueText& textOf, juce::Range<double> range, double interval, const juce::String& typed,
                         double current)
{
    if (! textOf || range.getLength() <= 0.0)
        return current;

    const auto wanted = squeezed(typed);
    const auto typedNumber = shownNumber(typed);
    std::optional<double> exact, nearest;
    double nearestDistance = 0.0;
    int runStart = -1;

    // The pass at kSamples + 1 has no value and never matches; it closes a run that reaches the
    // top of the range.
    for (int i = 0; i <= kSamples + 1; ++i)
    {
        const bool inRange = i <= kSamples;
        const double value =
            inRange ? snapped(range.getStart() + range.getLength() * i / kSamples, range, interval) : 0.0;
        const auto text = inRange ? textOf(value) : juce::String();
        const bool matches = inRange && squeezed(text) == wanted;

        // An exact text names a run of values ("1/8" over a stretch of the knob): take the run's middle.
        if (matches && runStart < 0)
            runStart = i;
        if (! matches && runStart >= 0)
        {
            // i is one past the run, so a run from 400 to 600 ends at i = 601 and gives 500, a
            // quarter of the range. The first run found wins.
            const int middle = (runStart + i - 1) / 2;
            exact = snapped(range.getStart() + range.getLength() * middle / kSamples, range, interval);
            break;
        }
        if (! inRange || ! typedNumber)
            continue;
        if (const auto shown = shownNumber(text))
        {
            const double distance = std::abs(*shown - *typedNumber);
            // The strict comparison keeps the lowest value on a tie.
            if (! nearest || distance < nearestDistance)
            {
                nearest = value;
                nearestDistance = distance;
            }
        }
    }
    if (exact)
        return *exact;
    return nearest.value_or(current);
}

void setShownValueText(juce::Slider& slider, ValueText textOf)
{
    slider.textFromValueFunction = textOf;
    // The slider owns this function, so it never outlives the slider it reads.
    slider.valueFromTextFunction = [&slider, textOf](const juce::String& typed) {
        return valueForShownText(textOf, slider.getRange(), slider.getInterval(), typed, slider.getValue());
    };
    slider.updateText();
}
} // namespace quillon
