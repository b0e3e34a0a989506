/*
 * Tests how picked records become a phrase and then a beat. layOutPhrase() repeats the records
 * plainly over eight bars, flattenPhrase() turns the bars into one event list per track, and
 * assemblePhrase() yields a beat with variations, crashes and shaped velocities. Several tests
 * build the plain beat through the first two calls and compare the assembled one with it, so a
 * difference shows a variation. The arguments of picking() are drums, hats, toms, cymbals, tension
 * and whether open hats may play, with -1 for a group without a pick.
 */
#include <gtest/gtest.h>

#include <set>

#include "generator/PhraseAssembly.h"
#include "patterns/RandomDraws.h"
#include "GeneratorFixtures.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
using test::barOf;
using test::libraryHit;

using namespace test::phraseRecord;
using test::picking;

std::vector<int> eventSteps(const BeatEventList& events)
{
    std::vector<int> steps;
    for (const auto& e : events)
        steps.push_back(e.step);
    return steps;
}

// Steps stay counted from the start of the phrase, so lists taken from different bars do not
// compare directly.
std::vector<int> stepsInBars(const BeatEventList& events, std::initializer_list<int> bars)
{
    std::vector<int> steps;
    for (const auto& e : events)
        for (auto bar : bars)
            if (e.step / kStepsPerBar == bar)
                steps.push_back(e.step);
    return steps;
}

class PhraseAssembly : public test::PhraseLibraryTest
{
protected:
    // The workspace belongs to the fixture and is shared by all calls within one test; only the
    // random sequence starts anew with each call.
    BeatTracks assemble(const PhraseSettings& settings, unsigned seed)
    {
        BeatTracks out;
        out[kickTrack].push_back({}); // assembly replaces whatever was there
        std::mt19937 rng(seed);
        assemblePhrase(out, workspace, settings, rng);
        return out;
    }
};

TEST_F(PhraseAssembly, LayoutRepeatsOneBarAndAlternatesTheFirstTwoOfLongerRecords)
{
    const auto phrase = layOutPhrase(library, picking(oneBarDrums, fourBarHats, -1, twoBarCymbals));

    const auto& drums = library.patterns[oneBarDrums].bars;
    const auto& hats = library.patterns[fourBarHats].bars;
    const auto& cymbals = library.patterns[twoBarCymbals].bars;
    // A one-bar record serves all eight bars. Longer records alternate: phrase bars 0, 2, 4 and 6
    // take record bar 0, the odd ones record bar 1.
    for (size_t k = 0; k < (size_t) kNumBars; ++k)
    {
        EXPECT_EQ(phrase[drumsGroup][k], drums[0]);
        EXPECT_EQ(phrase[hatsGroup][k], hats[k % 2]) << "bars three and four of a record never come in plainly";
        EXPECT_TRUE(phrase[tomsGroup][k].empty());
        EXPECT_EQ(phrase[cymbalsGroup][k], cymbals[k % 2]);
    }
}

TEST_F(PhraseAssembly, FlatteningPlacesBarsAndMapsRatchets)
{
    // The bars are filled by hand with edge cases: velocity 200 is cut to 127, bar 7 step 15 lands
    // on 7 * 16 + 15 = 127, the last step, and the 14 in the clap's third field comes out as
    // offset 0. One ratchet becomes an unset flag with count 2; two to four set the flag and keep
    // their number.
    Phrase phrase;
    phrase[drumsGroup][0] = barOf({ libraryHit(kickTrack, 0, 200), libraryHit(snareTrack, 4, 90, 3) });
    phrase[drumsGroup][7] = barOf({ libraryHit(kickTrack, 15, 100, 2) });
    phrase[drumsGroup][3] = { { clapTrack, 12, 14, 80, 1 } };
    phrase[hatsGroup][1] = barOf({ libraryHit(hatTrack, 2, 70), libraryHit(openHatTrack, 6, 90, 4) });
    phrase[tomsGroup][2] = barOf({ libraryHit(lowTomTrack, 2) }); // no pick: left out

    struct Case
    {
        bool allowOpenHat;
        std::vector<BeatEventV3> openHats;
    };
    const Case cases[] = { { true, { { 22, 0, 90, true, 4 } } }, { false, {} } };

    for (const auto& c : cases)
    {
        // Index 0 for drums and hats just marks the groups as picked; the hits come from the
        // phrase. The toms have -1, so their hit in bar 2 is lost.
        const auto tracks = flattenPhrase(phrase, picking(0, 0, -1, -1, 0, c.allowOpenHat));

        EXPECT_EQ(tracks[kickTrack], (BeatEventList { { 0, 0, 127, false, 2 }, { 127, 0, 100, true, 2 } }));
        EXPECT_EQ(tracks[snareTrack], (BeatEventList { { 4, 0, 90, true, 3 } }));
        EXPECT_EQ(tracks[clapTrack], (BeatEventList { { 60, 0, 80, false, 2 } }));
        EXPECT_EQ(tracks[hatTrack], (BeatEventList { { 18, 0, 70, false, 2 } }));
        EXPECT_EQ(tracks[openHatTrack], c.openHats);
        EXPECT_TRUE(tracks[lowTomTrack].empty());
    }
}

TEST_F(PhraseAssembly, LowTensionOnlyVariesBarsFourAndEight)
{
    const auto settings = picking(twoBarDrums, twoBarHats, oneBarToms, twoBarCymbals, 0);
    const auto plain = flattenPhrase(layOutPhrase(library, settings), settings);

    for (unsigned seed = 0; seed < 100; ++seed)
    {
        const auto tracks = assemble(settings, seed);
        for (int t = 0; t < kNumTracks; ++t)
        {
            // The crash is skipped because assembly writes its own in place of the library's.
            if (t != crashTrack)
            {
                // Only steps are compared: assembly also shapes velocities, which the plain beat
                // has not had. Bar indices 3 and 7 are left out as the ones that may vary.
                EXPECT_EQ(stepsInBars(tracks[(size_t) t], { 0, 1, 2, 4, 5, 6 }),
                          stepsInBars(plain[(size_t) t], { 0, 1, 2, 4, 5, 6 }))
                    << "seed " << seed << " track " << t;
            }
        }
    }
}

TEST_F(PhraseAssembly, CrashOpensThePhraseAndMayMarkItsMiddle)
{
    struct Case
    {
        const char* name;
        PhraseSettings settings;
        std::set<std::vector<int>> possible;
    };
    const Case cases[] = {
        { "no cymbal pick, no crash", picking(twoBarDrums, twoBarHats, -1, -1, 2), { {} } },
        { "cymbals: the library crash gives way to one on step 0, sometimes one on 64",
          picking(twoBarDrums, twoBarHats, -1, twoBarCymbals, 2),
          { { 0 }, { 0, 64 } } },
        { "at low tension too", picking(oneBarDrums, -1, -1, fourBarCymbals, 0), { { 0 }, { 0, 64 } } },
    };

    for (const auto& c : cases)
    {
        const auto plain = flattenPhrase(layOutPhrase(library, c.settings), c.settings);
        // Comparing whole sets demands both directions: no other list of crashes may turn up, and
        // each listed one has to appear within 200 seeds.
        std::set<std::vector<int>> seen;
        for (unsigned seed = 0; seed < 200; ++seed)
        {
            const auto tracks = assemble(c.settings, seed);
            seen.insert(eventSteps(tracks[crashTrack]));
            for (const auto& e : tracks[crashTrack])
                EXPECT_EQ(e, (BeatEventV3 { e.step, 0, 100, false, 2 })) << c.name;

            // The second crash only marks a bar four that was varied.
            if (eventSteps(tracks[crashTrack]) == std::vector<int> { 0, 64 })
            {
                // Step 64 opens bar index 4, right after the varied bar index 3. One other track
                // with changed steps there is enough.
                bool barFourVaried = false;
                for (int t = 0; t < kNumTracks; ++t)
                    barFourVaried |= t != crashTrack
                                     && stepsInBars(tracks[(size_t) t], { 3 }) != stepsInBars(plain[(size_t) t], { 3 });
                EXPECT_TRUE(barFourVaried) << c.name << " seed " << seed;
            }
        }
        EXPECT_EQ(seen, c.possible) << c.name;
    }
}

TEST_F(PhraseAssembly, ThirdBarOfAFourBarRecordReachesBarThreeOrSevenOnly)
{
    const auto settings = picking(-1, fourBarHats, -1, -1, 2);
    const auto plain = flattenPhrase(layOutPhrase(library, settings), settings);

    // The record's third bar laid into bar index b of the phrase (hats have no anchors to keep).
    const auto thirdBarAt = [this, &settings](int bar) {
        // A phrase holding nothing but this bar gives the steps it would have at that place,
        // already moved by 16 per bar: 32 for bar index 2, 96 for 6.
        Phrase phrase;
        phrase[hatsGroup][(size_t) bar] = library.patterns[fourBarHats].bars[2];
        const auto tracks = flattenPhrase(phrase, settings);
        return std::make_pair(eventSteps(tracks[hatTrack]), eventSteps(tracks[openHatTrack]));
    };
    const auto inBar = [](const BeatTracks& tracks, int bar) {
        return std::make_pair(stepsInBars(tracks[hatTrack], { bar }), stepsInBars(tracks[openHatTrack], { bar }));
    };

    std::set<int> barsReached;
    for (unsigned seed = 0; seed < 300; ++seed)
    {
        const auto tracks = assemble(settings, seed);
        EXPECT_EQ(inBar(tracks, 0), inBar(plain, 0));
        EXPECT_EQ(inBar(tracks, 4), inBar(plain, 4));

        int reached = 0;
        for (int bar : { 2, 6 })
        {
            // The bar is either wholly the record's third or wholly plain; a mixture would fail in
            // the else branch.
            if (inBar(tracks, bar) == thirdBarAt(bar))
            {
                barsReached.insert(bar);
                ++reached;
            }
            else
            {
                EXPECT_EQ(inBar(tracks, bar), inBar(plain, bar)) << "seed " << seed << " bar " << bar;
            }
        }
        // A single beat shows the third bar at most once, while over all seeds both places have to
        // occur.
        EXPECT_LE(reached, 1) << "seed " << seed;
    }

    EXPECT_EQ(barsReached, (std::set<int> { 2, 6 }));
}

TEST_F(PhraseAssembly, OpenHatsOnlyWhenAllowedAndGroupsWithoutPickStayEmpty)
{
    struct Case
    {
        bool allowOpenHat;
        bool expectOpenHats;
    };
    const Case cases[] = { { true, true }, { false, false } };

    for (const auto& c : cases)
        for (unsigned seed = 0; seed < 50; ++seed)
        {
            const auto tracks = assemble(picking(-1, oneBarHats, -1, -1, 2, c.allowOpenHat), seed);
            EXPECT_EQ(! tracks[openHatTrack].empty(), c.expectOpenHats) << "seed " << seed;
            EXPECT_FALSE(tracks[hatTrack].empty());
            // Without a cymbals pick assembly adds no crash of its own either, so the crash
            // belongs in this list of silent tracks.
            for (int t : { kickTrack, rimTrack, snareTrack, clapTrack, lowTomTrack, midTomTrack, highTomTrack,
                           rideTrack, crashTrack, cabasaTrack })
                EXPECT_TRUE(tracks[(size_t) t].empty()) << "track " << t;
        }
}

TEST_F(PhraseAssembly, HatRunsAndSnareRollsAreShaped)
{
    for (unsigned seed = 0; seed < 20; ++seed)
    {
        const auto tracks = assemble(picking(rollingDrums, oneBarHats, -1, -1, 0), seed);

        // Bar 1 is never varied at low tension: its hat run 0..4 (100, 70, 100, 70, 100) alternates
        // from its peak, and the snare roll 26, 27 into 28 (70, 80, 110) swells into the beat.
        BeatEventList hatRun;
        for (const auto& e : tracks[hatTrack])
            if (e.step >= 16 && e.step <= 20)
                hatRun.push_back(e);
        // The weaker hits go from 70 to 66 while the peaks stay at 100. Comparing the whole list
        // also shows that the run neither gains nor loses a hit.
        EXPECT_EQ(hatRun, (BeatEventList { { 16, 0, 100, false, 2 },
                                           { 17, 0, 66, false, 2 },
                                           { 18, 0, 100, false, 2 },
                                           { 19, 0, 66, false, 2 },
                                           { 20, 0, 100, false, 2 } }));

        BeatEventList roll;
        for (const auto& e : tracks[snareTrack])
            if (e.step >= 26 && e.step <= 28)
                roll.push_back(e);
        // The hit on the beat keeps its 110, and the roll climbs to it in nearly equal steps of 19
        // and 18.
        EXPECT_EQ(roll, (BeatEventList { { 26, 0, 73, false, 2 }, { 27, 0, 92, false, 2 }, { 28, 0, 110, false, 2 } }));
    }
}

TEST_F(PhraseAssembly, OwnDrawsComeInOrderWhenNoGroupIsPicked)
{
    for (int tension = 0; tension <= 2; ++tension)
        for (unsigned seed = 0; seed < 100; ++seed)
        {
            const auto tracks = assemble(picking(-1, -1, -1, -1, tension), seed);
            for (const auto& events : tracks)
                EXPECT_TRUE(events.empty());

            // assemble() keeps its generator to itself, so the call is repeated here with one that
            // can be read afterwards.
            std::mt19937 rng(seed);
            BeatTracks out;
            assemblePhrase(out, workspace, picking(-1, -1, -1, -1, tension), rng);

            // The draws the assembly makes itself; no group means no variation draws at all.
            std::mt19937 reference(seed);
            // Stays 0 when the first draw fails, otherwise becomes 1 to 3, and decides how many
            // draws end the sequence: none for 1, two for 2, one for 0 and 3. Tension 1 takes one
            // more before those.
            int extra = 0;
            if (drawChance(reference, kPhraseVariationChance[(size_t) tension]))
                extra = drawInt(reference, 0, 2) + 1;
            if (tension == 1)
                drawUnit(reference);
            if (extra != 1)
            {
                drawUnit(reference);
                if (extra == 2)
                    drawUnit(reference);
            }

            // Barring chance, the next numbers agree only if both generators have advanced equally
            // far. An added or dropped draw shifts everything after it and so changes the beats
            // that known seeds give.
            EXPECT_EQ(rng(), reference()) << "tension " << tension << " seed " << seed;
        }
}

TEST_F(PhraseAssembly, AnySeedGivesSortedInRangeListsAndTheSameSeedTheSameBeat)
{
    const int drums[] = { -1, twoBarDrums, fourBarDrums, oneBarDrums, rollingDrums };
    const int hats[] = { -1, twoBarHats, oneBarHats, fourBarHats };
    const int cymbals[] = { -1, twoBarCymbals, oneBarCymbals, fourBarCymbals };

    for (unsigned seed = 0; seed < 600; ++seed)
    {
        std::mt19937 chooser(seed);
        // Tension runs from -1 to 3, one beyond each end of the 0 to 2 that the other tests use,
        // so values outside that range have to be coped with. The toms are -1 half the time,
        // otherwise one of eight records in a row from oneBarToms.
        auto settings = picking(drums[drawIndex(chooser, 5)], hats[drawIndex(chooser, 4)],
                                drawChance(chooser, 0.5) ? -1 : oneBarToms + (int) drawIndex(chooser, 8),
                                cymbals[drawIndex(chooser, 4)], drawInt(chooser, -1, 3), drawChance(chooser, 0.5));

        const auto tracks = assemble(settings, seed);
        for (int t = 0; t < kNumTracks; ++t)
        {
            const auto& events = tracks[(size_t) t];
            EXPECT_TRUE(std::is_sorted(events.begin(), events.end(),
                                       [](const BeatEventV3& a, const BeatEventV3& b) { return a.step < b.step; }));
            for (const auto& e : events)
            {
                EXPECT_TRUE(e.step >= 0 && e.step < kNumSteps) << e.step;
                EXPECT_TRUE(e.velocity >= 1 && e.velocity <= 127) << e.velocity;
                EXPECT_EQ(e.offset, 0);
                EXPECT_TRUE(e.ratchetCount >= 2 && e.ratchetCount <= 4);
            }
        }

        // The second run uses the same workspace as the first, so the beat must not depend on
        // anything an earlier call left there.
        EXPECT_EQ(assemble(settings, seed), tracks) << "seed " << seed;
    }
}

TEST_F(PhraseAssembly, SeedsMakeDifferentPhrasesOfTheSamePicks)
{
    const auto settings = picking(fourBarDrums, fourBarHats, oneBarToms, fourBarCymbals, 2);
    const auto first = assemble(settings, 0);

    int differing = 0;
    for (unsigned seed = 1; seed < 40; ++seed)
        differing += assemble(settings, seed) != first ? 1 : 0;

    // Different seeds may give the same beat, so the test asks for a share: more than 10 of 39.
    EXPECT_GT(differing, 10);
}
} // namespace
} // namespace quillon
