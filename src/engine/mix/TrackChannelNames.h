#pragma once

#include "model/Sizes.h"

#include <array>
#include <string>

namespace quillon
{
inline constexpr int kNumTrackChannels = 28;

// The engine's per-track control channels, in the order the engine sync sends them; each name is
// followed by the track number counted from 1 ("volume1" .. "phq12").
inline constexpr std::array<const char*, kNumTrackChannels> kTrackChannelBaseNames {
    "volume", "delay",     "pan",    "pitch",    "macroA",   "macroB", "macroC", "decay",  "djfilter", "reso",
    "crush",  "driveMode", "attack", "bellfreq", "bellgain", "bellq",  "lsfreq", "lsgain", "lsq",      "pkfreq",
    "pkgain", "pkq",       "hsfreq", "hsgain",   "hsq",      "phfreq", "phgain", "phq",
};

using TrackChannelNames = std::array<std::array<std::string, kNumTrackChannels>, kNumTracks>;

// Built once when the processor is made, so the audio thread uses the names without building text.
TrackChannelNames makeTrackChannelNames();
} // namespace quillon
