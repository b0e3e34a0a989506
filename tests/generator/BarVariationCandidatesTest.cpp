/*
 * Checks how a bar is varied: a change of added and removed hits is applied to it, the fitting
 * changes are collected as weighted candidates, and one is drawn. applyBarVariation refuses a
 * change or gives the new bar; collectBarVariations offers the library's changes that fit and
 * turns to a table of built-in rules when there are none; pickBarVariation chooses by weight.
 * Fixed cases pin down single results, mostly through the short text keys of barVariationKey. A
 * last test runs random bars through the collecting and checks what must hold for every candidate.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "generator/BarVariationCandidates.h"
#include "generator/BarVariations.h"
#include "patterns/RandomDraws.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::barOf;
using test::libraryHit;
using test::recordOf;

// A change as if it had been seen once in a library, with the late flag worked out from its hits.
// The flag is computed from the fields, since the parameters have been moved from by then.
BarVariation changeOf(std::vector<LibraryEvent> added, std::vector<StepPosition> removed)
{
    BarVariation v;
    v.added = std::move(added);
    v.removed = std::move(removed);
    v.lateOnly = isLateOnlyChange(v.added, v.removed);
    v.count = 1;
    return v;
}

// A key lists added hits as +track.step.ratchet and removed ones as -track.step. "+5.14.1-4.14"
// adds an open hat on 14 and takes away the closed hat there. The order of the candidates is kept,
// so the comparisons below also check the order in which they are offered.
std::vector<std::string> keysOf(const std::vector<BarVariationCandidate>& candidates)
{
    std::vector<std::string> keys;
    for (const auto& c : candidates)
        keys.push_back(barVariationKey(c.variation.added, c.variation.removed));
    return keys;
}

TEST(ApplyBarVariation, ChangesThatFitAndThoseThatDoNot)
{
    // KICK median 110, RIM median 2, SNARE median 90, CLAP median 80.
    const auto drums = recordOf("0 0 0 0 1 0.0.0.110 1.7.0.2 2.4.0.90 2.12.0.90 3.8.0.80");
    // Holds the anchors kick 0 and snare 4, 8 and 12, plus two hits that may go: snare 0 and kick
    // 10.
    const auto current = barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 0), libraryHit(snareTrack, 4),
                                 libraryHit(snareTrack, 8), libraryHit(kickTrack, 10), libraryHit(snareTrack, 12) });
    // Steps 9 to 12 are the longest run of kicks the rules allow, so one more on 13 must be
    // refused.
    const auto runOfFour = barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 9), libraryHit(kickTrack, 10),
                                   libraryHit(kickTrack, 11), libraryHit(kickTrack, 12) });
    // Breaks the run rule before anything is changed. A change that does not mend this is still
    // allowed, whereas one that breaks a bar within the rules is not.
    const auto runOfFive = barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 9), libraryHit(kickTrack, 10),
                                   libraryHit(kickTrack, 11), libraryHit(kickTrack, 12), libraryHit(kickTrack, 13) });

    // Hats without open hats, and toms with only the low tom.
    const auto hats = recordOf("0 0 0 1 1 4.0.0.80 4.2.0.80 4.4.0.80 4.6.0.80");
    const auto hatBar =
        barOf({ libraryHit(hatTrack, 0), libraryHit(hatTrack, 2), libraryHit(hatTrack, 4), libraryHit(hatTrack, 6) });
    const auto toms = recordOf("0 0 0 2 1 6.12.0.70");
    const auto cymbals = recordOf("0 0 0 3 1 9.0.0.50 10.0.0.100");

    // record and current are references into the locals above, which must outlive the table. The
    // empty bars written directly in the table live as long as the array, because initialising an
    // aggregate with braces extends their lifetime.
    struct Case
    {
        const char* name;
        BarVariation variation;
        const PatternRecord& record;
        int group;
        const LibraryBar& current;
        int maxChanges;
        std::optional<LibraryBar> expected; // none: not applicable
    };
    // Added and removed hits both count towards the limit, so three added and one removed make
    // four. An added hit takes the record's median velocity for its track, or its own when the
    // record lacks the track, as the open hat at 77 does. On odd steps snare and rim are softened
    // to 0.6: 90 becomes 54, and 2 becomes 1. The clap on 14 loses its offset of 9 and its
    // velocity of 30 but keeps its ratchet count of 2.
    const Case cases[] = {
        { "removing the downbeat kick", changeOf({}, { { kickTrack, 0 } }), drums, 0, current, 4, std::nullopt },
        { "removing the snare on 4", changeOf({}, { { snareTrack, 4 } }), drums, 0, current, 4, std::nullopt },
        { "removing the snare on 8", changeOf({}, { { snareTrack, 8 } }), drums, 0, current, 4, std::nullopt },
        { "removing the snare on 12", changeOf({}, { { snareTrack, 12 } }), drums, 0, current, 4, std::nullopt },
        { "removing the snare on 0", changeOf({}, { { snareTrack, 0 } }), drums, 0, current, 4,
          barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 8),
                  libraryHit(kickTrack, 10), libraryHit(snareTrack, 12) }) },
        { "removing a hit that is not there", changeOf({}, { { kickTrack, 6 } }), drums, 0, current, 4, std::nullopt },
        { "four changes over a limit of three",
          changeOf({ libraryHit(kickTrack, 14), libraryHit(kickTrack, 15), libraryHit(snareTrack, 14) },
                   { { kickTrack, 10 } }),
          drums, 0, current, 3, std::nullopt },
        { "four changes within a limit of four: medians, and odd snare steps softer",
          changeOf({ libraryHit(kickTrack, 14, 50), libraryHit(kickTrack, 15, 50), libraryHit(snareTrack, 15, 50) },
                   { { kickTrack, 10 } }),
          drums, 0, current, 4,
          barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 0), libraryHit(snareTrack, 4),
                  libraryHit(snareTrack, 8), libraryHit(snareTrack, 12), libraryHit(kickTrack, 14, 110),
                  libraryHit(kickTrack, 15, 110), libraryHit(snareTrack, 15, 54) }) },
        { "no change at all", changeOf({}, {}), drums, 0, current, 4, std::nullopt },
        { "adding where the track already plays", changeOf({ libraryHit(kickTrack, 10) }, {}), drums, 0, current, 4,
          std::nullopt },
        { "a rim with a median of 2 on an odd step", changeOf({ libraryHit(rimTrack, 15) }, {}), drums, 0, current, 4,
          barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 0), libraryHit(snareTrack, 4),
                  libraryHit(snareTrack, 8), libraryHit(kickTrack, 10), libraryHit(snareTrack, 12),
                  libraryHit(rimTrack, 15, 1) }) },
        { "the offset of an added hit is dropped", changeOf({ { clapTrack, 14, 9, 30, 2 } }, {}), drums, 0, current, 4,
          barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 0), libraryHit(snareTrack, 4),
                  libraryHit(snareTrack, 8), libraryHit(kickTrack, 10), libraryHit(snareTrack, 12),
                  libraryHit(clapTrack, 14, 80, 2) }) },
        { "a track of another group", changeOf({ libraryHit(hatTrack, 2) }, {}), drums, 0, current, 4, std::nullopt },
        { "an open hat into drums", changeOf({ libraryHit(openHatTrack, 2) }, {}), drums, 0, current, 4, std::nullopt },
        { "a hat of the record while varying another group", changeOf({ libraryHit(hatTrack, 10) }, {}), hats, 0,
          hatBar, 4, std::nullopt },
        { "a fifth kick in a row", changeOf({ libraryHit(kickTrack, 13) }, {}), drums, 0, runOfFour, 4, std::nullopt },
        { "a bar already out of the rules may stay out", changeOf({ libraryHit(snareTrack, 4) }, {}), drums, 0,
          runOfFive, 4,
          barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4, 90), libraryHit(kickTrack, 9),
                  libraryHit(kickTrack, 10), libraryHit(kickTrack, 11), libraryHit(kickTrack, 12),
                  libraryHit(kickTrack, 13) }) },
        { "an open hat the record lacks, choking the closed hat under it",
          changeOf({ libraryHit(openHatTrack, 6, 77) }, {}), hats, 1, hatBar, 4,
          barOf({ libraryHit(hatTrack, 0), libraryHit(hatTrack, 2), libraryHit(hatTrack, 4),
                  libraryHit(openHatTrack, 6, 77) }) },
        { "an open hat on a quarter step", changeOf({ libraryHit(openHatTrack, 4) }, {}), hats, 1, hatBar, 4,
          std::nullopt },
        { "a tom the record lacks", changeOf({ libraryHit(highTomTrack, 13, 64) }, {}), toms, 2, LibraryBar {}, 4,
          barOf({ libraryHit(highTomTrack, 13, 64) }) },
        { "a crash, even of the record", changeOf({ libraryHit(crashTrack, 8) }, {}), cymbals, 3, LibraryBar {}, 4,
          std::nullopt },
        { "a ride of the record", changeOf({ libraryHit(rideTrack, 8) }, {}), cymbals, 3, LibraryBar {}, 4,
          barOf({ libraryHit(rideTrack, 8, 50) }) },
    };

    for (const auto& c : cases)
    {
        LibraryBar out;
        const bool applicable = applyBarVariation(c.variation, c.current, c.record, c.group, c.maxChanges, out);
        EXPECT_EQ(applicable, c.expected.has_value()) << c.name;

        // A wrong answer above does not end the round, so both sides are checked before the
        // optional is read.
        if (applicable && c.expected)
        {
            EXPECT_EQ(out, *c.expected) << c.name;
        }
    }
}

TEST(ApplyBarVariation, AddedGhostWithoutMedianUsesItsOwnVelocity)
{
    // A record built from a beat may list a track whose median is unknown.
    PatternRecord record;
    // The record is filled by hand, because the case needs a listed track with a median of 0,
    // which stands for unknown.
    record.group = drumsGroup;
    record.tracks = { kickTrack, rimTrack, snareTrack };

    struct Case
    {
        int median;
        int step;
        int velocity;
    };
    // Without a median the hit's own velocity of 100 counts: 60 on odd step 15 and the full 100 on
    // step 14. With a median of 80 it is 48 on step 13 and 80 on step 12. A median of 2 gives 1.2
    // on an odd step, written as 1.
    const Case cases[] = { { 0, 15, 60 }, { 2, 15, 1 }, { 0, 14, 100 }, { 80, 13, 48 }, { 80, 12, 80 } };

    for (const auto& c : cases)
    {
        record.medianVelocity[rimTrack] = c.median;
        LibraryBar out;
        ASSERT_TRUE(applyBarVariation(changeOf({ libraryHit(rimTrack, c.step, 100) }, {}), {}, record, 0, 1, out));
        EXPECT_EQ(out, barOf({ libraryHit(rimTrack, c.step, c.velocity) }))
            << "median " << c.median << " step " << c.step;
    }
}

TEST(KeepsHeldTracks, HeldPositionsMustStayWhateverTheOrder)
{
    // Indexed by track, with the tracks not set left free. Kick and hat are held here, snare and
    // clap may change.
    bool held[kNumTracks] {};
    held[kickTrack] = true;
    held[hatTrack] = true;

    const auto current = barOf(
        { libraryHit(kickTrack, 0), libraryHit(kickTrack, 10), libraryHit(snareTrack, 4), libraryHit(hatTrack, 2) });
    struct Case
    {
        const char* name;
        LibraryBar changed;
        bool keeps;
    };
    // Only the positions on held tracks are compared, in both directions: a hit added to a held
    // track breaks the hold just as a moved or removed one does. Velocity, ratchet count and order
    // may differ.
    const Case cases[] = {
        { "unchanged", current, true },
        { "a free track changed",
          barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 10), libraryHit(snareTrack, 6),
                  libraryHit(clapTrack, 15), libraryHit(hatTrack, 2) }),
          true },
        { "held hits louder and out of order",
          { libraryHit(hatTrack, 2, 10), libraryHit(kickTrack, 10, 1, 3), libraryHit(kickTrack, 0, 1) },
          true },
        { "a held kick moved",
          barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 11), libraryHit(snareTrack, 4),
                  libraryHit(hatTrack, 2) }),
          false },
        { "a held hat added",
          barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 10), libraryHit(snareTrack, 4),
                  libraryHit(hatTrack, 2), libraryHit(hatTrack, 15) }),
          false },
        { "a held hat removed",
          barOf({ libraryHit(kickTrack, 0), libraryHit(kickTrack, 10), libraryHit(snareTrack, 4) }), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ(keepsHeldTracks(c.changed, current, held), c.keeps) << c.name;
}

// Two drum variations of genre 0: +KICK 14 seen twice (first at low levels, velocity 80), and
// -SNARE 6 seen once at dense 1; one hat variation that brings in an open hat on 6.
constexpr const char* kVariationLibrary =
    R"(0 0 0 0 2 0.0.0.110 2.4.0.100 2.12.0.100 0.16.0.110 2.20.0.100 2.28.0.100 0.30.0.80
0 1 1 0 2 0.0.0.110 2.4.0.100 2.12.0.100 0.16.0.110 2.20.0.100 2.28.0.100 0.30.0.70
0 1 0 0 2 0.0.0.110 2.4.0.100 2.6.0.60 2.12.0.100 0.16.0.110 2.20.0.100 2.28.0.100
0 0 0 1 2 4.0.0.80 4.2.0.80 4.16.0.80 4.18.0.80 5.22.0.90
)";

// The library's two-bar records yield changes from their first bar to their second. In the first
// record the kick on 30 is step 14 of bar two and has no partner in bar one, which gives
// "+0.14.1". The second record has the same kick at velocity 70 instead of 80; the key holds no
// velocity, so the two count as one change seen twice.
TEST(CollectBarVariations, LibraryVariationsFirstWithTheirWeightsAndFilters)
{
    const auto library = test::libraryOf(kVariationLibrary);
    const auto record = recordOf("0 0 0 0 1 0.0.0.110 2.4.0.100 2.6.0.60 2.12.0.100");
    const auto current = barOf(
        { libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 6), libraryHit(snareTrack, 12) });

    bool heldKick[kNumTracks] {};
    heldKick[kickTrack] = true;
    bool heldSnare[kNumTracks] {};
    heldSnare[snareTrack] = true;

    struct Expected
    {
        std::string key;
        double weight;
    };
    struct Case
    {
        const char* name;
        int maxChanges;
        bool lateOnly;
        const bool* held;
        std::vector<Expected> expected;
    };
    // The kick change was seen twice and its levels match the record's, so it weighs 2 * 3 = 6.
    // The snare change was seen once, at dense 1 where the record has 0, and weighs 1. Step 14
    // counts as late and step 6 does not, which removes the snare change under late only. Neither
    // case list shows the open hat change, because it belongs to the hat group.
    const Case cases[] = {
        { "both, same levels weigh three times", 4, false, nullptr, { { "+0.14.1", 6.0 }, { "-2.6", 1.0 } } },
        { "late changes only", 4, true, nullptr, { { "+0.14.1", 6.0 } } },
        { "held kick", 4, false, heldKick, { { "-2.6", 1.0 } } },
        { "held snare", 4, false, heldSnare, { { "+0.14.1", 6.0 } } },
        { "no change allowed falls to rules that cannot fit either", 0, false, nullptr, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The arguments after the current bar are the level, the most changes allowed, late
        // changes only, the held tracks or null for none, and whether open hats may be added.
        const auto candidates =
            collectBarVariations(library, record, drumsGroup, current, 1, c.maxChanges, c.lateOnly, c.held, true);

        ASSERT_EQ(candidates.size(), c.expected.size());
        for (size_t i = 0; i < candidates.size(); ++i)
        {
            EXPECT_EQ(barVariationKey(candidates[i].variation.added, candidates[i].variation.removed),
                      c.expected[i].key);
            EXPECT_DOUBLE_EQ(candidates[i].weight, c.expected[i].weight);
        }
    }

    // The candidate carries the bar it makes: the kick at the record's median, not the library's 80.
    const auto all = collectBarVariations(library, record, drumsGroup, current, 1, 4, false, nullptr, true);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].result, barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 6),
                                     libraryHit(snareTrack, 12), libraryHit(kickTrack, 14, 110) }));
    // The count shows that the two sightings were merged, though the candidate is offered once.
    EXPECT_EQ(all[0].variation.count, 2);
}

TEST(CollectBarVariations, RulesOnlyWhenNoLibraryVariationFits)
{
    const auto library = test::libraryOf(kVariationLibrary);
    const auto record = recordOf("0 0 0 0 1 0.0.0.110 2.4.0.100 2.6.0.60 2.12.0.100");
    const auto current = barOf(
        { libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 6), libraryHit(snareTrack, 12) });

    bool heldKickAndLate[kNumTracks] {};
    // Holding the kick removes the library's kick change, and late only removes the snare change
    // on step 6. Neither filter alone would empty the list, as the test before shows.
    heldKickAndLate[kickTrack] = true;

    // Held kick plus late-only leaves no library variation: the rules step in, kick rules held
    // back, rim and clap not in the record, no kick to remove.
    const auto candidates =
        collectBarVariations(library, record, drumsGroup, current, 1, 4, true, heldKickAndLate, true);
    EXPECT_EQ(keysOf(candidates), (std::vector<std::string> { "+2.15.1", "+2.14.1+2.15.1" }));
    // A change from the rules carries neutral values: weight 1, seen once, both levels 0.
    // Candidates from the rules are thus equally likely to be drawn.
    for (const auto& c : candidates)
    {
        EXPECT_DOUBLE_EQ(c.weight, 1.0);
        EXPECT_EQ(c.variation.count, 1);
        EXPECT_EQ(c.variation.dense, 0);
        EXPECT_EQ(c.variation.tension, 0);
    }
    ASSERT_EQ(candidates.size(), 2u);
    // The snare on 14 gets the record's median of 100, and the one on the odd step 15 gets 0.6 of
    // it.
    EXPECT_EQ(candidates[1].result,
              barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 6),
                      libraryHit(snareTrack, 12), libraryHit(snareTrack, 14, 100), libraryHit(snareTrack, 15, 60) }));

    // A genre without variations goes straight to the rules; the rule that adds KICK 14 does not
    // fit a bar with a kick there, and that kick is the one rule 8 may remove.
    const auto house = recordOf("1 0 0 0 1 0.0.0.110 0.14.0.90 1.3.0.50 2.4.0.100 3.12.0.100");
    const auto houseBar = barOf({ libraryHit(kickTrack, 0), libraryHit(rimTrack, 3), libraryHit(snareTrack, 4),
                                  libraryHit(clapTrack, 12), libraryHit(kickTrack, 14) });
    EXPECT_EQ(keysOf(collectBarVariations(library, house, drumsGroup, houseBar, 1, 4, false, nullptr, true)),
              (std::vector<std::string> { "+0.15.1", "+0.13.1+0.15.1", "+2.15.1", "+2.14.1+2.15.1", "+1.15.1",
                                          "+3.15.1", "-0.14" }));
}

TEST(CollectBarVariations, RuleTableByGroupAndLevel)
{
    // An empty library has no changes to offer, so whatever is collected below comes from the rule
    // table.
    const BeatLibrary noVariations;
    const auto drums = recordOf("0 0 0 0 1 0.0.0.110 2.4.0.100 2.13.0.60");
    const auto hats = recordOf("0 0 0 1 1 4.0.0.80 4.2.0.80");
    const auto toms = recordOf("0 0 0 2 1 6.2.0.70");
    const auto cymbals = recordOf("0 0 0 3 1 9.0.0.50 11.2.0.60");

    // Closed hats on 10 and 14 lie under the open hats that the rules add, so those keys also
    // carry a removal. The bar with a hat on 15 has none there, and its open hat keys are plain
    // additions.
    const auto hatBar = barOf({ libraryHit(hatTrack, 0), libraryHit(hatTrack, 2), libraryHit(hatTrack, 10),
                                libraryHit(hatTrack, 12), libraryHit(hatTrack, 14) });
    const auto hatBarWith15 = barOf({ libraryHit(hatTrack, 0), libraryHit(hatTrack, 15) });

    struct Case
    {
        const char* name;
        const PatternRecord& record;
        int group;
        LibraryBar current;
        int level;
        int maxChanges;
        bool allowOpenHat;
        std::vector<std::string> keys;
    };
    // Rules with too many changes are dropped. The drum roll adds four snares and removes the one
    // on 13, hence the limit of 5. At level 3 the tom rules are those of level 2, but a limit of 3
    // takes out the one with four hits. Replacing a hit on the same step shows as both an addition
    // and a removal, as in "+4.15.2-4.15".
    const Case cases[] = {
        { "drum roll rule from level 2, replacing the late snare",
          drums,
          0,
          barOf({ libraryHit(kickTrack, 0), libraryHit(snareTrack, 4), libraryHit(snareTrack, 13) }),
          2,
          5,
          true,
          { "+0.14.1", "+0.15.1", "+0.13.1+0.15.1", "+2.15.1", "+2.14.1+2.15.1",
            "+2.12.1+2.13.1+2.14.2+2.15.2-2.13" } },
        { "hat rules at level 1", hats, 1, hatBar, 1, 4, true, { "+5.14.1-4.14", "+5.10.1-4.10", "+4.15.2" } },
        { "hat rules at level 2 also thin the end",
          hats,
          1,
          hatBar,
          2,
          4,
          true,
          { "+5.14.1-4.14", "+5.10.1-4.10", "+4.15.2", "-4.12-4.14" } },
        { "no open hats allowed", hats, 1, hatBar, 2, 4, false, { "+4.15.2", "-4.12-4.14" } },
        { "a hat ratchet replaces the hat on 15",
          hats,
          1,
          hatBarWith15,
          1,
          4,
          true,
          { "+5.14.1", "+5.10.1", "+4.15.2-4.15" } },
        { "toms at level 1 have no rules", toms, 2, barOf({ libraryHit(lowTomTrack, 2) }), 1, 4, true, {} },
        { "toms at level 2",
          toms,
          2,
          barOf({ libraryHit(lowTomTrack, 2) }),
          2,
          4,
          true,
          { "+8.12.1+7.14.1+6.15.1", "+8.12.1+8.13.1+7.14.1+6.15.1", "+7.13.1+6.14.1+6.15.1" } },
        { "level 3 acts as 2",
          toms,
          2,
          barOf({ libraryHit(lowTomTrack, 2) }),
          3,
          3,
          true,
          { "+8.12.1+7.14.1+6.15.1", "+7.13.1+6.14.1+6.15.1" } },
        { "cymbal rules",
          cymbals,
          3,
          barOf({ libraryHit(rideTrack, 0), libraryHit(cabasaTrack, 13), libraryHit(rideTrack, 14) }),
          1,
          4,
          true,
          { "-9.14", "-11.13", "+11.14.1" } },
    };

    for (const auto& c : cases)
    {
        const auto candidates = collectBarVariations(noVariations, c.record, c.group, c.current, c.level, c.maxChanges,
                                                     false, nullptr, c.allowOpenHat);
        EXPECT_EQ(keysOf(candidates), c.keys) << c.name;
    }
}

TEST(PickBarVariation, DrawsByWeightAndRepeatsForASeed)
{
    // Only the weights matter to the draw, so the candidates carry no change and no bar.
    std::vector<BarVariationCandidate> candidates(3);
    candidates[0].weight = 3.0;
    candidates[1].weight = 0.0;
    candidates[2].weight = 1.0;

    std::array<int, 3> chosen {};
    for (unsigned seed = 0; seed < 400; ++seed)
    {
        // Two generators with the same seed must lead to the same pick. One draw from each of 400
        // seeds also tests the spread over seeds, not over one long sequence.
        std::mt19937 rng(seed);
        std::mt19937 again(seed);
        const auto pick = pickBarVariation(candidates, rng);
        // Must stop the test on failure, since pick is the index into chosen below.
        ASSERT_LT(pick, candidates.size());
        EXPECT_EQ(pickBarVariation(candidates, again), pick);
        ++chosen[pick];
    }

    EXPECT_EQ(chosen[1], 0) << "a weight of 0 is never chosen";
    // Weights of 3 and 1 make about 300 and 100 picks out of 400. The bounds of twice and 50 leave
    // wide room for chance.
    EXPECT_GT(chosen[0], 2 * chosen[2]) << "three times the weight is chosen about three times as often";
    EXPECT_GT(chosen[2], 50);
}
} // namespace
} // namespace quillon

namespace quillon
{
namespace
{
// A random bar of a group's tracks, as a beat being varied may hold.
LibraryBar randomBar(std::mt19937& rng, int group)
{
    // Each track and step is drawn on its own with a chance of 0.3, so the bar may well break the
    // rules, with open hats on a quarter step for example. The hits are gathered track by track
    // and therefore need sorting before the bar is used.
    const auto& tracks = tracksOfInstrumentGroup(group);
    LibraryBar bar;
    for (auto t : tracks)
        for (int step = 0; step < kStepsPerBar; ++step)
            if (drawChance(rng, 0.3))
                bar.push_back(libraryHit(t, step, drawInt(rng, 1, 127), drawChance(rng, 0.1) ? 2 : 1));
    sortBar(bar);
    return bar;
}

TEST(CollectBarVariations, EveryCandidateKeepsAnchorsHeldTracksAndLimits)
{
    const auto library = test::libraryOf(test::kPhraseLibraryText);
    std::set<int> groupsWithCandidates;

    for (unsigned seed = 0; seed < 300; ++seed)
    {
        std::mt19937 rng(seed);
        // The group comes from the drawn record, so the random bar holds tracks of the same group
        // as the record it is varied against.
        const auto& record = library.patterns[drawIndex(rng, library.patterns.size())];
        const auto group = record.group;
        const auto current = randomBar(rng, group);
        const auto level = drawInt(rng, 1, 3);
        const auto maxChanges = drawInt(rng, 1, 6);
        const bool lateOnly = drawChance(rng, 0.5);
        const bool allowOpenHat = drawChance(rng, 0.5);
        bool held[kNumTracks] {};
        // Each track is held with a chance of 0.2, so many rounds mix held and free tracks.
        for (auto& h : held)
            h = drawChance(rng, 0.2);

        for (const auto& c :
             collectBarVariations(library, record, group, current, level, maxChanges, lateOnly, held, allowOpenHat))
        {
            groupsWithCandidates.insert(group);
            // Names the seed and the change in a failure message, which is enough to run the
            // failing round again.
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << " " << barVariationKey(c.variation.added, c.variation.removed));
            EXPECT_LE((int) (c.variation.added.size() + c.variation.removed.size()), maxChanges);
            EXPECT_GT(c.weight, 0.0);
            EXPECT_TRUE(std::is_sorted(c.result.begin(), c.result.end(), libraryEventOrder));
            EXPECT_TRUE(keepsHeldTracks(c.result, current, held));
            // The result may break the rules only if the bar it came from already did. Random bars
            // often do, so demanding an acceptable result outright would be too strict.
            EXPECT_TRUE(isBarAcceptable(c.result) || ! isBarAcceptable(current));
            if (! allowOpenHat)
            {
                for (const auto& e : c.variation.added)
                    EXPECT_NE(e.track, openHatTrack);
            }

            for (const auto& e : current)
            {
                // Only anchors that the current bar holds must survive. Ones it lacks are not
                // asked for, as a variation does not have to add them.
                if (isAnchor(e.track, e.step))
                {
                    EXPECT_TRUE(barHasHit(c.result, e.track, e.step));
                }
            }

            for (const auto& e : c.result)
            {
                EXPECT_TRUE(e.velocity >= 1 && e.velocity <= 127);
                EXPECT_TRUE(e.step >= 0 && e.step < kStepsPerBar);
                EXPECT_EQ(instrumentGroupOfTrack(e.track), group);
                // Closed and open hat are drawn independently in randomBar and can meet on one
                // step, so this asks more than that the change itself adds no such pair.
                if (e.track == hatTrack)
                {
                    EXPECT_FALSE(barHasHit(c.result, openHatTrack, e.step));
                }
            }
        }
    }

    // The checks above sit inside the loop over candidates and would pass unnoticed if there were
    // none. Requiring all four groups here proves that each of them was really tested.
    EXPECT_EQ(groupsWithCandidates, (std::set<int> { 0, 1, 2, 3 })) << "the random bars do meet candidates";
}
} // namespace
} // namespace quillon
