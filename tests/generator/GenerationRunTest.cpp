/*
 * Checks how a generation request turns into a beat, from the group flags and settings to the
 * finished tracks. makeGenerationSettings turns a request into settings, and those fields steer
 * both applyGenerationPostPass and runGeneration. Most tests drive one of these steps alone on
 * small hand-made input, and the last runs the whole chain on the shipped library. Randomness
 * comes from a std::mt19937 that the caller passes in, so a seed fixes the outcome and comparing
 * two engines shows whether anything was drawn. Tests of random choices loop over many seeds and
 * look at the set or count of outcomes.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "generator/GenerationPostPass.h"
#include "generator/GenerationRun.h"
#include "generator/GroupFlags.h"
#include "generator/HatStages.h"
#include "generator/ShippedBeatLibrary.h"
#include "support/EventBuilders.h"
#include "generator/GeneratedBeatInvariants.h"

namespace quillon
{
using test::generateRequest;
using test::hit;

namespace
{
GenerationSettings allTracksSelected()
{
    GenerationSettings settings;
    settings.trackSelected.fill(true);
    return settings;
}

// The settings a run with this engine state makes; the engine itself is left as it was.
GenerationSettings settingsOf(const GenerationRequest& request, const std::mt19937& rng)
{
    // Drawing from a copy lets a test work out the settings and then hand the same engine to
    // runGeneration. The two agree only as long as runGeneration makes its settings before it
    // draws anything else.
    auto copy = rng;
    return makeGenerationSettings(request, copy);
}
} // namespace

//==================================================================================================
TEST(GroupFlags, HighAndLowSetEveryGroupWithoutADraw)
{
    struct Case
    {
        int stored;
        int flag;
    };
    // The stored values 5 and -1 are expected to act like Low, so an unexpected number gives all
    // zeros and still draws nothing.
    const Case cases[] = { { generationLevelHigh, 1 }, { generationLevelLow, 0 }, { 5, 0 }, { -1, 0 } };
    for (const auto& c : cases)
    {
        // Both engines start from the same seed. Engine equality compares the whole state, so a
        // single draw inside pickGroupFlags would make them differ.
        std::mt19937 rng(7u), untouched(7u);
        const auto flags = pickGroupFlags(c.stored, allTracksSelected(), rng);
        for (auto flag : flags)
            EXPECT_EQ(flag, c.flag) << c.stored;
        EXPECT_EQ(rng, untouched) << c.stored;
    }
}

TEST(GroupFlags, MidNeverGivesEveryGeneratedGroupTheSameFlag)
{
    struct Case
    {
        std::vector<int> selectedTracks;
        std::vector<int> generatedGroups;
    };
    // A group counts as generated when one of its tracks is selected: tracks 0 and 4 stand for
    // groups 0 and 1, tracks 11 and 6 for groups 3 and 2. Only the flags of those groups have to
    // differ; the other groups' flags are not looked at.
    const Case cases[] = {
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, { 0, 1, 2, 3 } },
        { { 0, 4 }, { 0, 1 } },
        { { 11, 6 }, { 2, 3 } },
    };
    for (const auto& c : cases)
    {
        GenerationSettings settings;
        for (auto t : c.selectedTracks)
            settings.trackSelected[(size_t) t] = true;

        std::set<std::vector<int>> seen;
        for (uint32_t seed = 0; seed < 400; ++seed)
        {
            std::mt19937 rng(seed);
            const auto flags = pickGroupFlags(generationLevelMid, settings, rng);
            std::vector<int> generated;
            for (auto g : c.generatedGroups)
                generated.push_back(flags[(size_t) g]);
            // If the first flag occurs as often as there are flags, they are all equal, which is
            // the pattern Mid must not give.
            EXPECT_NE(std::count(generated.begin(), generated.end(), generated.front()), (long) generated.size())
                << "seed " << seed;
            seen.insert(generated);
        }
        // Every mixed pattern turns up: the coins are fair, only the all-equal ones are broken.
        const auto expectedPatterns = (1u << c.generatedGroups.size()) - 2u;
        // Four groups have 16 patterns less the two all-equal ones, so 14; two groups have 4 - 2 =
        // 2.
        EXPECT_EQ(seen.size(), expectedPatterns);
    }
}

// A single generated group has no other group to differ from, so the coins stand as they fell,
// even when all four flags agree.
TEST(GroupFlags, MidWithOneGeneratedGroupKeepsItsCoins)
{
    GenerationSettings settings;
    settings.trackSelected[kickTrack] = true;
    int allEqual = 0;
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        std::mt19937 rng(seed);
        const auto flags = pickGroupFlags(generationLevelMid, settings, rng);
        // Four fair coins agree in 2 of 16 cases, so about 25 of the 200 seeds should count here.
        // Forcing a mix over all four flags would keep the count at zero.
        allEqual += std::count(flags.begin(), flags.end(), flags[0]) == 4 ? 1 : 0;
    }
    EXPECT_GT(allEqual, 0);
}

//==================================================================================================
TEST(GenerationSettingsOfARequest, RandomDrawsOnlyHipHopTechnoAndDrumAndBassEvenly)
{
    std::map<int, int> counts;
    constexpr int runs = 3000;
    for (uint32_t seed = 0; seed < runs; ++seed)
    {
        std::mt19937 rng(seed);
        const auto settings =
            makeGenerationSettings(generateRequest(kGenreRandom, generationLevelMid, generationLevelLow), rng);
        // Random makes one draw for the whole request, so the first group's genre must hold for
        // the others too; Mixed draws per group instead.
        const auto genre = settings.groupGenre[0];
        for (auto g : settings.groupGenre)
            EXPECT_EQ(g, genre);
        ++counts[genre];
    }
    // With exactly three genres counted and 0, 2 and 5 each well above zero below, no other genre
    // can have been drawn. A missing one would read as 0 through operator[] and fail the lower
    // bound.
    ASSERT_EQ(counts.size(), 3u);
    for (auto genre : { 0, 2, 5 })
    {
        // An even draw gives about 1000 of 3000 each; the bounds are 750 and 1250, wide enough for
        // chance but not for a lopsided draw.
        EXPECT_GT(counts[genre], runs / 4) << genre;
        EXPECT_LT(counts[genre], runs * 5 / 12) << genre;
    }
}

TEST(GenerationSettingsOfARequest, MixedLeavesEveryGenreFieldAtItsStartValue)
{
    // Default settings serve as the reference, so these two comparisons hold even if the defaults
    // change.
    const GenerationSettings start;
    std::set<int> drawn;
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        std::mt19937 rng(seed);
        const auto s =
            makeGenerationSettings(generateRequest(kGenreMixed, generationLevelHigh, generationLevelHigh), rng);
        for (auto g : s.groupGenre)
        {
            EXPECT_TRUE(g >= 0 && g < kNumLibraryGenres);
            drawn.insert(g);
        }
        EXPECT_FALSE(s.percussionLayer);
        EXPECT_TRUE(s.allowOpenHat);
        EXPECT_EQ(s.hatInterval, 0);
        EXPECT_EQ(s.technoHatRow, -1);
        EXPECT_EQ(s.breakbeatClass, -1);
        EXPECT_EQ(s.dropBeatThreeKicks, start.dropBeatThreeKicks);
        EXPECT_EQ(s.accentedHats, start.accentedHats);
        // Tension and density do not belong to the genre, so they follow the request under Mixed
        // too: High gives ordinal 2 and sets every dense flag.
        EXPECT_EQ(s.tensionOrdinal, 2);
        EXPECT_EQ(s.groupDense, (std::array<int, 4> { 1, 1, 1, 1 }));
    }
    // Each genre was range-checked above, so reaching the full count means that each one turned up
    // at least once in the 800 draws.
    EXPECT_EQ(drawn.size(), (size_t) kNumLibraryGenres);
}

TEST(GenerationSettingsOfARequest, GenreFieldsFollowTheDensity)
{
    // Expected fields for one request. hatIntervals is a set because the interval can itself be
    // drawn: genre 5 at Mid density gives 1 or 2.
    struct Case
    {
        int genre, density, tension;
        std::set<int> hatIntervals;
        bool allowOpenHat, accentedHats, dropBeatThreeKicks, avoidFourOnTheFloor;
        int breakbeatClass, maxSnareRun, percussionBorrowGenre;
        double hatEndRoll, barEndRatchet, rimLoop;
    };
    // The two genre 0 rows at High density differ only in tension: the end roll falls from 0.55 to
    // 0.0 while the rim loop chance stays at 0.6. So the roll needs tension above Low, and the
    // loop chance follows density alone.
    const Case cases[] = {
        { 0, generationLevelLow, generationLevelLow, { 4 }, false, false, true, true, -1, 8, -1, 0.0, 0.0, 0.3 },
        { 0, generationLevelMid, generationLevelMid, { 2 }, false, false, true, true, -1, 8, -1, 0.4, 0.0, 0.45 },
        { 0, generationLevelHigh, generationLevelHigh, { 1 }, false, false, true, true, -1, 8, -1, 0.55, 0.0, 0.6 },
        { 0, generationLevelHigh, generationLevelLow, { 1 }, false, false, true, true, -1, 8, -1, 0.0, 0.0, 0.6 },
        { 5, generationLevelLow, generationLevelLow, { 2 }, false, true, true, false, 0, 0, -1, 0.0, 0.0, 0.35 },
        { 5, generationLevelMid, generationLevelLow, { 1, 2 }, false, true, true, false, 1, 0, -1, 0.0, 0.0, 0.5 },
        { 5, generationLevelHigh, generationLevelHigh, { 1 }, false, true, true, false, 2, 0, -1, 0.0, 0.2, 0.65 },
        { 2, generationLevelLow, generationLevelMid, { 0 }, true, false, false, false, -1, 0, 1, 0.0, 0.0, 0.3 },
        { 2, generationLevelHigh, generationLevelLow, { 0 }, true, false, false, false, -1, 0, 1, 0.0, 0.0, 0.3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(test::requestLabel(generateRequest(c.genre, c.density, c.tension)));
        std::set<int> hatIntervals, technoRows;
        for (uint32_t seed = 0; seed < 100; ++seed)
        {
            std::mt19937 rng(seed);
            const auto s = makeGenerationSettings(generateRequest(c.genre, c.density, c.tension), rng);
            hatIntervals.insert(s.hatInterval);
            EXPECT_EQ(s.allowOpenHat, c.allowOpenHat);
            EXPECT_EQ(s.accentedHats, c.accentedHats);
            EXPECT_EQ(s.dropBeatThreeKicks, c.dropBeatThreeKicks);
            EXPECT_EQ(s.avoidFourOnTheFloor, c.avoidFourOnTheFloor);
            EXPECT_EQ(s.breakbeatClass, c.breakbeatClass);
            EXPECT_EQ(s.maxSnareRun, c.maxSnareRun);
            EXPECT_EQ(s.percussionBorrowGenre, c.percussionBorrowGenre);
            EXPECT_DOUBLE_EQ(s.hatEndRollChance, c.hatEndRoll);
            // The mid roll is tied to the end roll: 0.4 * 0.55 = 0.22 for genre 0 at High and
            // High, and 0 wherever the end roll is 0.
            EXPECT_DOUBLE_EQ(s.hatMidRollChance, 0.4 * c.hatEndRoll);
            EXPECT_DOUBLE_EQ(s.hatBarEndRatchetChance, c.barEndRatchet);
            EXPECT_DOUBLE_EQ(s.percussionLoopChance[0], c.rimLoop);
            EXPECT_TRUE(s.percussionLayer);
            EXPECT_EQ(s.percussionGenre, c.genre);
            EXPECT_EQ(s.percussionLevel, generationLevelOrdinal(c.density));
            EXPECT_EQ(s.keepPercussion, c.genre == 2);
            // -1 means that no hat row was drawn and must not be used as an index.
            if (s.technoHatRow >= 0)
            {
                EXPECT_EQ(kTechnoHatRows[(size_t) s.technoHatRow].densityClass, generationLevelOrdinal(c.density));
            }
            // The -1 of a run without a row goes in as well, so techno's expected four values are
            // its three rows plus -1, and the other genres leave just -1.
            technoRows.insert(s.technoHatRow);
        }
        // Set equality works both ways: no unlisted interval may appear, and each listed one must
        // come up within the 100 seeds.
        EXPECT_EQ(hatIntervals, c.hatIntervals);
        // Techno plays a hat row about half the time, and each of the three rows of its class.
        EXPECT_EQ(technoRows.size(), c.genre == 2 ? 4u : 1u);
    }
}

//==================================================================================================
TEST(GenerationPostPass, ClearsTheTracksTheGroupGenresDoNotPlay)
{
    struct Case
    {
        std::array<int, 4> genres;
        bool percussion;
        std::set<int> cleared;
    };
    // The last two rows show that each group's own genre decides about its tracks. With 4, 0, 2, 3
    // the toms stay because their group has genre 2, while ride and cabasa go because theirs has
    // genre 3. The percussion layer keeps toms and cabasa, as the two genre 0 rows show, but not
    // the ride.
    const Case cases[] = {
        { { 0, 0, 0, 0 }, false, { lowTomTrack, midTomTrack, highTomTrack, rideTrack, cabasaTrack } },
        { { 0, 0, 0, 0 }, true, { rideTrack } },
        { { 5, 5, 5, 5 }, true, { clapTrack } },
        { { 5, 5, 5, 5 }, false, { clapTrack, lowTomTrack, midTomTrack, highTomTrack, cabasaTrack } },
        { { 1, 1, 1, 1 }, false, {} },
        { { 2, 2, 2, 2 }, true, {} },
        { { 3, 0, 4, 4 }, false, { lowTomTrack, midTomTrack, highTomTrack, cabasaTrack } },
        { { 4, 0, 2, 3 }, false, { rideTrack, cabasaTrack } },
    };
    for (const auto& c : cases)
    {
        GenerationSettings settings;
        settings.groupGenre = c.genres;
        settings.percussionLayer = c.percussion;
        BeatTracks tracks;
        // Each track gets one hit on the step of its own number. Hat and open hat therefore never
        // share a step, which would empty the hat track for another reason.
        for (size_t t = 0; t < tracks.size(); ++t)
            tracks[t] = { hit((int) t, 90) };
        applyGenerationPostPass(tracks, settings);
        for (int t = 0; t < kNumTracks; ++t)
            EXPECT_EQ(tracks[(size_t) t].empty(), c.cleared.count(t) == 1)
                << "track " << t << " genres " << c.genres[0] << c.genres[1] << c.genres[2] << c.genres[3];
    }
}

TEST(GenerationPostPass, CrashMarksStepZeroAndOnlyTheMiddleBesides)
{
    struct Case
    {
        BeatEventList in;
        std::vector<int> steps;
        std::vector<int> velocities;
    };
    // Hits away from steps 0 and 64 go before the velocities are scaled. In the third case the 127
    // on step 8 is dropped first, so the loudest is 100, which becomes 56, and 50 becomes 50 * 56
    // / 100 = 28. A missing hit on step 0 is added at 56.
    const Case cases[] = {
        { {}, { 0 }, { 56 } },
        { { hit(16, 80), hit(64, 40) }, { 0, 64 }, { 56, 40 } },
        { { hit(0, 100), hit(8, 127), hit(64, 50) }, { 0, 64 }, { 56, 28 } },
        { { hit(0, 0) }, { 0 }, { 56 } },
        { { hit(32, 90), hit(96, 90), hit(127, 90) }, { 0 }, { 56 } },
    };
    for (const auto& c : cases)
    {
        BeatTracks tracks;
        tracks[crashTrack] = c.in;
        applyGenerationPostPass(tracks, GenerationSettings {});
        EXPECT_EQ(stepsOf(tracks[crashTrack]), c.steps);
        std::vector<int> velocities;
        for (const auto& e : tracks[crashTrack])
            velocities.push_back(e.velocity);
        EXPECT_EQ(velocities, c.velocities);
    }
}

TEST(GenerationPostPass, SnareAndClapRatchetsSwellOrGo)
{
    struct Case
    {
        BeatEventList in;
        std::vector<int> velocities;
        std::vector<bool> ratchets;
    };
    // Velocities after the crescendo are then scaled so that the loudest is the snare's 115.
    const auto scaled = [](int v, int loudest) { return (int) std::lround(v * 115.0 / loudest); };
    // In these cases a ratchet stays only if the very next step holds a hit. Its velocity then
    // leads up to that hit: between 60 and 90 it becomes 75, which scales to 75 * 115 / 90,
    // rounded to 96. The third case lists the same hits out of order and expects them back in step
    // order. Hits of velocity 0 are raised to the full 115.
    const Case cases[] = {
        { { hit(10, 90, 0, true, 3) }, { 115 }, { false } },
        { { hit(20, 60), hit(21, 50, 0, true), hit(22, 90) },
          { scaled(60, 90), scaled(75, 90), 115 },
          { false, true, false } },
        { { hit(22, 90), hit(20, 60), hit(21, 50, 0, true) },
          { scaled(60, 90), scaled(75, 90), 115 },
          { false, true, false } },
        { { hit(4, 100), hit(5, 40) }, { 115, scaled(40, 100) }, { false, false } },
        { { hit(4, 90, 0, true), hit(5, 90) }, { scaled(60, 90), 115 }, { true, false } },
        { { hit(4, 90, 0, true), hit(6, 45, 0, true) }, { 115, scaled(45, 90) }, { false, false } },
        { { hit(0, 0), hit(8, 0) }, { 115, 115 }, { false, false } },
    };
    for (const auto& c : cases)
    {
        BeatTracks tracks;
        tracks[snareTrack] = c.in;
        tracks[clapTrack] = c.in;
        // Genre 1 in each group clears no track, so the clap is still there to be checked.
        applyGenerationPostPass(tracks, GenerationSettings { { 1, 1, 1, 1 } });
        for (auto t : { snareTrack, clapTrack })
        {
            std::vector<bool> ratchets;
            for (const auto& e : tracks[(size_t) t])
                ratchets.push_back(e.ratchet);
            EXPECT_EQ(ratchets, c.ratchets) << "track " << t;
            // The clap is scaled to its own default velocity, so it shares only the ratchet flags
            // and this peak check; the exact velocities below hold for the snare.
            EXPECT_EQ(highestVelocity(tracks[(size_t) t]), kDefaultTrackVelocities[(size_t) t]);
        }
        std::vector<int> velocities;
        for (const auto& e : tracks[snareTrack])
            velocities.push_back(e.velocity);
        EXPECT_EQ(velocities, c.velocities);
    }
}

TEST(GenerationPostPass, KicksLoseRatchetsAndHatsMakeWayForOpenHats)
{
    BeatTracks tracks;
    tracks[kickTrack] = { hit(0, 127, 0, true, 4), hit(3, 100, 0, true, 3) };
    tracks[hatTrack] = { hit(2, 90), hit(4, 90), hit(6, 90) };
    tracks[openHatTrack] = { hit(6, 90), hit(10, 90) };
    applyGenerationPostPass(tracks, GenerationSettings { { 1, 1, 1, 1 } });

    for (const auto& kick : tracks[kickTrack])
        EXPECT_FALSE(kick.ratchet);
    // Only the ratchet flag is cleared; the stored count stays as it was.
    EXPECT_EQ(tracks[kickTrack][0].ratchetCount, 4);
    EXPECT_EQ(tracks[kickTrack][1].ratchetCount, 3);
    EXPECT_EQ(tracks[kickTrack][0].velocity, 120);
    // The kick's peak of 127 becomes 120 and the other hit keeps its proportion: 100 * 120 / 127
    // rounds to 94.
    EXPECT_EQ(tracks[kickTrack][1].velocity, (int) std::lround(100 * 120.0 / 127));
    // Only the hat on step 6 goes, since an open hat sounds there; the open hat on step 10 has no
    // hat to replace.
    EXPECT_EQ(stepsOf(tracks[hatTrack]), (std::vector<int> { 2, 4 }));
    EXPECT_EQ(stepsOf(tracks[openHatTrack]), (std::vector<int> { 6, 10 }));
}

TEST(GenerationResultRecords, LegacyTracksKeepStepOffsetAndVelocityInListOrder)
{
    BeatTracks tracks;
    tracks[0] = { hit(3, 90, 5, true, 4), hit(1, 20) };
    tracks[11] = { hit(127, 1, 20) };
    const auto legacy = makeLegacyBeatTracks(tracks);
    // The legacy record holds step, offset, velocity, whereas hit takes velocity before offset.
    // The ratchet data is dropped and the list is not sorted, so step 3 stays ahead of step 1.
    EXPECT_EQ(legacy[0], (std::vector<LegacyBeatEvent> { { 3, 5, 90 }, { 1, 0, 20 } }));
    EXPECT_EQ(legacy[11], (std::vector<LegacyBeatEvent> { { 127, 20, 1 } }));
    for (int t = 1; t < 11; ++t)
        EXPECT_TRUE(legacy[(size_t) t].empty());
}

//==================================================================================================
TEST(GenerationRun, AnEmptyLibraryGivesOnlyTheMissingLibraryMessage)
{
    BeatLibrary empty;
    GeneratorWorkspace workspace(&empty);
    std::mt19937 rng(3u), untouched(3u);
    auto request = generateRequest(0, generationLevelHigh, generationLevelHigh, 4);
    // A selection that is not empty makes the later comparison meaningful: the request's selection
    // must come back unchanged even though no beat is made.
    request.selection[2] = { 1, 2 };

    const auto result = runGeneration(request, workspace, rng);
    EXPECT_EQ(result.message, juce::String("The beat library is missing."));
    EXPECT_TRUE(result.beats.empty());
    EXPECT_EQ(result.selection.tracks, request.selection.tracks);
    EXPECT_EQ(result.beatLength, 32);
    // The library check has to come before the settings are made, since making them could draw
    // from the engine.
    EXPECT_EQ(rng, untouched);
}

TEST(GenerationRun, EveryGenreAndLevelPairOfTheShippedLibraryKeepsThePostPassRules)
{
    // One workspace serves every run, so anything a run left behind in it would show up in the
    // next.
    GeneratorWorkspace workspace(&shipped::library());
    ASSERT_FALSE(shipped::library().patterns.empty());

    uint32_t seed = 100;
    for (auto genre : test::kRequestGenres)
        for (auto density : test::kStoredLevels)
            for (auto tension : test::kStoredLevels)
                for (int run = 0; run < 8; ++run)
                {
                    const auto request = generateRequest(genre, density, tension, run);
                    // Every run gets its own seed. It is already incremented when the label is
                    // built, hence the seed - 1 there.
                    std::mt19937 rng(seed++);
                    const auto settings = settingsOf(request, rng);
                    const auto result = runGeneration(request, workspace, rng);
                    const auto label = test::requestLabel(request) + " seed " + std::to_string(seed - 1);

                    test::expectResultInvariants(result, request, label);
                    // An assertion, because the next line reads beats[0].
                    ASSERT_EQ(result.beats.size(), 1u);
                    test::expectGenreClearing(result.beats[0].tracks, settings, label);

                    EXPECT_EQ(result.kickGroupTechno, settings.groupGenre[0] == 2) << label;
                    EXPECT_EQ(result.hatInterval, settings.hatInterval) << label;
                    // Hats count as fixed either through a drawn techno row or through accented
                    // hats, so techno reports true only for seeds that drew a row.
                    EXPECT_EQ(result.hatsFixed, settings.technoHatRow >= 0 || settings.accentedHats) << label;
                    EXPECT_EQ(result.breakbeat, settings.breakbeatClass >= 0) << label;
                    EXPECT_EQ(result.dropBeatThreeKicks, settings.dropBeatThreeKicks) << label;
                }
}
} // namespace quillon
