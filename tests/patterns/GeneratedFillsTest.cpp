/*
 * Tests how fills are generated as parameter locks: how many bars get one, which bars, which kinds
 * a group is offered and which values land on the hits. Tables cover the small functions. The
 * later tests set up LockGenInputs, call context(), run applyFill or addFills on the result and
 * read the locks from in.out, often by counting differences from in.current. Some also compare the
 * context's random engine with a reference, because the number of draws is part of what is
 * expected.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "patterns/Shuffles.h"
#include "model/GeneratorVocabulary.h"
#include "patterns/GeneratedFills.h"
#include "patterns/LockGenFixtures.h"

namespace quillon
{
using test::LockGenInputs;

namespace
{
using namespace locks;

// As ints, the kinds show up as numbers when a comparison fails. Their order is kept and compared
// too.
std::vector<int> kindsAsInts(const std::vector<FillKind>& kinds)
{
    std::vector<int> ints;
    for (const auto k : kinds)
        ints.push_back((int) k);
    return ints;
}

} // namespace

TEST(GeneratedFills, FillTemplatesAreTheOneBarFactoryFills)
{
    struct Case
    {
        FillKind kind;
        const char* name;
    };
    // A null name marks a kind that has no factory motion; isTemplateFill must be false for it and
    // the lookup must give null.
    const Case cases[] {
        { FillKind::TapeStopTemplate, "Tape stop" },
        { FillKind::StutterOutTemplate, "Stutter out" },
        { FillKind::FallTemplate, "Fall" },
        { FillKind::PitchRise, nullptr },
        { FillKind::PitchFall, nullptr },
        { FillKind::FilterOpen, nullptr },
        { FillKind::FilterClose, nullptr },
        { FillKind::SendRise, nullptr },
    };

    for (const auto& c : cases)
    {
        const auto* motion = findFillTemplate(c.kind);
        EXPECT_EQ(isTemplateFill(c.kind), c.name != nullptr);
        if (c.name == nullptr)
        {
            EXPECT_EQ(motion, nullptr);
            continue;
        }
        ASSERT_NE(motion, nullptr) << c.name;
        EXPECT_EQ(motion->name, c.name);
        EXPECT_EQ(motion->group, "Fills");
        // The factory list has these names with 2, 4 and 8 bars as well, so a lookup by name alone
        // could find the wrong length.
        EXPECT_EQ(motion->bars, 1);
    }
}

TEST(GeneratedFills, FillBarCountGrowsWithDensityWithOneAtHighTension)
{
    struct Case
    {
        int d, t, bars, fills;
    };
    // The first column sets the count, 0, 1 or 2. A 2 in the second column lifts a count of 0 to 1
    // but adds nothing to a higher one. The number of bars is the limit: a count of 2 in a single
    // bar becomes 1.
    const Case cases[] {
        { 0, 0, 8, 0 }, { 0, 1, 8, 0 }, { 0, 2, 8, 1 }, { 1, 0, 8, 1 }, { 1, 2, 8, 1 },
        { 2, 0, 8, 2 }, { 2, 2, 8, 2 }, { 2, 2, 1, 1 }, { 2, 0, 1, 1 }, { 0, 2, 1, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillBarCount(c.d, c.t, c.bars), c.fills) << c.d << " " << c.t << " " << c.bars;
}

TEST(GeneratedFills, FillBarsAreTheMostImportantBarsEndingOnTheLast)
{
    struct Case
    {
        float density;
        float tension;
        int length;
        std::vector<int> bars;
    };
    // Bars are numbered from 1 and have 16 steps, so 128 steps are bars 1 to 8. Full density picks
    // 4 and 8, half density just 8, the last bar.
    const Case cases[] {
        { 1.0f, 0.0f, 128, { 4, 8 } }, { 0.5f, 0.0f, 128, { 8 } }, { 0.0f, 1.0f, 64, { 4 } },
        { 1.0f, 1.0f, 16, { 1 } },     { 0.0f, 0.5f, 128, {} },
    };

    for (const auto& c : cases)
    {
        LockGenInputs in;
        in.seed = 7;
        in.density = c.density;
        in.tension = c.tension;
        in.length = c.length;
        auto context = in.context();
        EXPECT_EQ(pickFillBars(*context), c.bars);

        // The ranking is drawn whatever the count.
        std::mt19937 reference(7);
        shuffledSequence(context->bars, reference);
        // Equal next outputs mean that both engines have made the same draws. The last case picks
        // no bar and must still use them up, so that the count does not shift later random
        // choices.
        EXPECT_EQ(context->gen(), reference());
    }
}

TEST(GeneratedFills, RampValuesFollowTheKindAndIntensity)
{
    struct Case
    {
        FillKind kind;
        float base, intensity, ramp, value;
    };
    // Pitch moves from the base and lands on whole semitones: a full fall of 7 takes 2 to -5, and
    // half of it, 3.5, becomes 4. Results stop at the limits of the lane: a rise from 10 ends at
    // 12, a fall from -9 at -12 and a send rise from 0.9 at 1.
    const Case cases[] {
        { FillKind::PitchRise, 0.0f, 0.5f, 1.0f, 6.0f },
        { FillKind::PitchRise, 0.0f, 1.0f, 1.0f, 7.0f },
        { FillKind::PitchRise, 0.0f, 1.0f, 0.5f, 4.0f }, // 3.5 away from zero
        { FillKind::PitchRise, 10.0f, 1.0f, 1.0f, 12.0f },
        { FillKind::PitchFall, 0.0f, 0.5f, 1.0f, -4.0f }, // 3.5 snapped to 4
        { FillKind::PitchFall, 2.0f, 1.0f, 1.0f, -5.0f },
        { FillKind::PitchFall, -9.0f, 1.0f, 1.0f, -12.0f },
        { FillKind::FilterOpen, 0.3f, 1.0f, 0.5f, 0.375f },
        { FillKind::FilterClose, 0.3f, 0.75f, 1.0f, -0.6f },
        { FillKind::SendRise, 0.0f, 0.5f, 1.0f, 0.55f },
        { FillKind::SendRise, 0.6f, 0.5f, 1.0f, 0.85f },
        { FillKind::SendRise, 0.9f, 1.0f, 1.0f, 1.0f },
        { FillKind::SendRise, 0.2f, 1.0f, 0.5f, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(fillValue(c.kind, c.base, c.intensity, c.ramp), c.value)
            << (int) c.kind << " b " << c.base << " I " << c.intensity << " r " << c.ramp;
}

TEST(GeneratedFills, OfferedKindsFollowFlavourAndLanes)
{
    using K = FillKind;
    struct Case
    {
        const char* name;
        int flavour;
        int group;
        int track;
        std::vector<int> shown;
        std::vector<int> heldParams;
        std::vector<FillKind> kinds;
    };
    // The lanes decide the ramps: pitch offers rise and fall, filter offers open and close, and
    // Send 2 or 3 offers the send rise. A held lane offers nothing. Flavour 2 offers templates in
    // place of ramps when their lanes are shown. Without volume it falls back to the ramps, as the
    // two cases without a volume lane show.
    const std::vector<Case> cases {
        { "all ramps",
          -1,
          2,
          snareTrack,
          { kLockPitch, kLockFilter, kLockSend3 },
          {},
          { K::PitchRise, K::PitchFall, K::FilterOpen, K::FilterClose, K::SendRise } },
        { "send only", 0, 2, snareTrack, { kLockSend2 }, {}, { K::SendRise } },
        { "Send 1 is no fill send", 1, 2, snareTrack, { kLockSend1 }, {}, {} },
        { "held pitch",
          -1,
          5,
          lowTomTrack,
          { kLockPitch, kLockFilter },
          { kLockPitch },
          { K::FilterOpen, K::FilterClose } },
        { "flavour 2 snare",
          2,
          2,
          snareTrack,
          { kLockPitch, kLockVolume, kLockFilter },
          {},
          { K::TapeStopTemplate, K::FallTemplate } },
        { "flavour 2 hats", 2, 4, openHatTrack, { kLockPitch, kLockVolume }, {}, { K::StutterOutTemplate } },
        { "flavour 2 without template lanes",
          2,
          2,
          snareTrack,
          { kLockPitch, kLockFilter },
          {},
          { K::PitchRise, K::PitchFall, K::FilterOpen, K::FilterClose } },
        { "flavour 2 hats without volume", 2, 4, hatTrack, { kLockPitch }, {}, { K::PitchRise, K::PitchFall } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LockGenInputs in;
        for (const int p : c.shown)
            in.show(c.track, { p });
        for (const int p : c.heldParams)
            in.held[(size_t) p] = true;
        auto context = in.context();
        // The flavour is set by hand after the context is built, so the kinds depend on the table
        // row alone.
        context->flavour = c.flavour;
        EXPECT_EQ(kindsAsInts(context->fillKinds(c.group)), kindsAsInts(c.kinds));
    }
}

TEST(GeneratedFills, RampsRunOverTheBarsLastHitsToFullStrength)
{
    struct Case
    {
        const char* name;
        std::vector<int> barSteps; // within the bar at 16
        std::map<int, float> semitones;
    };
    // Strength grows with the count of hits, not with their distance. For hits at 8, 10 and 14 it
    // is 0, 1/2 and 1, so 10 gets 3.5 rounded to 4 and 14 gets the full 7. The first hit stays at
    // the base and needs no lock, unless it is the only one, in which case it takes the full
    // value. Keys are steps of the pattern: 13 within the bar is 29.
    const std::vector<Case> cases {
        { "two hits in the second half", { 9, 13 }, { { 29, 7.0f } } },
        { "one hit in the whole bar", { 2 }, { { 18, 7.0f } } },
        { "three late hits", { 8, 10, 14 }, { { 26, 4.0f }, { 30, 7.0f } } },
        { "one late hit reaches back to the second beat", { 1, 5, 6, 12 }, { { 22, 4.0f }, { 28, 7.0f } } },
        { "two early hits", { 0, 2 }, { { 18, 7.0f } } },
        { "no hit in the bar", {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LockGenInputs in;
        for (const int s : c.barSteps)
            in.hits[snareTrack].push_back(16 + s);
        in.hits[snareTrack].push_back(40); // next bar: untouched
        in.show(snareTrack, { kLockPitch });
        auto context = in.context();

        context->applyFill(2, FillKind::PitchRise, -1, 16, 1.0f);
        EXPECT_TRUE(test::hasLocksAt(in.out, snareTrack, kLockPitch, c.semitones));
    }
}

TEST(GeneratedFills, SendRiseNeedsASendAndRampsIt)
{
    LockGenInputs in;
    in.play(rideTrack, 0, 4);
    in.show(rideTrack, { kLockSend3 });
    in.base[rideTrack][kLockSend3] = 0.2f;
    auto context = in.context();

    // A send lane of -1 means there is nothing to ramp, so no lock may be written even though Send
    // 3 is shown.
    context->applyFill(8, FillKind::SendRise, -1, 0, 1.0f);
    EXPECT_EQ(in.out.differences(in.current), 0);

    // Late hits 8 and 12: 12 gets the full rise from 0.2 to 0.8.
    context->applyFill(8, FillKind::SendRise, kLockSend3, 0, 1.0f);
    EXPECT_TRUE(test::hasLocksAt(in.out, rideTrack, kLockSend3, { { 12, 0.8f } }));
}

TEST(GeneratedFills, TemplateFillOnTheHatsWritesAtEachTracksOwnHits)
{
    LockGenInputs in;
    // The two hats take turns in the third bar, one on the even steps and the other on the odd
    // ones, so each lock can be traced to the track whose hit it belongs to.
    in.play(hatTrack, 32, 2, 48);
    in.play(openHatTrack, 33, 2, 48);
    in.play(hatTrack, 0, 2, 32); // other bars stay as they are
    // Only hatTrack is passed here, while the checks below expect locks on openHatTrack as well.
    in.show(hatTrack, { kLockVolume });
    auto context = in.context();

    context->applyFill(4, FillKind::StutterOutTemplate, -1, 32, 0.75f);

    // The expected locks come from the same template scaled by the same 0.75, read at the step
    // within the bar. The test thus checks where values are written and does not repeat the
    // numbers of the template.
    const auto scaled = LockGenContext::scaleTemplate(*findFillTemplate(FillKind::StutterOutTemplate), 0.75f);
    const auto& curve = scaled.curves[0];
    int locked = 0;
    for (int s = 0; s < kNumSteps; ++s)
    {
        const bool inBar = s >= 32 && s < 48;
        const uint8_t hat = inBar && s % 2 == 0 ? curve.lockValueAt(s - 32, 0.0f) : 0;
        const uint8_t openHat = inBar && s % 2 == 1 ? curve.lockValueAt(s - 32, 0.0f) : 0;
        EXPECT_EQ(in.out.at(hatTrack, kLockVolume, s), hat) << s;
        EXPECT_EQ(in.out.at(openHatTrack, kLockVolume, s), openHat) << s;
        locked += (hat != 0) + (openHat != 0);
    }
    // If the curve gave no locks at all, the loop would compare zeros with zeros and pass.
    EXPECT_GT(locked, 0);
    // Silence stays silence after scaling.
    EXPECT_EQ(in.out.at(openHatTrack, kLockVolume, 32 + 9), 1);
}

TEST(GeneratedFills, NoFillsAtLowDensityBelowHighTension)
{
    for (const float tension : { 0.0f, 0.5f })
    {
        LockGenInputs in;
        in.seed = 5;
        in.tension = tension;
        in.play(snareTrack, 4, 8);
        in.play(kickTrack, 0, 4);
        in.showEverywhere({ kLockPitch, kLockFilter, kLockSend3 });
        auto context = in.context();

        addFills(*context);

        EXPECT_EQ(in.out.differences(in.current), 0);
        std::mt19937 reference(5);
        // The 8 bars are still shuffled once when no fill follows, and nothing more may be drawn
        // after that.
        shuffledSequence(8, reference);
        EXPECT_EQ(context->gen(), reference());
    }
}

TEST(GeneratedFills, AFillThatStaysWithoutVariationRepeatsInTheNextFillBar)
{
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        LockGenInputs in;
        in.seed = seed;
        in.density = 1.0f; // fills in bars 4 and 8
        // Together with the next line this gives each bar hits at 4, 12 and 14. The last two lie
        // in the second half, so the ramp starts at 12 without a lock and locks 14 alone.
        in.play(snareTrack, 4, 8);
        in.play(snareTrack, 14, 16);
        in.show(snareTrack, { kLockPitch, kLockFilter });
        auto context = in.context();

        addFills(*context);

        // Two bars without locks would be equal as well, so at least one lock has to be seen.
        bool any = false;
        for (int s = 0; s < 16; ++s)
            for (const int p : { (int) kLockPitch, (int) kLockFilter })
            {
                // Bars 4 and 8 begin at steps 48 and 112, which is 3 * 16 and 7 * 16.
                EXPECT_EQ(in.out.at(snareTrack, p, 48 + s), in.out.at(snareTrack, p, 112 + s)) << s;
                any = any || in.out.at(snareTrack, p, 112 + s) != 0;
            }
        EXPECT_TRUE(any);
        EXPECT_EQ(in.out.differences(in.current), 2); // one ramp end per fill bar
    }
}

TEST(GeneratedFills, KickFillAtHighTensionOnlyInTheLastBar)
{
    std::set<float> seen;
    int withFill = 0;
    for (const float tension : test::kLevels)
        for (uint32_t seed = 1; seed <= 60; ++seed)
        {
            SCOPED_TRACE(testing::Message() << "tension " << tension << " seed " << seed);
            LockGenInputs in;
            in.seed = seed;
            in.tension = tension;
            in.play(kickTrack, 0, 4);
            in.show(kickTrack, { kLockPitch, kLockFilter, kLockSend3 });
            // With a base of -1, the two possible moves end at 5 and -5. The final check on seen
            // therefore shows that the base is counted in and that both directions occur.
            in.base[kickTrack][kLockPitch] = -1.0f;
            auto context = in.context();

            addFills(*context);

            const auto locked = test::lockedSteps(in.out, kickTrack, kLockPitch);
            if (tension < 1.0f)
            {
                EXPECT_TRUE(locked.empty());
                continue;
            }
            if (locked.empty())
                continue;
            ++withFill;
            // Late hits 120 and 124: the last one gets +6 or -4 semitones over the base.
            ASSERT_EQ(locked.size(), 1u);
            EXPECT_EQ(locked.begin()->first, 124);
            seen.insert(locked.begin()->second);
            // Filter and Send 3 are shown too, but the kick fill must touch nothing except the one
            // pitch lock.
            EXPECT_EQ(in.out.differences(in.current), 1);
        }
    EXPECT_EQ(seen, (std::set<float> { -5.0f, 5.0f }));
    // Whether the fill comes is a random choice, so the limits are loose: it must be neither rare
    // nor nearly certain among the seeds at full tension.
    EXPECT_GT(withFill, 5);
    EXPECT_LT(withFill, 45);
}

TEST(GeneratedFills, NoKickFillWhenKickPitchIsHeldOrHidden)
{
    // As the kick fill is left to chance, one seed without it would prove little. Thirty seeds are
    // tried for each way of losing the pitch lane.
    for (const bool hold : { true, false })
        for (uint32_t seed = 1; seed <= 30; ++seed)
        {
            LockGenInputs in;
            in.seed = seed;
            in.tension = 1.0f;
            in.play(kickTrack, 0, 4);
            if (hold)
            {
                in.show(kickTrack, { kLockPitch });
                in.held[kLockPitch] = true;
            }
            // The filter lane is free in both variants, so the test also shows that the kick fill
            // does not move to another lane when pitch is unavailable.
            in.show(kickTrack, { kLockFilter });
            auto context = in.context();
            addFills(*context);
            EXPECT_EQ(in.out.differences(in.current), 0) << seed;
        }
}
} // namespace quillon
