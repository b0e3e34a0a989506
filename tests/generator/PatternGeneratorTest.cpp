/*
 * Runs whole beats through generatePattern() and checks both exact results and rules that must
 * hold for any seed. Small libraries written as text pin down one behaviour each, while the
 * coverage library feeds the sweeps over genres and levels. Beats come from generate(), where the
 * seed fixes the draws and the workspace carries the pick histories from one call to the next. A
 * test that counts history entries therefore needs a new workspace per seed, whereas the sweeps
 * keep one on purpose.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "generator/PatternChoice.h"
#include "generator/PatternGenerator.h"
#include "generator/PatternPicks.h"
#include "generator/TrackRules.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::libraryOf;

GenerationSettings selecting(std::initializer_list<int> tracks)
{
    GenerationSettings settings;
    for (auto t : tracks)
        settings.trackSelected[(size_t) t] = true;
    return settings;
}

// Starts a new random sequence from the seed on each call, so two calls with equal seed and
// settings can differ only through the histories in the workspace, which a call may extend.
BeatTracks generate(GeneratorWorkspace& workspace, const GenerationSettings& settings, unsigned seed)
{
    BeatTracks out;
    out[crashTrack].push_back(plainHit(3, 3)); // replaced whole
    std::mt19937 rng(seed);
    generatePattern(out, workspace, settings, rng);
    return out;
}

std::vector<int> stepsInBar(const BeatEventList& events, int bar)
{
    std::vector<int> steps;
    for (const auto& e : events)
        if (e.step / kStepsPerBar == bar)
            steps.push_back(e.step % kStepsPerBar);
    return steps;
}

// count drum records of Hip-Hop at low levels, each with the given hits in its one bar.
std::string drumLines(const std::string& hits, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "0 0 0 0 1 " + hits + "\n";
    return text;
}

// GoogleTest names a TEST_F suite after its fixture class and does not let TEST and TEST_F share a
// suite, so the plain tests below use other suite names. The workspace comes from the base class.
class PatternGenerator : public test::PhraseLibraryTest
{};

TEST_F(PatternGenerator, OnlyTheGroupsOfSelectedTracksArePickedButTheirTracksAreFilledInFull)
{
    for (unsigned seed = 0; seed < 20; ++seed)
    {
        const auto out = generate(workspace, selecting({ rimTrack }), seed);

        EXPECT_FALSE(out[kickTrack].empty()) << seed;
        EXPECT_FALSE(out[snareTrack].empty() && out[clapTrack].empty()) << seed;
        for (int t = hatTrack; t < kNumTracks; ++t)
            EXPECT_TRUE(out[(size_t) t].empty()) << seed << " track " << t;
    }
}

TEST(PatternPicks, AKickThatRunsFiveStepsIsPickedAgainAndClearedWhenNothingBetterComes)
{
    // Hits begin with track.step and end with the velocity. The kick, track 0, plays 0 and then 8
    // to 12, five neighbouring steps; the snare, track 2, plays step 4. The plain line has no such
    // run.
    const auto runOfFive = "0.0.0.100 0.8.0.100 0.9.0.100 0.10.0.100 0.11.0.100 0.12.0.100 2.4.0.100";
    const auto plain = "0.0.0.100 0.10.0.100 2.4.0.100 2.12.0.100";

    struct Case
    {
        const char* name;
        std::string library;
        bool kickKept;
    };
    const Case cases[] {
        { "only runs of five", drumLines(runOfFive, 3), false },
        { "one record without", drumLines(runOfFive, 3) + drumLines(plain, 1), true },
    };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 20; ++seed)
        {
            // The workspace points to the library, so the library must be declared first and
            // outlive it. A new workspace per seed keeps the history count below to one call.
            const auto library = libraryOf(c.library);
            GeneratorWorkspace workspace { &library };
            const auto out = generate(workspace, selecting({ kickTrack }), seed);

            EXPECT_EQ(! out[kickTrack].empty(), c.kickKept) << c.name << " " << seed;
            EXPECT_TRUE(isTrackAcceptable(kickTrack, out[kickTrack])) << c.name << " " << seed;
            EXPECT_FALSE(out[snareTrack].empty()) << c.name << ": the snare is not the kick's business";

            const auto& history = workspace.histories[(size_t) GeneratorWorkspace::patternHistory(drumsGroup)];
            // Rejected tries stay in the history too: one first pick plus five repicks makes six
            // entries from only three records, so entries repeat.
            if (! c.kickKept)
                EXPECT_EQ(history.size(), 1u + kMaxRepicks) << c.name << ": the first pick and five more tries";
        }
}

TEST(PatternPicks, ASnareThatOnlyRunsTooLongIsKeptWhenNoRecordPasses)
{
    // The assembly already drops a snare squeezed in on step 5 of a half bar, so the run is 0..4.
    const auto library = libraryOf(drumLines("0.0.0.100 2.0.0.90 2.1.0.90 2.2.0.90 2.3.0.90 2.4.0.90", 2));
    auto settings = selecting({ snareTrack });
    // Five neighbouring snares exceed a limit of 3, so both records fail on each try and the
    // repicks run out.
    settings.maxSnareRun = 3;

    for (unsigned seed = 0; seed < 10; ++seed)
    {
        GeneratorWorkspace workspace { &library };
        const auto out = generate(workspace, settings, seed);
        // Unlike a failing kick, which is cleared, the failing snare stays at its full five steps
        // and is not cut down to the limit.
        EXPECT_EQ(stepsInBar(out[snareTrack], 0), (std::vector<int> { 0, 1, 2, 3, 4 })) << seed;
        EXPECT_EQ(workspace.histories[drumsGroup].size(), 1u + kMaxRepicks) << seed;
    }
}

TEST(PatternPicks, PickRulesByTrack)
{
    struct Case
    {
        const char* name;
        int track;
        std::vector<int> steps;
        bool avoidFourOnTheFloor;
        int maxSnareRun;
        bool passes;
    };
    // The floor rule needs all quarters in both bars: leaving out 20 and 28 is enough to pass. The
    // snare limit is inclusive and counts distinct steps, so nine hits with step 3 doubled cover 0
    // to 7, a run of exactly eight, and pass a limit of 8. A limit of 0 switches the check off.
    // The open hat on step 4 fails even with both settings off.
    const Case cases[] {
        { "kick on the floor in two bars where avoided", kickTrack, { 0, 4, 8, 12, 16, 20, 24, 28 }, true, 0, false },
        { "kick on the floor in one bar", kickTrack, { 0, 4, 8, 12, 16, 24 }, true, 0, true },
        { "kick on the floor where allowed", kickTrack, { 0, 4, 8, 12, 16, 20, 24, 28 }, false, 0, true },
        { "snare run of nine over eight", snareTrack, { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, false, 8, false },
        { "a repeated step does not lengthen the run", snareTrack, { 0, 1, 2, 3, 3, 4, 5, 6, 7 }, false, 8, true },
        { "no limit", snareTrack, { 0, 1, 2, 3, 4, 5, 6, 7, 8 }, false, 0, true },
        { "open hat on a quarter", openHatTrack, { 4 }, false, 0, false },
        { "clap is never checked", clapTrack, { 0, 1, 2, 3, 4, 5, 6 }, true, 1, true },
    };

    for (const auto& c : cases)
    {
        GenerationSettings settings;
        settings.avoidFourOnTheFloor = c.avoidFourOnTheFloor;
        settings.maxSnareRun = c.maxSnareRun;
        BeatEventList events;
        for (auto s : c.steps)
            events.push_back(plainHit(s, 100));
        EXPECT_EQ(passesPickRules(c.track, events, settings), c.passes) << c.name;
    }
}

TEST(PatternGeneratorTechno, KickOnEveryQuarterWithPickupsAndNoDroppedEnding)
{
    // The kicks on 5, 6 and 7 are neither quarters nor allowed pickups, so a beat that used this
    // record would fail the checks below.
    const auto library = libraryOf(drumLines("0.0.0.90 0.5.0.90 0.6.0.90 0.7.0.90 2.4.0.100 2.12.0.100", 1));
    for (unsigned seed = 0; seed < 50; ++seed)
    {
        GeneratorWorkspace workspace { &library };
        auto settings = selecting({ kickTrack });
        settings.groupGenre.fill(2);
        // The library has only Hip-Hop, so Techno finds no pattern: the kick is built from nothing.
        const auto out = generate(workspace, settings, seed);

        std::set<int> steps;
        for (const auto& e : out[kickTrack])
            steps.insert(e.step);
        // The last quarter checked is 124, so an ending dropped from step 120 or 124 on would be
        // noticed.
        for (int s = 0; s < kNumSteps; s += 4)
            EXPECT_TRUE(steps.count(s) > 0) << seed << " step " << s;
        // Off the quarters, kicks are allowed just before the middle of the phrase at 64 and from
        // 120 on.
        for (const auto s : steps)
            EXPECT_TRUE(s % 4 == 0 || (s >= 60 && s < 64) || s >= 120) << seed << ": pickups only " << s;
        EXPECT_FALSE(hasKickRunOfFive(stepsOf(out[kickTrack]))) << seed;
    }
}

TEST(PatternGeneratorDrumAndBass, TheBreakbeatSnareNeverLosesItsEnding)
{
    const auto& library = test::coverageLibrary();
    GeneratorWorkspace workspace { &library };
    std::mt19937 settingsRng(5);

    for (int density = 0; density < 3; ++density)
        for (int tension = 0; tension < 3; ++tension)
            for (unsigned seed = 0; seed < 60; ++seed)
            {
                const auto settings = test::genreSettings(5, density, tension, settingsRng);
                const auto out = generate(workspace, settings, seed);
                // Every template's last bar plays a snare on step 8 or later, which a dropped
                // ending (from step 120 or 124 on) would take away.
                ASSERT_FALSE(out[snareTrack].empty());
                // The list is in step order, so back() is the latest snare. Bar eight starts at 7
                // * 16 = 112, which puts its step 8 at 120.
                EXPECT_GE(out[snareTrack].back().step, 120) << density << tension << " " << seed;
            }
}

TEST(PatternGeneratorSeeds, OneSeedAndOneHistoryGiveOneBeat)
{
    const auto& library = test::coverageLibrary();
    for (const auto genre : { 0, 2, 5, kGenreMixed })
    {
        GeneratorWorkspace first { &library };
        GeneratorWorkspace second { &library };
        std::mt19937 settingsRng(9);
        const auto settings = test::genreSettings(genre, 1, 2, settingsRng);

        // Both workspaces go through the same seeds in the same order. From the second seed on the
        // result may depend on earlier picks, so equality covers the histories as well as the
        // draws.
        for (unsigned seed = 0; seed < 5; ++seed)
            EXPECT_EQ(generate(first, settings, seed), generate(second, settings, seed)) << genre << " " << seed;
        EXPECT_EQ(first.histories, second.histories);
    }
}

// Every genre at every density and tension over many seeds, with the histories carried on as a
// generator keeps them: the lists leave the core in a state every later stage can rely on.
TEST(PatternGeneratorProperties, CoreInvariantsHoldForEveryGenreAndLevelPair)
{
    const auto& library = test::coverageLibrary();
    constexpr unsigned seedsPerCase = 500;

    for (int genre = 0; genre <= kGenreMixed; ++genre)
    {
        if (genre == kGenreRandom)
            continue; // a request resolves it to one of the others

        GeneratorWorkspace workspace { &library };
        std::mt19937 settingsRng((unsigned) genre);
        // Collected over all beats of the genre, since a single beat may leave tracks empty.
        std::set<int> nonEmptyTracks;

        for (int density = 0; density < 3; ++density)
            for (int tension = 0; tension < 3; ++tension)
                for (unsigned seed = 0; seed < seedsPerCase; ++seed)
                {
                    const auto settings = test::genreSettings(genre, density, tension, settingsRng);
                    const auto out = generate(workspace, settings, seed);
                    // An ASSERT ends the test at the first failure, so this text names the case.
                    // Replaying it also needs the runs before it, because the histories and
                    // settingsRng carry on.
                    const auto where = "genre " + std::to_string(genre) + " density " + std::to_string(density)
                                       + " tension " + std::to_string(tension) + " seed " + std::to_string(seed);

                    for (int t = 0; t < kNumTracks; ++t)
                    {
                        const auto& events = out[(size_t) t];
                        const auto steps = stepsOf(events);
                        ASSERT_TRUE(std::is_sorted(steps.begin(), steps.end())) << where << " track " << t;
                        if (! events.empty())
                            nonEmptyTracks.insert(t);

                        for (const auto& e : events)
                        {
                            ASSERT_TRUE(e.step >= 0 && e.step < kNumSteps) << where << " track " << t;
                            ASSERT_TRUE(e.velocity >= 1 && e.velocity <= 127) << where << " track " << t;
                            ASSERT_TRUE(e.offset >= 0 && e.offset <= 20) << where << " track " << t;
                            // A hit without a ratchet still holds a count of 2, so the range
                            // applies to plain hits too.
                            ASSERT_TRUE(e.ratchetCount >= 2 && e.ratchetCount <= 4) << where << " track " << t;
                        }
                    }

                    for (const auto& e : out[openHatTrack])
                        ASSERT_FALSE(e.ratchet) << where;
                    ASSERT_TRUE(isTrackAcceptable(kickTrack, out[kickTrack])) << where;

                    if (settings.percussionLayer)
                        for (const auto& e : out[rimTrack])
                            ASSERT_FALSE(hasHitOn(out[snareTrack], e.step)) << where;

                    // Step 8 of 16 is the third beat of a bar. A kick there is ruled out only
                    // where a snare plays on the same step.
                    if (settings.dropBeatThreeKicks)
                        for (const auto& e : out[kickTrack])
                            ASSERT_FALSE(e.step % kStepsPerBar == 8 && hasHitOn(out[snareTrack], e.step)) << where;
                }

        // Hip-Hop and Drum'n'Bass leave the library's open hats out and write none of their own.
        const auto expected = genre == 0 || genre == 5 ? kNumTracks - 1 : kNumTracks;
        EXPECT_EQ(nonEmptyTracks.size(), (size_t) expected) << "genre " << genre << ": every track plays somewhere";
        if (genre == 0 || genre == 5)
            EXPECT_EQ(nonEmptyTracks.count(openHatTrack), 0u);
    }
}
} // namespace
} // namespace quillon
