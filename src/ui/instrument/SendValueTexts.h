#pragma once

#include <juce_core/juce_core.h>

// The texts the send-effect panel's knobs show. Knob values are clamped to 0..1 (NaN counts as 0);
// numbers use "." whatever the process locale.
namespace quillon::sendtext
{
// How an effect's A or B knob shows its value.
enum class Kind
{
    percent, // "42%"
    tone, // 1.0 kHz .. 16.0 kHz
    division, // "1/32" .. "1/4"
    period, // "1/16" .. "1 bar"
    gateTime, // 50 ms .. 600 ms
    note, // C2 .. C5
    chorusRate, // the engine's chorus rate, "0.10 Hz" ..
    flangerRate, // the engine's flanger rate
    ringFrequency, // the engine's ring-modulator frequency, 20 Hz .. 5.0 kHz
};

juce::String valueText(Kind kind, float value);

// A frequency in whole hertz: "%.1f kHz" from 1000 Hz up, "%d Hz" below.
juce::String hertzText(double hz);

juce::String lowCutText(float value); // "Off" below 0.001, else 20 Hz .. 1.0 kHz
juce::String highCutText(float value); // "Off" above 0.999, else 1.0 kHz .. 20.0 kHz

// A slot volume in dB: "-inf dB" at -40 or below, else "%+.1f dB" (never "-0.0 dB").
juce::String volumeText(float dB);
} // namespace quillon::sendtext
