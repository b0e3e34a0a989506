#include <gtest/gtest.h>

#include "generator/BarRules.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::barOf;
using test::hit;

TEST(BarRules, AcceptableBars)
{
    struct Case
    {
        const char* name;
        LibraryBar bar;
        bool acceptable;
    };
    const Case cases[] = {
        { "empty", {}, true },
        { "open hat off the quarter", barOf({ hit(openHatTrack, 2) }), true },
        { "open hats on 2 and 3 are adjacent", barOf({ hit(openHatTrack, 2), hit(openHatTrack, 3) }), false },
        { "open hat on a quarter step", barOf({ hit(openHatTrack, 4) }), false },
        { "open hat on step 0", barOf({ hit(openHatTrack, 0) }), false },
        { "a later open hat on a quarter step", barOf({ hit(openHatTrack, 2), hit(openHatTrack, 8) }), false },
        { "open hats apart and off the quarter", barOf({ hit(openHatTrack, 2), hit(openHatTrack, 6), hit(openHatTrack, 14) }), true },
        { "five kicks in a row",
          barOf({ hit(kickTrack, 9), hit(kickTrack, 10), hit(kickTrack, 11), hit(kickTrack, 12), hit(kickTrack, 13) }),
          false },
        { "four kicks in a row and one apart",
          barOf({ hit(kickTrack, 9), hit(kickTrack, 10), hit(kickTrack, 11), hit(kickTrack, 12), hit(kickTrack, 14) }),
          true },
        { "five in a row on another track do not count",
          barOf({ hit(snareTrack, 0), hit(snareTrack, 1), hit(snareTrack, 2), hit(snareTrack, 3), hit(snareTrack, 4) }),
          true },
        { "quarter-step hats with a closed hat beside are fine",
          barOf({ hit(hatTrack, 4), hit(hatTrack, 5), hit(openHatTrack, 6) }), true },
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
    const Case cases[] = {
        { kickTrack, 0, true },   { kickTrack, 4, false },  { kickTrack, 8, false },
        { snareTrack, 0, false }, { snareTrack, 4, true },  { snareTrack, 8, true },
        { snareTrack, 12, true }, { snareTrack, 6, false }, { clapTrack, 4, true },
        { clapTrack, 0, false },  { clapTrack, 13, false }, { rimTrack, 4, false },
        { hatTrack, 0, false },   { openHatTrack, 8, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ(isAnchor(c.track, c.step), c.anchor) << "track " << c.track << " step " << c.step;
}

TEST(BarRules, AddAnchorsFromKeepsBaseAndAddsMissingAnchorsOnly)
{
    const auto base = barOf({ hit(kickTrack, 0, 90), hit(hatTrack, 2), hit(snareTrack, 12, 70) });
    const auto from = barOf({ hit(kickTrack, 0, 127), hit(kickTrack, 6), hit(snareTrack, 4, 111), hit(snareTrack, 6),
                              hit(snareTrack, 12, 127), hit(clapTrack, 8, 99), hit(rimTrack, 4) });

    // The base keeps its own kick and snare velocities; only absent anchors come over.
    EXPECT_EQ(addAnchorsFrom(base, from),
              barOf({ hit(kickTrack, 0, 90), hit(hatTrack, 2), hit(snareTrack, 4, 111), hit(clapTrack, 8, 99),
                      hit(snareTrack, 12, 70) }));

    EXPECT_EQ(addAnchorsFrom({}, from), barOf({ hit(kickTrack, 0, 127), hit(snareTrack, 4, 111), hit(clapTrack, 8, 99),
                                                hit(snareTrack, 12, 127) }));
    EXPECT_EQ(addAnchorsFrom(base, {}), base);
}

TEST(BarRules, RemovableHitsLeaveAnchorsAndOtherTracks)
{
    const auto bar = barOf({ hit(kickTrack, 0), hit(kickTrack, 10), hit(snareTrack, 0), hit(snareTrack, 4),
                             hit(snareTrack, 6), hit(snareTrack, 12), hit(snareTrack, 14), hit(hatTrack, 14) });
    struct Case
    {
        int track;
        int first;
        int last;
        std::vector<StepPosition> expected;
    };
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
    const auto bar = barOf({ hit(kickTrack, 0), hit(snareTrack, 4), hit(hatTrack, 2) });
    struct Case
    {
        const char* name;
        LibraryBar other;
        bool same;
    };
    const Case cases[] = {
        { "itself", bar, true },
        { "other order and velocities",
          { hit(hatTrack, 2, 10), hit(snareTrack, 4, 127, 3), hit(kickTrack, 0, 1) }, true },
        { "a repeated hit", { hit(kickTrack, 0), hit(kickTrack, 0), hit(snareTrack, 4), hit(hatTrack, 2) }, true },
        { "a hit moved", barOf({ hit(kickTrack, 0), hit(snareTrack, 5), hit(hatTrack, 2) }), false },
        { "a hit on another track", barOf({ hit(kickTrack, 0), hit(clapTrack, 4), hit(hatTrack, 2) }), false },
        { "a hit missing", barOf({ hit(kickTrack, 0), hit(snareTrack, 4) }), false },
        { "empty", {}, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ(haveSameHits(bar, c.other), c.same) << c.name;
        EXPECT_EQ(haveSameHits(c.other, bar), c.same) << c.name;
    }
    EXPECT_TRUE(haveSameHits({}, {}));
}
} // namespace
} // namespace quillon
