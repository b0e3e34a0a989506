/*
 * Converts parameter values to display text and typed text back to values. Most parsers rest on
 * leadingNumber and pass its refusal on as an empty optional, which the host parameter classes
 * answer by keeping the current value. Each text function rounds for display, so reading a shown
 * text back can give a slightly different value. Some parsers also clamp to their parameter's
 * range, while others leave that to the caller.
 */
#include "engine/parameters/ParameterTexts.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace quillon::paramtext
{
namespace
{
// Nearest whole number, a value exactly between two going to the even one.
double wholeHalvesToEven(double v) { return std::nearbyint(v); }

// Nearest whole number, a value exactly between two going to the one farther from zero.
double wholeHalvesAway(double v) { return std::round(v); }

// The cast drops the fraction, so callers round first. It also turns a rounded -0.0 into plain
// "0".
juce::String whole(double v) { return juce::String((juce::int64) v); }

float clampTo(float v, float lo, float hi) { return juce::jlimit(lo, hi, v); }

const juce::String& minusInfinityDb()
{
    // The text holds bytes outside ASCII, so it must be marked as UTF-8 for juce::String to decode
    // it.
    static const juce::String text(juce::CharPointer_UTF8("-\xe2\x88\x9e dB"));
    return text;
}

bool isWord(const juce::String& text, const char* word) { return text.trim().equalsIgnoreCase(word); }
} // namespace

// Scans an optional sign, digits and one optional point, then converts just that span. Whatever
// follows is ignored, including an exponent: "1e3" gives 1.
std::optional<float> leadingNumber(const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace(*p))
        ++p;

    const auto start = p;
    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    while (juce::CharacterFunctions::isDigit(*p))
        ++p, ++digits;
    if (*p == '.')
    {
        ++p;
        while (juce::CharacterFunctions::isDigit(*p))
            ++p, ++digits;
    }
    // Digits on either side of the point are enough, so ".5" and "5." pass while "-" and "." are
    // refused.
    if (digits == 0)
        return std::nullopt;

    return (float) juce::String(start, p).getDoubleValue();
}

juce::String fixed(double value, int decimals)
{
    std::ostringstream out;
    // The stream would otherwise take the global locale, which may write a comma for the point.
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(decimals);
    out << value;
    return out.str();
}

// Floors to hundredths before rounding to one decimal, which can push a negative value down a
// step: -0.042 becomes -0.05 and shows "-0.1 dB".
juce::String masterDbText(float value) { return fixed(std::floor((double) value * 100.0) / 100.0, 1) + " dB"; }

std::optional<float> parseMasterDb(const juce::String& text) { return leadingNumber(text); }

juce::String trackDbText(float value) { return value <= -119.5f ? minusInfinityDb() : masterDbText(value); }

std::optional<float> parseTrackDb(const juce::String& text)
{
    // The silence mark reads back as silence, so a shown value can be typed in again.
    const auto trimmed = text.trim();
    // Must come before leadingNumber, which finds no digits in either mark and would refuse it.
    if (trimmed.startsWith(juce::CharPointer_UTF8("-\xe2\x88\x9e")) || trimmed.startsWithIgnoreCase("-inf"))
        return -120.0f;
    return leadingNumber(text);
}

juce::String panText(float value)
{
    // Full scale is 64 steps a side: 0.5 shows "32R", and anything nearer the centre than 1/128
    // shows "C".
    const auto m = wholeHalvesAway(std::abs((double) value) * 64.0);
    if (m == 0.0)
        return "C";
    return whole(m) + (value < 0.0f ? "L" : "R");
}

std::optional<float> parsePan(const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.equalsIgnoreCase("C"))
        return 0.0f;

    const auto last = trimmed.getLastCharacter();
    // The last character is taken as the side letter and cut off before the number is read, so
    // "32L" gives -0.5.
    const auto number = leadingNumber(trimmed.dropLastCharacters(1));
    if ((last == 'L' || last == 'l') && number)
        return *number * -1.0f / 64.0f;
    if ((last == 'R' || last == 'r') && number)
        return *number / 64.0f;
    // A number with no side letter reads as the centre.
    if (leadingNumber(trimmed))
        return 0.0f;
    return std::nullopt;
}

juce::String pitchText(float value)
{
    const auto v = (double) value;
    // The two halves have different slopes: -1 is 50%, 0 is 100% and 1 is 200%. parsePitch inverts
    // each half, so 75 gives -0.5 and 150 gives 0.5.
    const auto p = v <= 0.0 ? 100.0 + 50.0 * v : 100.0 + 100.0 * v;
    return whole(wholeHalvesAway(p)) + "%";
}

std::optional<float> parsePitch(const juce::String& text)
{
    const auto p = leadingNumber(text);
    if (! p)
        return std::nullopt;
    return *p <= 100.0f ? (*p - 100.0f) / 50.0f : (*p - 100.0f) / 100.0f;
}

// Ties go to the even number under the default rounding mode: 0.125 shows "12%".
juce::String percentText(float value) { return whole(wholeHalvesToEven((double) value * 100.0)) + "%"; }

std::optional<float> parsePercent(const juce::String& text)
{
    const auto n = leadingNumber(text);
    if (! n)
        return std::nullopt;
    return *n / 100.0f;
}

juce::String swingText(float value)
{
    if (value <= 0.0f)
        return "Off";
    // Maps 0..1 to 50..75%, so 1 shows "75%" and 0.5, at 62.5, shows "62%".
    return whole(wholeHalvesToEven((double) value * 25.0 + 50.0)) + "%";
}

std::optional<float> parseSwing(const juce::String& text)
{
    if (isWord(text, "Off"))
        return 0.0f;
    const auto s = leadingNumber(text.removeCharacters("% "));
    if (! s)
        return std::nullopt;
    return clampTo((*s - 50.0f) / 25.0f, 0.0f, 1.0f);
}

juce::String filterText(float value)
{
    const auto a = wholeHalvesToEven(std::abs((double) value) * 100.0);
    // Tested after rounding, so -0.004 shows "Off" rather than "LP 0%".
    if (a == 0.0)
        return "Off";
    return juce::String(value < 0.0f ? "LP " : "HP ") + whole(a) + "%";
}

std::optional<float> parseFilter(const juce::String& text)
{
    if (isWord(text, "Off"))
        return 0.0f;
    const auto upper = text.trim().toUpperCase();
    // Upper case comes first because removeCharacters is case-sensitive. "lp 30%" leaves "30", and
    // the prefix then makes it -0.3; a bare "30" gives 0.3.
    const auto n = leadingNumber(upper.removeCharacters("LPH% "));
    if (! n)
        return std::nullopt;
    const auto amount = *n / 100.0f;
    return clampTo(upper.startsWith("LP") ? -amount : amount, -1.0f, 1.0f);
}

juce::String masterEqText(float value)
{
    // Values that would round to zero are caught here, before they could show as "+0.0" or "-0.0".
    if (std::abs(value) < 0.05f)
        return "0 dB";
    return juce::String(value > 0.0f ? "+" : "") + fixed(value, 1) + " dB";
}

std::optional<float> parseMasterEq(const juce::String& text)
{
    const auto n = leadingNumber(text);
    if (! n)
        return std::nullopt;
    return clampTo(*n, -9.0f, 9.0f);
}

juce::String eqGainText(float value) { return masterEqText(value); }

std::optional<float> parseEqGain(const juce::String& text)
{
    const auto n = leadingNumber(text);
    if (! n)
        return std::nullopt;
    return clampTo(*n, -12.0f, 12.0f);
}

juce::String frequencyText(float value)
{
    if (value < 1000.0f)
        return whole(wholeHalvesToEven(value)) + " Hz";
    // Two decimals below 10 kHz and one from there up: 1234 shows "1.23 kHz" and 12345 shows "12.3
    // kHz".
    return fixed((double) value / 1000.0, value < 10000.0f ? 2 : 1) + " kHz";
}

std::optional<float> parseFrequency(const juce::String& text)
{
    auto n = leadingNumber(text);
    if (! n)
        return std::nullopt;
    // A k anywhere scales the number, so "1.2 kHz" and "1.2k" both give 1200. The clamp must
    // follow, or 1.2 would first be raised to 40.
    if (text.containsAnyOf("kK"))
        *n *= 1000.0f;
    return clampTo(*n, 40.0f, 16000.0f);
}

juce::String qText(float value) { return fixed(value, 1); }

std::optional<float> parseQ(const juce::String& text)
{
    const auto n = leadingNumber(text);
    if (! n)
        return std::nullopt;
    return clampTo(*n, 0.5f, 8.0f);
}
} // namespace quillon::paramtext
