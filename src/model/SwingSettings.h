#pragma once

#include <array>

#include <juce_data_structures/juce_data_structures.h>

#include "model/Sizes.h"

namespace quillon
{
// The swing the engine side plays with: the global amount and whether each track swings.
struct SwingSettings
{
    double amount = 0.0; // 0..1
    std::array<bool, kNumTracks> on { true, true, true, true, true, true, true, true, true, true, true, true };

    bool operator==(const SwingSettings& other) const noexcept { return amount == other.amount && on == other.on; }
    bool operator!=(const SwingSettings& other) const noexcept { return ! (*this == other); }
};

// A track's flag from the TrackSwings node: every track swings while the node does not exist;
// once it does, a missing flag reads as off.
bool readTrackSwing(const juce::ValueTree& trackSwings, int track);

// The amount (clamped to 0..1) with the flags of all twelve tracks.
SwingSettings makeSwingSettings(double amount, const juce::ValueTree& trackSwings);
} // namespace quillon
