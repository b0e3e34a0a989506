/*
 * Holds a finished generation result against its request and against rules that apply whatever the
 * genre, and separately checks which tracks must be empty for the resolved group genres. Both
 * checks set a scoped trace with the caller's label, so a failure inside a loop names its request.
 * A fatal ASSERT returns from the helper only, and the calling test then carries on. The remaining
 * helpers build the requests, labels and value lists such loops run over.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "generator/GenerationRequest.h"
#include "generator/GenerationResult.h"
#include "generator/GenerationSettings.h"
#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"

// Checks of what every finished generation must hold, shared by the tests that run generations.
namespace quillon::test
{
// At step 0 this also asks about step -1, and at the last step about kNumSteps; no event within
// range sits there, so the inner side decides.
inline bool hasNeighbour(const BeatEventList& events, int step)
{
    return hasHitOn(events, step - 1) || hasHitOn(events, step + 1);
}

// The genre-independent rules of a handed-over result for its request.
inline void expectResultInvariants(const GenerationResult& result, const GenerationRequest& request,
                                   const std::string& label)
{
    SCOPED_TRACE(label);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(result.beatLength, 32);
    // Fatal, because everything below reads beats[0].
    ASSERT_EQ(result.beats.size(), 1u);
    EXPECT_EQ(result.beats[0].beatSlot, request.beatSlot);
    EXPECT_EQ(result.selection.tracks, request.selection.tracks);

    const auto& tracks = result.beats[0].tracks;
    // The legacy form is derived again here, so a track changed after the conversion shows up as a
    // difference.
    EXPECT_EQ(result.legacyTracks, makeLegacyBeatTracks(tracks));

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto& list = tracks[(size_t) t];
        EXPECT_TRUE(
            std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.step < b.step; }))
            << "track " << t;
        for (const auto& e : list)
        {
            EXPECT_TRUE(e.step >= 0 && e.step < kNumSteps) << "track " << t;
            EXPECT_TRUE(e.velocity >= 0 && e.velocity <= 127) << "track " << t;
        }
        // The loudest hit of a track must equal the track's default velocity; an empty track has
        // no loudest hit to compare.
        if (! list.empty())
        {
            EXPECT_EQ(highestVelocity(list), kDefaultTrackVelocities[(size_t) t]) << "track " << t;
        }
    }

    // The crash must open the beat and may return only on step 64, the start of the fifth bar at
    // 16 steps a bar.
    const auto& crash = tracks[crashTrack];
    ASSERT_FALSE(crash.empty());
    EXPECT_EQ(crash.front().step, 0);
    for (const auto& e : crash)
        EXPECT_TRUE(e.step == 0 || e.step == 64) << e.step;

    for (const auto& kick : tracks[kickTrack])
        EXPECT_FALSE(kick.ratchet) << kick.step;

    // Walking one of the two lists is enough, since a shared step would appear in both.
    for (const auto& hat : tracks[hatTrack])
        EXPECT_FALSE(hasHitOn(tracks[openHatTrack], hat.step)) << hat.step;

    // The neighbour must be on the same track but need not be a ratchet itself.
    for (auto t : { snareTrack, clapTrack })
        for (const auto& e : tracks[(size_t) t])
            if (e.ratchet)
            {
                EXPECT_TRUE(hasNeighbour(tracks[(size_t) t], e.step))
                    << "lone ratchet on track " << t << " step " << e.step;
            }
}

// The tracks the group genres and the percussion layer leave playing.
inline void expectGenreClearing(const BeatTracks& tracks, const GenerationSettings& settings, const std::string& label)
{
    SCOPED_TRACE(label);
    const auto& genre = settings.groupGenre;
    const auto oneOf = [](int g, std::initializer_list<int> list) {
        return std::find(list.begin(), list.end(), g) != list.end();
    };

    if (genre[drumsGroup] == 5)
    {
        EXPECT_TRUE(tracks[clapTrack].empty());
    }
    // The rule runs one way: toms that are allowed to play may still be empty.
    if (! oneOf(genre[tomsGroup], { 1, 2 }) && ! settings.percussionLayer)
    {
        for (auto t : { lowTomTrack, midTomTrack, highTomTrack })
            EXPECT_TRUE(tracks[(size_t) t].empty()) << t;
    }
    // The ride depends on the genre alone, while the cabasa below may also play through the
    // percussion layer.
    if (! oneOf(genre[cymbalsGroup], { 1, 2, 4, 5 }))
    {
        EXPECT_TRUE(tracks[rideTrack].empty());
    }
    if (! oneOf(genre[cymbalsGroup], { 1, 2 }) && ! settings.percussionLayer)
    {
        EXPECT_TRUE(tracks[cabasaTrack].empty());
    }
}

// A Generate request as the editor sends it.
inline GenerationRequest generateRequest(int genre, int densityLevel, int tensionLevel, int beatSlot = 0)
{
    GenerationRequest request;
    request.beatSlot = beatSlot;
    for (int t = 0; t < kNumTracks; ++t)
        request.tracks.push_back(t);
    request.genre = genre;
    request.densityLevel = densityLevel;
    request.tensionLevel = tensionLevel;
    return request;
}

// The beat slot is left out, so requests that differ only in slot share a label.
inline std::string requestLabel(const GenerationRequest& request)
{
    return "genre " + std::to_string(request.genre) + " density " + std::to_string(request.densityLevel) + " tension "
           + std::to_string(request.tensionLevel);
}

inline constexpr int kRequestGenres[] { 0, 2, 5, 6, 7 };
inline constexpr int kStoredLevels[] { generationLevelLow, generationLevelMid, generationLevelHigh };
} // namespace quillon::test
