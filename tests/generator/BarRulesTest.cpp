/*
 * Checks the rules that decide which hits a one-bar drum pattern may hold and which must stay when
 * it is varied. The tests build bars with barOf and libraryHit, mostly in tables of cases, and
 * compare the answers of the rule functions. Anchors link several of them: isAnchor names the
 * fixed hits, addAnchorsFrom brings in absent ones, and removableHits leaves them out. Steps run
 * from 0 to 15, with a quarter at 0, 4, 8 and 12.
 */
#include <gtest/gtest.h>

#include "generator/BarRules.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::barOf;
using test::libraryHit;

TEST(BarRules, AcceptableBars)
{
    struct Case
    {
        const char* name;
        LibraryBar bar;
        bool acceptable;
    };
    // Three rules show here: an open hat may not fall on a quarter step, two open hats may not be
    // neighbours, and at most four kicks may follow each other. Steps 2 and 3 are both off the
    // quarter, so that case can only fail for being adjacent. In the case with open hats on 2 and
    // 8 the first hit is fine, which proves that later hits are looked at too.
    const Case cases[] = {
        { "empty", {}, true },
        { "open hat off the quarter", barOf({ libraryHit(openHatTrack, 2) }), true },
        { "open hats on 2 and 3 are adjacent", barOf({ libraryHit(openHatTrack, 2), libraryHit(openHatTrack, 3) }),
          false },
        { "open hat on a quarter step", barOf({ libraryHit(openHatTrack, 4) }), false },
        { "open hat on step 0", barOf({ libraryHit(openHatTrack, 0) }), false },
        { "a later open hat on a quarter step", barOf({ libraryHit(openHatTrack, 2), libraryHit(openHatTrack, 8) }),
          false },
        { "open hats apart and off the quarter",
          barOf({ libraryHit(openHatTrack, 2), libraryHit(openHatTrack, 6), libraryHit(openHatTrack, 14) }), true },
        { "five kicks in a row",
          barOf({ libraryHit(kickTrack, 9), libraryHit(kickTrack, 10), libraryHit(kickTrack, 11),
                  libraryHit(kickTrack, 12), libraryHit(kickTrack, 13) }),
          false },
        { "four kicks in a row and one apart",
          barOf({ libraryHit(kickTrack, 9), libraryHit(kickTrack, 10), libraryHit(kickTrack, 11),
                  libraryHit(kickTrack, 12), libraryHit(kickTrack, 14) }),
          true },
        { "five in a row on another track do not count",
          barOf({ libraryHit(snareTrack, 0), libraryHit(snareTrack, 1), libraryHit(snareTrack, 2),
                  libraryHit(snareTrack, 3), libraryHit(snareTrack, 4) }),
          true },
        { "quarter-step hats with a closed hat beside are fine",
          barOf({ libraryHit(hatTrack, 4), libraryHit(hatTrack, 5), libraryHit(openHatTrack, 6) }), true },
    };

    for (const auto& c : cases)
        EXPECT_EQ(isBarAcceptable(c.bar), c.acceptable) << c.name;
}

TEST(BarRules, AnchorsAreTheDownbeatKickAndTheBackbeats)
{
    struct Case
    {
        int track;
        int step;
        bool anchor;
    };
    // The snare is anchored on 8 as well as on 4 and 12, but not on 0. The kick is anchored on 0
    // alone among the steps tried, and rim and hats have no anchor in the table.
    const Case cases[] = {
        { kickTrack, 0, true },  { kickTrack, 4, false },    { kickTrack, 8, false },  { snareTrack, 0, false },
        { snareTrack, 4, true }, { snareTrack, 8, true },    { snareTrack, 12, true }, { snareTrack, 6, false },
        { clapTrack, 4, true },  { clapTrack, 0, false },    { clapTrack, 13, false }, { rimTrack, 4, false },
        { hatTrack, 0, false },  { openHatTrack, 8, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ(isAnchor(c.track, c.step), c.anchor) << "track " << c.track << " step " << c.step;
}

TEST(BarRules, AddAnchorsFromKeepsBaseAndAddsMissingAnchorsOnly)
{
    const auto base = barOf({ libraryHit(kickTrack, 0, 90), libraryHit(hatTrack, 2), libraryHit(snareTrack, 12, 70) });
    // Kick 6, snare 6 and rim 4 are no anchors and must not come over. Kick 0 and snare 12 are
    // anchors that the base already has, at 90 and 70, so the 127 given here must not replace
    // them.
    const auto from = barOf({ libraryHit(kickTrack, 0, 127), libraryHit(kickTrack, 6), libraryHit(snareTrack, 4, 111),
                              libraryHit(snareTrack, 6), libraryHit(snareTrack, 12, 127), libraryHit(clapTrack, 8, 99),
                              libraryHit(rimTrack, 4) });

    // The base keeps its own kick and snare velocities; only absent anchors come over.
    EXPECT_EQ(addAnchorsFrom(base, from),
              barOf({ libraryHit(kickTrack, 0, 90), libraryHit(hatTrack, 2), libraryHit(snareTrack, 4, 111),
                      libraryHit(clapTrack, 8, 99), libraryHit(snareTrack, 12, 70) }));

    // With an empty base the four anchors come over with the velocities they have in the other
    // bar. With nothing to take from, the base comes back unchanged.
    EXPECT_EQ(addAnchorsFrom({}, from), barOf({ libraryHit(kickTrack, 0, 127), libraryHit(snareTrack, 4, 111),
                                                libraryHit(clapTrack, 8, 99), libraryHit(snareTrack, 12, 127) }));
    EXPECT_EQ(addAnchorsFrom(base, {}), base);
}

TEST(BarRules, RemovableHitsLeaveAnchorsAndOtherTracks)
{
    const auto bar = barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 10), libraryHit(snareTrack, 0),
                             libraryHit(snareTrack, 4), libraryHit(snareTrack, 6), libraryHit(snareTrack, 12),
                             libraryHit(snareTrack, 14), libraryHit(hatTrack, 14) });
    struct Case
    {
        int track;
        int first;
        int last;
        std::vector<StepPosition> expected;
    };
    // Both ends of the step range count: 14..14 still finds the hat on 14. Snare 4 and 12 and kick
    // 0 are anchors and never listed, so 12..15 gives only snare 14. Snare 0 is no anchor and may
    // go.
    const Case cases[] = {
        { snareTrack, 0, 15, { { snareTrack, 0 }, { snareTrack, 6 }, { snareTrack, 14 } } },
        { snareTrack, 12, 15, { { snareTrack, 14 } } },
        { snareTrack, 7, 11, {} },
        { kickTrack, 0, 15, { { kickTrack, 10 } } },
        { kickTrack, 9, 15, { { kickTrack, 10 } } },
        { hatTrack, 14, 14, { { hatTrack, 14 } } },
        { hatTrack, 15, 15, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ(removableHits(bar, c.track, c.first, c.last), c.expected)
            << "track " << c.track << " " << c.first << ".." << c.last;
}

TEST(BarRules, SameHitsComparesPositionsOnly)
{
    const auto bar = barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(hatTrack, 2) });
    struct Case
    {
        const char* name;
        LibraryBar other;
        bool same;
    };
    // Velocity, ratchet count, order and repeats make no difference; track and step do. The
    // reordered and repeated bars are written as plain lists, without barOf, so that the hits
    // reach the comparison as typed.
    const Case cases[] = {
        { "itself", bar, true },
        { "other order and velocities",
          { libraryHit(hatTrack, 2, 10), libraryHit(snareTrack, 4, 127, 3), libraryHit(kickTrack, 0, 1) },
          true },
        { "a repeated hit",
          { libraryHit(kickTrack, 0), libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(hatTrack, 2) },
          true },
        { "a hit moved", barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 5), libraryHit(hatTrack, 2) }),
          false },
        { "a hit on another track",
          barOf({ libraryHit(kickTrack, 0), libraryHit(clapTrack, 4), libraryHit(hatTrack, 2) }), false },
        { "a hit missing", barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4) }), false },
        { "empty", {}, false },
    };

    for (const auto& c : cases)
    {
        // Both directions are tried because a bar with a hit missing is contained in the full one.
        // A check that only looked for one bar's hits in the other would pass it one way round.
        EXPECT_EQ(haveSameHits(bar, c.other), c.same) << c.name;
        EXPECT_EQ(haveSameHits(c.other, bar), c.same) << c.name;
    }
    EXPECT_TRUE(haveSameHits({}, {}));
}
} // namespace
} // namespace quillon
