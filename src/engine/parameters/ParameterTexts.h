#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// How the host parameters show their values and read back what a user types.
//
// A parse function returns no value for a text it cannot read, so the parameter can keep its
// value instead of jumping somewhere the user never asked for. Numbers use "." whatever the
// process locale.
namespace quillon::paramtext
{
// The decimal number at the start of `text` after leading spaces ("+3.0 dB" gives 3).
std::optional<float> leadingNumber(const juce::String& text);

// `value` in fixed notation with `decimals` digits after the point.
juce::String fixed(double value, int decimals);

juce::String masterDbText(float value);
std::optional<float> parseMasterDb(const juce::String& text);

juce::String trackDbText(float value);
std::optional<float> parseTrackDb(const juce::String& text);

juce::String panText(float value);
std::optional<float> parsePan(const juce::String& text);

juce::String pitchText(float value);
std::optional<float> parsePitch(const juce::String& text);

juce::String percentText(float value);
std::optional<float> parsePercent(const juce::String& text);

juce::String swingText(float value);
std::optional<float> parseSwing(const juce::String& text);

juce::String filterText(float value);
std::optional<float> parseFilter(const juce::String& text);

juce::String masterEqText(float value);
std::optional<float> parseMasterEq(const juce::String& text);

juce::String eqGainText(float value);
std::optional<float> parseEqGain(const juce::String& text);

juce::String frequencyText(float value);
std::optional<float> parseFrequency(const juce::String& text);

juce::String qText(float value);
std::optional<float> parseQ(const juce::String& text);

// A value text and its parser, as one parameter family uses them.
struct TextRule
{
    juce::String (*toText)(float value);
    std::optional<float> (*parse)(const juce::String& text);
};

inline constexpr TextRule masterDb { &masterDbText, &parseMasterDb };
inline constexpr TextRule trackDb { &trackDbText, &parseTrackDb };
inline constexpr TextRule pan { &panText, &parsePan };
inline constexpr TextRule pitch { &pitchText, &parsePitch };
inline constexpr TextRule percent { &percentText, &parsePercent };
inline constexpr TextRule swing { &swingText, &parseSwing };
inline constexpr TextRule filter { &filterText, &parseFilter };
inline constexpr TextRule masterEq { &masterEqText, &parseMasterEq };
inline constexpr TextRule eqGain { &eqGainText, &parseEqGain };
inline constexpr TextRule frequency { &frequencyText, &parseFrequency };
inline constexpr TextRule q { &qText, &parseQ };
} // namespace quillon::paramtext
