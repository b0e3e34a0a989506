#pragma once

#include <array>
#include <cstddef>

#include <juce_data_structures/juce_data_structures.h>

namespace quillon
{
// The flags of a held mask of ProjectState (HeldTracks, HeldLockParams, HeldFXRows): bit n set
// means item n is held; a missing mask holds nothing.
template <std::size_t count>
std::array<bool, count> readHeldMask(const juce::ValueTree& projectState, const juce::Identifier& maskKey)
{
    static_assert(count <= 31, "a held mask is a positive int");
    const int mask = projectState.getProperty(maskKey, 0);
    std::array<bool, count> held {};
    for (std::size_t i = 0; i < count; ++i)
        held[i] = (mask & (1 << i)) != 0;
    return held;
}
} // namespace quillon
