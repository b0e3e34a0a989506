#pragma once

#include "engine/parameters/Parameters.h"

#include <array>

namespace quillon
{
inline constexpr int kNumSendBusChannels = 11;
inline constexpr int kNumLfoChannels = 5;

// The engine's send-bus channels in the order they are written; each name is followed by the bus
// number 1..3 ("sendtype1" .. "sendvolb3").
inline constexpr std::array<const char*, kNumSendBusChannels> kSendBusChannelBaseNames {
    "sendtype",  "senda",  "sendb",  "sendtypeb", "sendab",   "sendbb",
    "sendkeepb", "sendlc", "sendhc", "sendvol",   "sendvolb",
};

// The engine's LFO channels in the order they are written; each name is followed by the LFO
// number 1..8.
inline constexpr std::array<const char*, kNumLfoChannels> kLfoChannelBaseNames {
    "lfoShape", "lfoRate", "lfoDepth", "lfoTrack", "lfoTarget",
};

// One send bus's knobs as the host parameters hold them (choices as indices).
struct SendBusSettings
{
    int effect = 0; // 0..15
    float a = 0.0f, b = 0.0f;
    int slotEffect = 0; // 0 = Off, else effect + 1
    float slotA = 0.5f, slotB = 0.5f;
    float lowCut = 0.0f, highCut = 1.0f;
    float volume = 0.0f, slotVolume = 0.0f; // dB
};

// One LFO's settings as the host parameters hold them (choices as indices).
struct LfoSettings
{
    int shape = 0;
    int rate = 4; // "1/16" .. "8 bars"
    float depth = 0.5f;
    int track = 0; // 0 = None, else track number 1..12
    int target = 1;
};

using SendBusChannelValues = std::array<double, kNumSendBusChannels>;
using LfoChannelValues = std::array<double, kNumLfoChannels>;

SendBusChannelValues sendBusChannelValues(const SendBusSettings& bus) noexcept;
LfoChannelValues lfoChannelValues(const LfoSettings& lfo) noexcept;

// Current values of bus 0..2 and LFO 0..7 (array index, so bus n is n - 1).
SendBusSettings readSendBusSettings(const Parameters& parameters, int bus) noexcept;
LfoSettings readLfoSettings(const Parameters& parameters, int lfo) noexcept;

// The send filters' corner frequencies in Hz; 0 switches the filter off.
double sendLowCutHz(float knob) noexcept;
double sendHighCutHz(float knob) noexcept;
// An LFO rate choice as its period in quarter notes (clamped to the eight choices).
double lfoPeriodQuarterNotes(int rateIndex) noexcept;
} // namespace quillon
