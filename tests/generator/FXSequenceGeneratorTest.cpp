/*
 * Checks the sequence generator by its rules, since its exact output depends on the seed. An FXRun
 * bundles the arguments of one call, generateGestures makes the call, and keepsTheRules judges the
 * returned gestures against limits derived from the density and tension levels. The broad test
 * sweeps levels, windows, held rows, effects and seeds through that check, while the others pin
 * down narrower promises: refused windows, repeatability, the cover limit, held rows, the sparse
 * result at Low levels and the matching of bars. Several tests also require that interesting
 * results really occur, so that no rule passes merely for want of gestures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FXGesturePrinter.h"
#include "generator/FXSequenceGenerator.h"
#include "model/FXEffectTable.h"

namespace quillon
{
namespace
{
using RowEffects = std::array<int, kNumFXRows>;
using HeldRows = std::array<bool, kNumFXRows>;

constexpr RowEffects kDefaultGeneratorEffects { kFXRepeat, kFXPitch, kFXBitrot, kFXTapeStop };

// Arguments of one generator call. The defaults describe the whole 128-step pad with nothing held;
// tests change the window, effects or rows after runWith and before generateGestures.
struct FXRun
{
    int start = 0;
    int length = 128;
    int seed = 0;
    RowEffects effects = kDefaultGeneratorEffects;
    HeldRows held {};
    float density = 0.0f;
    float tension = 0.0f;
    // Existing steps of the pad. They matter to the generator just on rows marked as held.
    BeatFXRows rows {};
    bool drumAndBass = false;
};

FXRun runWith(int seed, float density, float tension, bool drumAndBass, const HeldRows& held = {})
{
    FXRun r;
    r.seed = seed;
    r.density = density;
    r.tension = tension;
    r.drumAndBass = drumAndBass;
    r.held = held;
    return r;
}

std::vector<FXGesture> generateGestures(const FXRun& r)
{
    std::vector<FXGesture> out;
    generateFXSequence(out, r.start, r.length, r.seed, r.effects, r.held, r.density, r.tension, r.rows, r.drumAndBass);
    return out;
}

int levelOf(float value) { return std::clamp((int) std::lround(2.0f * value), 0, 2); }

// A step counts as held when a held row has a non-zero value there. Values on rows that are not
// held are ignored.
bool isHeldStep(const FXRun& r, int step)
{
    for (int row = 0; row < kNumFXRows; ++row)
        if (r.held[(size_t) row] && r.rows[(size_t) row][(size_t) step] != 0)
            return true;
    return false;
}

// Everything a run must keep, whatever it drew.
::testing::AssertionResult keepsTheRules(const FXRun& r, const std::vector<FXGesture>& gestures)
{
    const int D = levelOf(r.density);
    const int T = levelOf(r.tension);
    // Two gestures may share a step at High density with any tension, or at Mid density with High
    // tension. In the other settings one gesture per step is the limit.
    const bool stacking = (D == 2 && T >= 1) || (D == 2 && T == 0) || (D == 1 && T == 2);
    // The share of the window that may carry effects, in quarters: three when both levels are
    // High, otherwise two.
    const int coverQuarters = D == 2 && T == 2 ? 3 : 2;
    // Gestures may use whole bars only, so a window of 40 steps from 0 would end at 32, and
    // nothing may pass the end of the pad at 128.
    const int windowEnd = std::min(r.start + 16 * (r.length / 16), 128);

    std::array<int, kNumSteps> perStep {};
    int longOnes = 0;

    for (const auto& g : gestures)
    {
        // This check has to come first: the code below indexes held, effects and perStep with the
        // gesture's row and steps, which is valid only once they are known to be in range.
        if (g.row < 0 || g.row >= kNumFXRows || g.length < 1 || g.start < r.start || g.start + g.length > windowEnd)
            return ::testing::AssertionFailure() << g << " lies outside the window or rows";
        // Tension widens the choice of presets: 1 to 2 at Low, 1 to 3 at Mid and 1 to 4 at High.
        if (g.preset < 1 || g.preset > T + 2)
            return ::testing::AssertionFailure() << g << " has a preset outside 1.." << T + 2;
        if (r.held[(size_t) g.row])
            return ::testing::AssertionFailure() << g << " is on a held row";

        const int effect = r.effects[(size_t) g.row];
        // Bar lines are counted from the start of the window, not from the start of the pad.
        const bool startsOnBar = (g.start - r.start) % 16 == 0;
        const bool endsOnBar = (g.start + g.length - r.start) % 16 == 0;
        if (effect == kFXTapeStop && (g.length < 2 || g.length > 8 || ! (startsOnBar || endsOnBar)))
            return ::testing::AssertionFailure()
                   << g << " is a tape stop that is not a bar-line gesture of 2 to 8 steps";
        if (effect == kFXTapeStop && r.drumAndBass && T == 1)
            return ::testing::AssertionFailure() << g << " is a tape stop among stutters";
        if (effect == kFXFilter && g.length < 4)
            return ::testing::AssertionFailure() << g << " is a filter shorter than 4 steps";
        // At Low tension a gesture must either end on a bar line or start four steps into a bar.
        if (T == 0 && ! endsOnBar && (g.start - r.start) % 16 != 4)
            return ::testing::AssertionFailure() << g << " is neither a bar-end fill nor a second-beat accent";

        // Gestures of a bar or longer are counted over the whole run, because at most one is
        // allowed whatever rows they are on.
        if (g.length >= 16)
            ++longOnes;
        for (int s = g.start; s < g.start + g.length; ++s)
        {
            if (isHeldStep(r, s))
                return ::testing::AssertionFailure() << g << " plays over a held step " << s;
            ++perStep[(size_t) s];
        }
    }

    if (longOnes > 1)
        return ::testing::AssertionFailure() << longOnes << " gestures of 16 steps or more";

    for (int s = 0; s < kNumSteps; ++s)
        if (perStep[(size_t) s] > (stacking ? 2 : 1))
            return ::testing::AssertionFailure() << perStep[(size_t) s] << " gestures on step " << s;

    for (size_t a = 0; a < gestures.size(); ++a)
        for (size_t b = a + 1; b < gestures.size(); ++b)
        {
            const auto& x = gestures[a];
            const auto& y = gestures[b];
            // Two gestures on one row need at least one free step between them. If x covers 4 to
            // 7, its end is 8: a y starting at 8 touches and fails, one starting at 9 passes.
            if (x.row == y.row && ! (x.start + x.length < y.start || y.start + y.length < x.start))
                return ::testing::AssertionFailure() << x << " and " << y << " touch on one row";
        }

    // The cover limit is judged only if something was placed, since held steps alone may already
    // exceed it and the generator cannot remove them.
    if (! gestures.empty())
    {
        int carrying = 0;
        // Each step counts once, even when gestures are stacked on it, and held steps count as
        // well.
        for (int s = r.start; s < std::min(r.start + r.length, kNumSteps); ++s)
            if (perStep[(size_t) s] > 0 || isHeldStep(r, s))
                ++carrying;
        // Multiplying by four avoids division. With 128 steps and two quarters, 64 steps give 256
        // against 256 and pass, while 65 give 260 and fail.
        if (carrying * 4 > coverQuarters * r.length)
            return ::testing::AssertionFailure() << carrying << " of " << r.length << " steps carry effects";
    }

    return ::testing::AssertionSuccess();
}

// Paints gestures into the form the pad stores, with the preset as the step value and 0 where
// nothing plays. Steps must already be in range, as there is no check here.
BeatFXRows renderRows(const std::vector<FXGesture>& gestures)
{
    BeatFXRows rows {};
    for (const auto& g : gestures)
        for (int s = g.start; s < g.start + g.length; ++s)
            rows[(size_t) g.row][(size_t) s] = (uint8_t) g.preset;
    return rows;
}

TEST(FXSequenceGenerator, ShortWindowsAndNegativeStartsGiveNothing)
{
    struct Case
    {
        int start, length;
    };
    // Anything shorter than one bar gives nothing, 15 steps included. A negative start is refused
    // outright, even for -16 + 32, which would still cover bar 0 of the pad.
    const Case cases[] = { { 0, 15 }, { 0, 0 }, { 0, -16 }, { 32, 1 }, { -1, 128 }, { -16, 32 } };

    for (const auto& c : cases)
    {
        for (const float level : { 0.0f, 0.5f, 1.0f })
        {
            // The output starts with a leftover gesture, so an early return that forgot to clear
            // the vector would be noticed.
            std::vector<FXGesture> out { { 1, 2, 3, 1 } }; // cleared first
            generateFXSequence(out, c.start, c.length, 5, kDefaultGeneratorEffects, {}, level, level, BeatFXRows {},
                               false);
            EXPECT_TRUE(out.empty()) << c.start << "+" << c.length;
        }
    }
}

TEST(FXSequenceGenerator, EveryRunKeepsTheRules)
{
    struct Window
    {
        int start, length;
    };
    // Windows that start away from 0 catch bar positions or limits taken from the pad instead of
    // the window, and the one-bar windows leave the least room.
    const Window windows[] = { { 0, 128 }, { 0, 64 }, { 64, 64 }, { 32, 32 }, { 96, 32 }, { 0, 16 }, { 112, 16 } };

    struct HeldCase
    {
        HeldRows held;
        bool sparse; // every seventh step, else one block in and one out of the window
    };
    const HeldCase heldCases[] = { { { false, false, false, false }, false },
                                   { { true, false, false, false }, true },
                                   { { false, false, true, false }, false } };

    // The second set puts tape stops and filters on all rows, so nearly any placement there has to
    // meet a length rule.
    const RowEffects effectCases[] = { kDefaultGeneratorEffects,
                                       { kFXTapeStop, kFXFilter, kFXTapeStop, kFXFilter },
                                       { kFXFilter, kFXChopper, kFXRingMod, kFXTapeStop } };

    // These record, over the whole sweep, whether the situations behind the stricter rules came up
    // at all.
    bool sawLong = false, sawStacked = false, sawHeldNeighbour = false;

    for (const float density : { 0.0f, 0.5f, 1.0f })
        for (const float tension : { 0.0f, 0.5f, 1.0f })
            for (const bool dnb : { false, true })
                for (const auto& w : windows)
                {
                    int runsWithGestures = 0;
                    for (const auto& h : heldCases)
                        for (const auto& effects : effectCases)
                            for (int seed = -3; seed < 22; ++seed)
                            {
                                // Multiplying spreads the 25 seeds from -23757 to 166299, so
                                // negative seeds and zero are covered too.
                                auto r = runWith(seed * 7919, density, tension, dnb, h.held);
                                r.start = w.start;
                                r.length = w.length;
                                r.effects = effects;
                                for (int row = 0; row < kNumFXRows; ++row)
                                {
                                    for (int s = 0; s < kNumSteps; ++s)
                                    {
                                        // Sparse rows hold steps 3, 10, 17 and so on. The other
                                        // pattern holds four steps from the window's fifth step
                                        // plus a single one 64 steps on, wrapped round the pad:
                                        // window 32 + 32 gives 36 to 39 and 96.
                                        const bool set = h.sparse ? s % 7 == 3
                                                                  : (s >= w.start + 4 && s < w.start + 8)
                                                                        || s == (w.start + 64) % 128;
                                        if (r.held[(size_t) row] && set)
                                            r.rows[(size_t) row][(size_t) s] = (uint8_t) (1 + s % 4);
                                    }
                                }

                                const auto gestures = generateGestures(r);
                                SCOPED_TRACE(::testing::Message()
                                             << "density " << density << " tension " << tension << (dnb ? " D'n'B" : "")
                                             << " window " << w.start << "+" << w.length << " seed " << r.seed);
                                ASSERT_TRUE(keepsTheRules(r, gestures));

                                // Runs with held rows or other effects are left out, because there
                                // an empty result can be legitimate.
                                if (! gestures.empty() && ! h.held[0] && ! h.held[2]
                                    && effects == kDefaultGeneratorEffects)
                                    ++runsWithGestures;

                                std::array<int, kNumSteps> perStep {};
                                for (const auto& g : gestures)
                                {
                                    sawLong = sawLong || g.length >= 16;
                                    // A count that reaches 2 marks a stacked step. Once sawStacked
                                    // is true the increment is skipped, which does no harm because
                                    // perStep serves nothing else here.
                                    for (int s = g.start; s < g.start + g.length; ++s)
                                        sawStacked = sawStacked || ++perStep[(size_t) s] == 2;
                                    if (h.sparse)
                                        for (int s = g.start; s < g.start + g.length; ++s)
                                            sawHeldNeighbour = sawHeldNeighbour || (s % 7 == 2 || s % 7 == 4);
                                }
                            }

                    // Without held rows, some seeds place something in every setting.
                    EXPECT_GT(runsWithGestures, 0) << "density " << density << " tension " << tension
                                                   << (dnb ? " D'n'B" : "") << " window " << w.start << "+" << w.length;
                }

    // The rules above were put to the test: long and stacked gestures and gestures hard by held steps occur.
    EXPECT_TRUE(sawLong);
    EXPECT_TRUE(sawStacked);
    EXPECT_TRUE(sawHeldNeighbour);
}

TEST(FXSequenceGenerator, TheSameSeedGivesTheSameRows)
{
    for (const float level : { 0.0f, 0.5f, 1.0f })
        for (const bool dnb : { false, true })
        {
            std::set<std::vector<int>> distinct;
            for (int seed = 0; seed < 20; ++seed)
            {
                // Row 1 is held with a single step set at 10, so repeatability is tested with held
                // input present.
                auto r = runWith(seed, level, level, dnb, { false, true, false, false });
                r.rows[1][10] = 2;

                const auto first = generateGestures(r);
                const auto second = generateGestures(r);
                EXPECT_EQ(first, second);
                EXPECT_EQ(renderRows(first), renderRows(second));

                // Rows that are not held are not read.
                r.rows[0].fill(3);
                // Rows 0 and 2 are not held, so filling them completely must leave the gestures
                // exactly as they were.
                r.rows[2].fill(1);
                EXPECT_EQ(generateGestures(r), first);

                std::vector<int> flat;
                for (const auto& g : first)
                    flat.insert(flat.end(), { g.row, g.start, g.length, g.preset });
                // Each result becomes a flat list of numbers that a set can order. An empty result
                // counts as one distinct entry, so more than five different ones prove that the
                // seed matters.
                distinct.insert(flat);
            }
            EXPECT_GT(distinct.size(), 5u) << "level " << level << (dnb ? " D'n'B" : "");
        }
}

TEST(FXSequenceGenerator, HeldStepsCountTowardsTheCoverLimit)
{
    // A held row playing the first half of the window leaves nothing to place unless both levels
    // are High, which allows a quarter more.
    for (const float density : { 0.0f, 0.5f, 1.0f })
        for (const float tension : { 0.0f, 0.5f, 1.0f })
            for (const bool dnb : { false, true })
            {
                // Exact comparison is sound here, since both values come straight from the
                // literals in the loops.
                const bool bothHigh = density == 1.0f && tension == 1.0f;
                int placedSteps = 0;
                for (int seed = 0; seed < 30; ++seed)
                {
                    auto r = runWith(seed, density, tension, dnb, { false, false, false, true });
                    // 64 held steps are exactly two quarters of 128, which uses up the normal
                    // limit. With three quarters the limit is 96, leaving 32 steps to place.
                    for (int s = 0; s < 64; ++s)
                        r.rows[3][(size_t) s] = 1;

                    const auto gestures = generateGestures(r);
                    ASSERT_TRUE(keepsTheRules(r, gestures));
                    if (! bothHigh)
                    {
                        EXPECT_TRUE(gestures.empty())
                            << "density " << density << " tension " << tension << " seed " << seed;
                    }

                    // A set counts a step once even if two gestures are stacked on it, in the same
                    // way as the cover limit does.
                    std::set<int> steps;
                    for (const auto& g : gestures)
                        for (int s = g.start; s < g.start + g.length; ++s)
                            steps.insert(s);
                    EXPECT_LE(steps.size(), 32u);
                    placedSteps += (int) steps.size();
                }
                if (bothHigh)
                {
                    // Summed over the 30 seeds, because a single seed may place nothing; the extra
                    // quarter must be used at least sometimes.
                    EXPECT_GT(placedSteps, 0) << (dnb ? "D'n'B" : "");
                }
            }
}

TEST(FXSequenceGenerator, NothingIsPlacedWhenEveryRowIsHeld)
{
    // The held rows are empty here, so it is the held flags alone that keep gestures out, not
    // occupied steps or the cover limit.
    for (const float level : { 0.0f, 0.5f, 1.0f })
        for (const bool dnb : { false, true })
            for (int seed = 0; seed < 10; ++seed)
                EXPECT_TRUE(generateGestures(runWith(seed, level, level, dnb, { true, true, true, true })).empty());
}

TEST(FXSequenceGenerator, LowLevelsPlaceOnlyTheFillsOfTheLastBarAndTheFourth)
{
    for (const bool dnb : { false, true })
    {
        std::set<int> lengths;
        std::set<int> counts;
        for (int seed = 0; seed < 200; ++seed)
        {
            const auto gestures = generateGestures(runWith(seed, 0.0f, 0.0f, dnb));

            ASSERT_FALSE(gestures.empty());
            ASSERT_LE(gestures.size(), 2u);
            counts.insert((int) gestures.size());
            // The order of the vector matters: the fill ending at 128 must be first, and a second
            // gesture, if there is one, must end at 64, the end of the fourth bar.
            EXPECT_EQ(gestures[0].start + gestures[0].length, 128) << "the last bar comes first";
            if (gestures.size() == 2)
            {
                EXPECT_EQ(gestures[1].start + gestures[1].length, 64);
            }
            for (const auto& g : gestures)
            {
                lengths.insert(g.length);
                EXPECT_TRUE(g.preset == 1 || g.preset == 2);
            }
        }
        // Both counts must occur within the 200 seeds, so the fill of the fourth bar is optional,
        // while that of the last bar is there for each seed.
        EXPECT_EQ(counts, (std::set<int> { 1, 2 }));
        // With drum and bass the fills are four steps long for all seeds; without it both two and
        // four must turn up.
        EXPECT_EQ(lengths, dnb ? std::set<int>({ 4 }) : std::set<int>({ 2, 4 }));
    }
}

TEST(FXSequenceGenerator, BarsOfEqualImportanceCarryTheSameGesture)
{
    // Mid density, Low tension: fills of bars 8, 4, 2 and 6; bars 2 and 6 rank alike.
    int compared = 0;
    for (int seed = 0; seed < 200; ++seed)
    {
        const auto gestures = generateGestures(runWith(seed, 0.5f, 0.0f, false));

        // These point into gestures, which stays unchanged until the comparison below. They remain
        // null when the bar got no fill.
        const FXGesture* endsBar2 = nullptr;
        const FXGesture* endsBar6 = nullptr;
        for (const auto& g : gestures)
        {
            const int end = g.start + g.length;
            // Bars are counted from one here, so bar 2 ends at step 32 and bar 6 at step 96.
            if (end == 32)
                endsBar2 = &g;
            if (end == 96)
                endsBar6 = &g;
            EXPECT_TRUE(end % 16 == 0 || g.start % 16 == 4) << g;
        }

        // A seed may leave one of the two bars without a fill, and then there is nothing to
        // compare.
        if (endsBar2 != nullptr && endsBar6 != nullptr)
        {
            ++compared;
            EXPECT_EQ(endsBar2->row, endsBar6->row);
            EXPECT_EQ(endsBar2->length, endsBar6->length);
            EXPECT_EQ(endsBar2->preset, endsBar6->preset);
        }
    }
    // More than half of the seeds must have offered a pair, otherwise the equalities above could
    // pass without being tested.
    EXPECT_GT(compared, 100);
}
} // namespace
} // namespace quillon
