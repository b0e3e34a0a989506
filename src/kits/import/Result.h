#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/Sound.h"
#include "model/Sizes.h"

namespace quillon::kitimport
{
// What an import job hands to the import view.
struct Result
{
    juce::String presetName;
    std::vector<Sound> sounds;
    std::array<int, kNumTracks> suggestions = makeNoSuggestions(); // index into sounds per track, -1 none
    bool failed = false;

    static std::array<int, kNumTracks> makeNoSuggestions()
    {
        std::array<int, kNumTracks> none {};
        none.fill(-1);
        return none;
    }
};
} // namespace quillon::kitimport
