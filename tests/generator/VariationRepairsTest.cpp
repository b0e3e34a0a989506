/*
 * Checks repairVariation, which takes varied tracks and the source they came from and puts back,
 * in place, what the variation may not lose or change. Most of the checking is one table whose
 * rows give settings, source, variation and expected result. The rows show two kinds of repair:
 * some restore or remove single hits, others give a whole track back to the source when it breaks
 * a rule the source kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "LibraryRecordPrinters.h"
#include "generator/VariationRepairs.h"
#include "model/GeneratorVocabulary.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hit;
using test::hitsAt;
using test::stepRange;

using TrackMap = std::map<int, BeatEventList>;

// Tracks that a row does not name stay empty and are compared too, so a repair that spills onto
// another track fails.
BeatTracks tracksOf(const TrackMap& map)
{
    BeatTracks tracks;
    for (const auto& [track, events] : map)
        tracks[(size_t) track] = events;
    return tracks;
}

// Builds the hits a hat roll is made of. In the table, four in a row on 60 to 63 or 124 to 127 are
// restored, while 125 to 127 behind a plain hit on 124 are not.
BeatEventList ratchetsAt(const std::vector<int>& steps)
{
    BeatEventList events;
    for (const auto s : steps)
        events.push_back(hit(s, 80, 0, true, 3));
    return events;
}

// Keeps step order because hit lists are compared element by element; on equal steps the hits of a
// come first.
BeatEventList join(BeatEventList a, const BeatEventList& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::stable_sort(a.begin(), a.end(), [](const auto& x, const auto& y) { return x.step < y.step; });
    return a;
}

struct Case
{
    const char* name;
    std::function<void(VariationSettings&)> settings;
    // varied is repaired with source as the reference; where their velocities differ, they tell
    // which of the two a hit in expected came from.
    TrackMap source, varied, expected;
};

// In the first row steps 0, 4 and 8 return with the source's velocities, while step 6 keeps the
// variation's 50. For the breakbeat the snare limit is 0.6 times 110, or 66, so 70 returns and 60
// does not. A hat interval of 4 brings back 0, 4 and 8 but not 6, and step 2 keeps its 60.
const Case repairCases[] = {
    { "Techno brings back the source's quarter kicks where the variation has none",
      [](auto& s) { s.groupGenre[0] = 2; },
      { { kickTrack, { hit(0, 101), hit(4, 102), hit(6, 103), hit(8, 104) } } },
      { { kickTrack, { hit(6, 50), hit(10, 50) } } },
      { { kickTrack, { hit(0, 101), hit(4, 102), hit(6, 50), hit(8, 104), hit(10, 50) } } } },
    { "only the drum group's genre counts as Techno",
      [](auto& s) {
          // The drum group is index 0, so the 2s behind it must not bring back the kicks on 0 and
          // 4.
          s.groupGenre = { 1, 2, 2, 2 };
      },
      { { kickTrack, hitsAt({ 0, 4 }) } },
      { { kickTrack, hitsAt({ 6 }) } },
      { { kickTrack, hitsAt({ 6 }) } } },
    { "a breakbeat keeps every source kick and the snares of at least 0.6 of the loudest",
      [](auto& s) { s.keepBreakbeat = true; },
      { { kickTrack, { hit(0, 120), hit(7, 90), hit(10, 90) } },
        { snareTrack, { hit(4, 110), hit(12, 70), hit(14, 60) } } },
      { { kickTrack, { hit(0, 50) } } },
      { { kickTrack, { hit(0, 50), hit(7, 90), hit(10, 90) } }, { snareTrack, { hit(4, 110), hit(12, 70) } } } },
    { "regular hats on the interval come back",
      [](auto& s) { s.hatInterval = 4; },
      { { hatTrack, hitsAt({ 0, 2, 4, 6, 8 }, 90) } },
      { { hatTrack, hitsAt({ 2, 3 }, 60) } },
      { { hatTrack, join(hitsAt({ 0, 4, 8 }, 90), hitsAt({ 2, 3 }, 60)) } } },
    { "a source hat roll of four ratchets at the end of bar four is restored as it was",
      [](auto& s) { s.hatInterval = 16; },
      { { hatTrack, join(hitsAt({ 32 }, 90), ratchetsAt({ 60, 61, 62, 63 })) } },
      { { hatTrack, join(hitsAt({ 32 }, 90), hitsAt({ 61, 127 }, 40)) } },
      { { hatTrack, join(join(hitsAt({ 32 }, 90), ratchetsAt({ 60, 61, 62, 63 })), hitsAt({ 127 }, 40)) } } },
    { "three ratchets are no roll",
      [](auto& s) { s.hatInterval = 16; },
      { { hatTrack, join(hitsAt({ 32, 124 }, 90), ratchetsAt({ 125, 126, 127 })) } },
      { { hatTrack, join(hitsAt({ 32 }, 90), hitsAt({ 125 }, 40)) } },
      { { hatTrack, join(hitsAt({ 32 }, 90), hitsAt({ 125 }, 40)) } } },
    { "the roll at the end of the pad is restored too",
      [](auto& s) { s.hatInterval = 16; },
      { { hatTrack, join(hitsAt({ 0 }, 90), ratchetsAt({ 124, 125, 126, 127 })) } },
      { { hatTrack, join(hitsAt({ 0 }, 90), hitsAt({ 126 }, 40)) } },
      { { hatTrack, join(hitsAt({ 0 }, 90), ratchetsAt({ 124, 125, 126, 127 })) } } },
    { "no new open hats where the genre allows none",
      [](auto& s) { s.allowOpenHat = false; },
      { { openHatTrack, hitsAt({ 2, 10 }) } },
      { { openHatTrack, { hit(2, 70), hit(6), hit(14) } } },
      { { openHatTrack, { hit(2, 70) } } } },
    { "a kick that turns two bars into four on the floor goes back to the source",
      [](auto& s) { s.avoidFourOnTheFloor = true; },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 16, 26 }) } },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 16, 20, 24, 28 }) } },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 16, 26 }) } } },
    { "a source that is four on the floor itself keeps the variation",
      [](auto& s) { s.avoidFourOnTheFloor = true; },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 16, 20, 24, 28 }) } },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 30, 48, 52, 56, 60 }) } },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 30, 48, 52, 56, 60 }) } } },
    { "five quarter kicks in a bar are not four on the floor",
      [](auto& s) { s.avoidFourOnTheFloor = true; },
      { { kickTrack, hitsAt({ 0 }) } },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 12, 16, 20, 24, 28 }) } },
      { { kickTrack, hitsAt({ 0, 4, 8, 12, 12, 16, 20, 24, 28 }) } } },
    { "a snare run longer than allowed goes back to the source",
      [](auto& s) { s.maxSnareRun = 8; },
      { { snareTrack, hitsAt({ 4, 12, 20, 21, 22, 23, 24, 25, 26, 27 }) } },
      { { snareTrack, hitsAt(stepRange(20, 28)) } },
      { { snareTrack, hitsAt({ 4, 12, 20, 21, 22, 23, 24, 25, 26, 27 }) } } },
    { "a repeated step keeps the run as it is",
      [](auto& s) { s.maxSnareRun = 8; },
      { { snareTrack, hitsAt({ 4 }) } },
      { { snareTrack, hitsAt({ 20, 21, 22, 23, 24, 24, 25, 26, 27 }) } },
      { { snareTrack, hitsAt({ 20, 21, 22, 23, 24, 24, 25, 26, 27 }) } } },
    { "a source with the same long run keeps the variation",
      [](auto& s) { s.maxSnareRun = 8; },
      { { snareTrack, hitsAt(stepRange(100, 108)) } },
      { { snareTrack, hitsAt(stepRange(20, 28)) } },
      { { snareTrack, hitsAt(stepRange(20, 28)) } } },
    { "five kicks in a row and an open hat on a quarter step go back to the source",
      [](auto&) {},
      { { kickTrack, hitsAt({ 0, 40, 41 }) }, { openHatTrack, hitsAt({ 2, 14 }) } },
      { { kickTrack, hitsAt({ 0, 40, 41, 42, 43, 44 }) }, { openHatTrack, hitsAt({ 2, 8 }) } },
      { { kickTrack, hitsAt({ 0, 40, 41 }) }, { openHatTrack, hitsAt({ 2, 14 }) } } },
    { "a track the source already broke the same way stays varied",
      [](auto&) {},
      { { kickTrack, hitsAt(stepRange(60, 64)) }, { openHatTrack, hitsAt({ 6, 7 }) } },
      { { kickTrack, hitsAt({ 0, 40, 41, 42, 43, 44 }) }, { openHatTrack, hitsAt({ 2, 3 }) } },
      { { kickTrack, hitsAt({ 0, 40, 41, 42, 43, 44 }) }, { openHatTrack, hitsAt({ 2, 3 }) } } },
    { "kicks under a beat-three snare stay only where the source had one",
      [](auto& s) { s.dropBeatThreeKicks = true; },
      { { kickTrack, { hit(0), hit(8, 90), hit(40) } }, { snareTrack, hitsAt({ 8, 40 }) } },
      { { kickTrack, { hit(0), hit(8, 50), hit(24), hit(40) } }, { snareTrack, hitsAt({ 8, 24, 44 }) } },
      { { kickTrack, { hit(0), hit(8, 90), hit(40) } }, { snareTrack, hitsAt({ 8, 24, 44 }) } } },
    { "a source beat-three kick the variation had dropped stays dropped",
      [](auto& s) { s.dropBeatThreeKicks = true; },
      { { kickTrack, hitsAt({ 0, 8 }) }, { snareTrack, hitsAt({ 8 }) } },
      { { kickTrack, hitsAt({ 0 }) }, { snareTrack, hitsAt({ 8 }) } },
      { { kickTrack, hitsAt({ 0 }) }, { snareTrack, hitsAt({ 8 }) } } },
    { "a held kick keeps its beat-three kicks",
      [](auto& s) {
          s.dropBeatThreeKicks = true;
          // The variation puts a snare on step 24, beat three of the second bar (16 + 8), where
          // the source has a kick but no snare. The hold exempts the kick from the rule switched
          // on above.
          s.heldTracks[kickTrack] = true;
      },
      { { kickTrack, hitsAt({ 0, 24 }) }, { snareTrack, hitsAt({ 4 }) } },
      { { kickTrack, hitsAt({ 0, 24 }) }, { snareTrack, hitsAt({ 24 }) } },
      { { kickTrack, hitsAt({ 0, 24 }) }, { snareTrack, hitsAt({ 24 }) } } },
};

// Several rows turn on exact counts. stepRange(20, 28) includes both ends and gives nine snares,
// one over the limit of 8; a second hit on 24 splits the same run into five and four. A bar is
// four on the floor with exactly four quarter kicks, so 0, 4, 8, 12, 12 does not count and only
// one such bar is left.
TEST(VariationRepairs, EachRuleRestoresWhatTheVariationBroke)
{
    for (const auto& c : repairCases)
    {
        VariationSettings settings;
        // Genre 1 for all groups keeps the Techno repair off; it must be set before the row's
        // function, which may replace it.
        settings.groupGenre = { 1, 1, 1, 1 };
        c.settings(settings);
        auto out = tracksOf(c.varied);

        repairVariation(out, tracksOf(c.source), settings);

        const auto expected = tracksOf(c.expected);
        for (int t = 0; t < kNumTracks; ++t)
            EXPECT_EQ(out[(size_t) t], expected[(size_t) t]) << c.name << ", track " << t;
    }
}

TEST(VariationRepairs, DefaultSettingsLeaveAnAcceptableVariationAlone)
{
    const auto source = tracksOf({ { kickTrack, hitsAt({ 0, 8 }) },
                                   { snareTrack, hitsAt({ 4, 12 }) },
                                   { hatTrack, hitsAt({ 0, 4 }) },
                                   { openHatTrack, hitsAt({ 2 }) } });
    // Holds what the optional rules would undo: 21 snares in a row, a kick on 24 under a snare,
    // new open hats, and no hats on 0 and 4. The rules that need no setting are met: no five kicks
    // in a row, and open hats neither adjacent nor on a quarter step.
    const auto varied = tracksOf({ { kickTrack, hitsAt({ 6, 24 }) },
                                   { snareTrack, hitsAt(stepRange(20, 40)) },
                                   { hatTrack, hitsAt({ 1 }) },
                                   { openHatTrack, hitsAt({ 6, 10 }) } });
    VariationSettings settings;
    settings.groupGenre = { 1, 1, 1, 1 };
    auto out = varied;

    repairVariation(out, source, settings);

    EXPECT_EQ(out, varied);
}
} // namespace
} // namespace quillon
