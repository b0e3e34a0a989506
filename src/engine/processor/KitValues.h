#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/Sizes.h"

namespace quillon
{
class KitActions;

// The kit values that live outside the project tree: each track's sound and the
// host parameters of kitParameters (normalised, in that order).
struct KitValues
{
    struct Sound
    {
        int option = 0; // 0 plays `path`, n plays factory sample n
        juce::String path; // the track's own file, kept while a factory sample plays

        bool operator==(const Sound& other) const { return option == other.option && path == other.path; }
        bool operator!=(const Sound& other) const { return ! (*this == other); }
    };

    std::array<Sound, kNumTracks> sounds;
    std::vector<float> parameters;

    static KitValues capture(const KitActions& kit);
    // One track's sound now; the track must be 0..11.
    static Sound soundOf(const KitActions& kit, size_t track);
};
} // namespace quillon
