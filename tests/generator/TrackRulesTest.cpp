/*
 * Checks the rules for single tracks with tables of step lists and expected verdicts: whether a
 * track is acceptable as it stands, and whether it can take one more hit on the last step, 127.
 * The second question applies the same run and spacing limits and also looks at the open hats. A
 * final test covers the small list helpers.
 */
#include <gtest/gtest.h>

#include "generator/TrackRules.h"
#include "model/GeneratorVocabulary.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hitsAt;

TEST(IsTrackAcceptable, KicksMayNotRunFiveStepsAndOpenHatsStayOffTheQuarters)
{
    struct Case
    {
        const char* name;
        int track;
        std::vector<int> steps;
        bool acceptable;
    };
    // Four kicks on consecutive steps pass and five fail, with bar lines ignored: 14 to 18 crosses
    // from 15 to 16 and still counts. In 8, 9, 10, 10, 11, 12 the repeat starts a new run, leaving
    // two runs of three.
    const Case cases[] {
        { "empty kick", kickTrack, {}, true },
        { "four kicks in a row", kickTrack, { 8, 9, 10, 11 }, true },
        { "five kicks in a row", kickTrack, { 8, 9, 10, 11, 12 }, false },
        { "a repeated step breaks the run", kickTrack, { 8, 9, 10, 10, 11, 12 }, true },
        { "a run across a bar line", kickTrack, { 14, 15, 16, 17, 18 }, false },
        { "open hats on offbeats", openHatTrack, { 2, 6, 10, 14 }, true },
        { "first open hat on a quarter", openHatTrack, { 0, 6 }, false },
        { "later open hat on a quarter", openHatTrack, { 2, 8 }, false },
        { "open hats on adjacent steps", openHatTrack, { 2, 3 }, false },
        { "empty open hat", openHatTrack, {}, true },
        { "snare runs are not this rule's business", snareTrack, { 0, 1, 2, 3, 4, 5, 6 }, true },
        { "hats on quarters are fine", hatTrack, { 0, 4, 8 }, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ(isTrackAcceptable(c.track, hitsAt(c.steps)), c.acceptable) << c.name;
}

TEST(CanAddLastStepHit, JudgesTheTrackWithTheLastStepAdded)
{
    struct Case
    {
        const char* name;
        int track;
        std::vector<int> steps;
        std::vector<int> openHats;
        bool canAdd;
    };
    // Adding 127 to 124, 125, 126 makes a run of four, which is allowed; with 123 as well it makes
    // five. An empty track is refused outright.
    const Case cases[] {
        { "empty track", snareTrack, {}, {}, false },
        { "already on the last step", snareTrack, { 4, 127 }, {}, false },
        { "snare", snareTrack, { 4, 12 }, {}, true },
        { "kick with a run of three before the end", kickTrack, { 0, 124, 125, 126 }, {}, true },
        { "kick whose run would reach five", kickTrack, { 0, 123, 124, 125, 126 }, {}, false },
        { "open hat next to the last step", openHatTrack, { 2, 126 }, {}, false },
        { "open hat two steps away", openHatTrack, { 2, 125 }, {}, true },
        { "hat under an open hat on the last step", hatTrack, { 0, 2 }, { 127 }, false },
        { "hat beside an open hat elsewhere", hatTrack, { 0, 2 }, { 126 }, true },
    };

    for (const auto& c : cases)
    {
        BeatTracks tracks;
        tracks[(size_t) c.track] = hitsAt(c.steps);
        // When the track under test is the open hat itself, an empty openHats must not overwrite
        // the steps just set.
        if (! c.openHats.empty())
            tracks[openHatTrack] = hitsAt(c.openHats);

        EXPECT_EQ(canAddLastStepHit(tracks, c.track), c.canAdd) << c.name;
    }
}

TEST(TrackRules, StepsOfKeepsListOrderAndSortingIsStable)
{
    auto events = hitsAt({ 9, 3, 3, 0 });
    // Marks the first of the two hits on step 3, so a sort that swaps them shows up.
    events[1].velocity = 50;
    EXPECT_EQ(stepsOf(events), (std::vector<int> { 9, 3, 3, 0 }));

    sortByStep(events);
    EXPECT_EQ(stepsOf(events), (std::vector<int> { 0, 3, 3, 9 }));
    EXPECT_EQ(events[1].velocity, 50) << "equal steps keep their order";
    EXPECT_EQ(highestVelocity(events), 100);
    EXPECT_EQ(highestVelocity({}), 0);
}
} // namespace
} // namespace quillon
