#pragma once

#include <array>
#include <set>
#include <vector>

#include "model/GeneratorVocabulary.h"
#include "model/Sizes.h"

namespace quillon
{
// One hit inside a library record.
struct LibraryEvent
{
    int track = 0; // 0..11
    int step = 0; // within its bar (patterns) or within the record (percussion)
    int offset = 0; // 0..20; always 0 in percussion records
    int velocity = 1; // 1..127
    int ratchets = 1; // 1..4; 1 is a plain hit

    bool operator==(const LibraryEvent& other) const noexcept
    {
        return track == other.track && step == other.step && offset == other.offset && velocity == other.velocity
               && ratchets == other.ratchets;
    }
    bool operator!=(const LibraryEvent& other) const noexcept { return ! (*this == other); }
};

// The order of library events everywhere: by step, then by track.
inline bool libraryEventOrder(const LibraryEvent& a, const LibraryEvent& b) noexcept
{
    return a.step != b.step ? a.step < b.step : a.track < b.track;
}

using LibraryBar = std::vector<LibraryEvent>;

// A one-, two- or four-bar drum pattern for one genre, level pair and instrument group.
struct PatternRecord
{
    int genre = 0; // 0..5
    int dense = 0; // 0/1
    int tension = 0; // 0/1
    int group = 0; // InstrumentGroup 0..3
    std::vector<LibraryBar> bars; // each sorted by libraryEventOrder, steps 0..15
    std::set<int> tracks; // tracks with at least one event
    std::array<int, kNumTracks> medianVelocity {}; // 0 for a track without events

    bool operator==(const PatternRecord& other) const
    {
        return genre == other.genre && dense == other.dense && tension == other.tension && group == other.group
               && bars == other.bars && tracks == other.tracks && medianVelocity == other.medianVelocity;
    }
};

// A percussion loop (one or two bars) or a one-bar fill.
struct PercussionRecord
{
    int category = 0; // PercussionCategory
    unsigned genreMask = 0; // bit g: usable for genre g
    unsigned levelMask = 0; // bit d: usable for density ordinal d
    int barsOrStart = 0; // loop: 1 or 2 bars; fill: first step of the fill in its bar
    std::vector<LibraryEvent> events; // in line order, offset 0

    bool operator==(const PercussionRecord& other) const
    {
        return category == other.category && genreMask == other.genreMask && levelMask == other.levelMask
               && barsOrStart == other.barsOrStart && events == other.events;
    }
};

struct StepPosition
{
    int track = 0;
    int step = 0;

    bool operator==(const StepPosition& other) const noexcept { return track == other.track && step == other.step; }
};

// How a later bar of a pattern differs from its first bar.
struct BarVariation
{
    std::vector<LibraryEvent> added; // in the later bar's order
    std::vector<StepPosition> removed; // in the first bar's order
    bool lateOnly = false; // every position is on step 8 or later
    int dense = 0;
    int tension = 0;
    int count = 0; // bar pairs of the genre and group that showed this difference

    bool operator==(const BarVariation& other) const
    {
        return added == other.added && removed == other.removed && lateOnly == other.lateOnly && dense == other.dense
               && tension == other.tension && count == other.count;
    }
};

//==============================================================================
inline constexpr int kNumCandidateLists = kNumLibraryGenres * 2 * 2 * kNumInstrumentGroups;
inline constexpr int kNumVariationLists = kNumLibraryGenres * kNumInstrumentGroups;

using CandidateLists = std::array<std::vector<int>, kNumCandidateLists>;
using BarVariationLists = std::array<std::vector<BarVariation>, kNumVariationLists>;

inline constexpr int candidateListIndex(int genre, int dense, int tension, int group) noexcept
{
    return (genre * 4 + dense * 2 + tension) * 4 + group;
}

inline constexpr int variationListIndex(int genre, int group) noexcept { return genre * 4 + group; }
} // namespace quillon
