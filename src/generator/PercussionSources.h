#pragma once

#include <random>
#include <vector>

#include "generator/BeatLibraryRecords.h"
#include "generator/GenerationSettings.h"
#include "generator/GeneratorWorkspace.h"
#include "model/BeatEvents.h"

namespace quillon
{
// Two bars of percussion hits of one category, steps 0..31.
using PercussionMaterial = std::vector<LibraryEvent>;

// What the percussion layer does with a category's tracks.
struct PercussionSource
{
    enum Action
    {
        keep, // leave the tracks as the patterns made them
        clear, // empty them
        replace // empty them and write the material
    };

    Action action = keep;
    PercussionMaterial material;
};

// True when a genre or level mask of a percussion record has the bit.
inline bool hasMaskBit(unsigned mask, int bit) noexcept
{
    return bit >= 0 && bit < 32 && (mask & (1u << (unsigned) bit)) != 0;
}

// Decides where a category's percussion comes from (a loop of the library, the percussion tracks
// of a pattern of another genre, or what is there) with one draw against the category's chances,
// and takes the material.
PercussionSource choosePercussionSource(GeneratorWorkspace& workspace, const GenerationSettings& settings,
                                        const BeatTracks& tracks, int category, std::mt19937& rng);
} // namespace quillon
