/*
 * Sets up effect-generation contexts and checks the limits they derive, the gestures they accept
 * and the random choices they offer. Rig bundles a context with the storage it works on, and its
 * Settings let a test name only the values it cares about. The tests read and sometimes write the
 * context's fields directly, to reach a state without playing through a whole generation. Random
 * pickers are sampled many times, and the set of outcomes is compared with the exact set allowed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FXGesturePrinter.h"
#include "generator/FXGenContext.h"
#include "model/FXEffectTable.h"

namespace quillon
{
namespace
{
using RowEffects = std::array<int, kNumFXRows>;
using HeldRows = std::array<bool, kNumFXRows>;

constexpr RowEffects kDefaultEffects { kFXRepeat, kFXPitch, kFXBitrot, kFXTapeStop };
constexpr HeldRows kNoneHeld {};

// A context with the result list and rows it refers to.
struct Rig
{
    struct Settings
    {
        int start = 0;
        int length = 128;
        float density = 0.0f;
        float tension = 0.0f;
        RowEffects effects = kDefaultEffects;
        HeldRows held = kNoneHeld;
        BeatFXRows rows {};
        bool drumAndBass = false;
        int seed = 1;
    };

    // In the initialiser list rows means the member, not s.rows, so the context works on the Rig's
    // own copy and does not depend on the settings staying alive.
    explicit Rig(const Settings& s)
        : rows(s.rows),
          ctx(out, s.start, s.length, s.seed, s.effects, s.held, s.density, s.tension, rows, s.drumAndBass)
    {
    }

    // Members are initialised in declaration order, so out and rows must stay above ctx, which
    // receives both in its constructor.
    std::vector<FXGesture> out;
    BeatFXRows rows;
    FXGenContext ctx;
};

TEST(FXGenContext, LevelsAndLimitsFollowDensityAndTension)
{
    struct Case
    {
        float density, tension;
        // Expected levels, 0 to 2, for density (D) and tension (T).
        int D, T;
        float stackChance;
        int fullMark, coverQuarters;
    };
    // Values between the three stored levels are rounded to one of them, 0.2 to level 0 and 0.3 to
    // level 1, and values outside the range are clamped, -3 to 0 and 7 to 2. In these rows
    // fullMark is 2 exactly where stackChance is above 0, and the cover limit rises to three
    // quarters only when both levels are 2.
    const Case cases[] = {
        { 0.0f, 0.0f, 0, 0, 0.0f, 1, 2 }, { 0.5f, 0.5f, 1, 1, 0.0f, 1, 2 }, { 1.0f, 1.0f, 2, 2, 0.6f, 2, 3 },
        { 1.0f, 0.0f, 2, 0, 0.3f, 2, 2 }, { 1.0f, 0.5f, 2, 1, 0.3f, 2, 2 }, { 0.5f, 1.0f, 1, 2, 0.3f, 2, 2 },
        { 0.0f, 1.0f, 0, 2, 0.0f, 1, 2 }, { 0.2f, 0.3f, 0, 1, 0.0f, 1, 2 }, { -3.0f, 7.0f, 0, 2, 0.0f, 1, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "density " << c.density << " tension " << c.tension);
        Rig::Settings s;
        s.density = c.density;
        s.tension = c.tension;
        Rig rig(s);
        EXPECT_EQ(rig.ctx.densityLevel, c.D);
        EXPECT_EQ(rig.ctx.tensionLevel, c.T);
        EXPECT_EQ(rig.ctx.bothHigh, c.D == 2 && c.T == 2);
        EXPECT_EQ(rig.ctx.stackChance, c.stackChance);
        EXPECT_EQ(rig.ctx.fullMark, c.fullMark);
        EXPECT_EQ(rig.ctx.coverQuarters, c.coverQuarters);
    }
}

TEST(FXGenContext, WindowCoversItsWholeBarsOnly)
{
    struct Case
    {
        int start, length, bars, windowEnd;
    };
    // A length of 24 holds one whole bar, so the window ends at 16 and the other 8 steps are
    // dropped. Start 112 with 32 steps still counts two bars, but its window is cut at 128, the
    // end of the beat. A length of 300 is capped at eight bars.
    const Case cases[] = {
        { 0, 128, 8, 128 }, { 0, 24, 1, 16 }, { 32, 64, 4, 96 }, { 112, 32, 2, 128 }, { 0, 300, 8, 128 },
    };
    for (const auto& c : cases)
    {
        Rig::Settings s;
        s.start = c.start;
        s.length = c.length;
        Rig rig(s);
        EXPECT_EQ(rig.ctx.bars, c.bars) << c.start << "+" << c.length;
        EXPECT_EQ(rig.ctx.windowEnd, c.windowEnd) << c.start << "+" << c.length;
        // Probes both edges: one step before the window, a span running one step past its end, the
        // last step that still fits, and a span of length 0, which never fits.
        EXPECT_FALSE(rig.ctx.fitsWindow(c.start - 1, 1));
        EXPECT_FALSE(rig.ctx.fitsWindow(c.windowEnd - 1, 2));
        EXPECT_TRUE(rig.ctx.fitsWindow(c.windowEnd - 1, 1));
        EXPECT_FALSE(rig.ctx.fitsWindow(c.start, 0));
    }
}

TEST(FXGenContext, HeldRowsBlockTheirStepsForEveryRowAndCountInsideTheWindow)
{
    Rig::Settings s;
    s.start = 16;
    s.length = 32;
    s.held = { false, true, false, false };
    // Steps on both sides of the window 16..47, including its last step and the first one after
    // it.
    for (const int step : { 0, 1, 20, 21, 22, 47, 48, 100 })
        s.rows[1][(size_t) step] = 3;
    s.rows[2][30] = 4; // not held: ignored
    Rig rig(s);

    EXPECT_EQ(rig.ctx.covered, 4); // 20, 21, 22 and 47 lie in 16..47
    for (const int step : { 0, 1, 20, 21, 22, 47, 48, 100 })
    {
        // Held steps outside the window are marked as well, although they are left out of covered.
        // Setting them to fullMark is what blocks them for the other rows too.
        EXPECT_EQ(rig.ctx.stepMarks[(size_t) step], rig.ctx.fullMark) << step;
        EXPECT_TRUE(rig.ctx.occupied[1][(size_t) step]) << step;
    }
    EXPECT_EQ(rig.ctx.stepMarks[30], 0);
    EXPECT_FALSE(rig.ctx.occupied[2][30]);

    // The span 18..21 runs into the held steps 20 and 21, while 23..26 fits in the gap after 22.
    EXPECT_FALSE(rig.ctx.fitsWindow(18, 4));
    EXPECT_TRUE(rig.ctx.fitsWindow(23, 4));
    for (int row = 0; row < kNumFXRows; ++row)
        EXPECT_FALSE(rig.ctx.commit(21, 1, row, 1)) << row;

    // Half of the 32 steps may carry effects: 4 held, so 12 more at most.
    EXPECT_TRUE(rig.ctx.commit(24, 12, 0, 1));
    EXPECT_EQ(rig.ctx.covered, 16);
    // The window is at its limit of 16 covered steps, so even a single free step is refused.
    EXPECT_FALSE(rig.ctx.commit(40, 1, 2, 1));
    for (int i = 0; i < 50; ++i)
    {
        // The same step was just refused by commit, yet rows are still offered: pickRow does not
        // apply the cover limit, so the commit that follows has the last word.
        const int row = rig.ctx.pickRow(40, 1, false, false); // never the held row; a one-step tape stop weighs 0
        EXPECT_TRUE(row == 0 || row == 2) << row;
    }
}

TEST(FXGenContext, CommitKeepsCoverMarksNeighboursAndTheLongGestureRule)
{
    // One call to commit and whether it should succeed. Attempts of a case share one context, so
    // each depends on those placed before it.
    struct Attempt
    {
        int first, len, row;
        bool placed;
    };
    struct Case
    {
        const char* name;
        float density, tension;
        int length;
        std::vector<Attempt> attempts;
    };
    // The first row fills 8 + 8 of 32 steps, which is the half allowed. The second reaches 24, so
    // step 29 is refused, but a gesture stacked on steps 0 to 3 covers nothing new and passes. On
    // one row a free step must lie between gestures: after 8..11, step 12 is refused and 13
    // accepted, while another row may use 12. In the last case 16 steps count as long and 15 do
    // not, so only the first long gesture gets in.
    const Case cases[] = {
        { "cover limit of half the window",
          0.0f,
          0.0f,
          32,
          { { 0, 8, 0, true }, { 10, 8, 1, true }, { 20, 1, 2, false }, { 2, 2, 3, false } } },
        { "three quarters when both are High",
          1.0f,
          1.0f,
          32,
          { { 0, 8, 0, true }, { 10, 8, 1, true }, { 20, 8, 2, true }, { 29, 1, 3, false }, { 0, 4, 2, true } } },
        { "a row never touches its own gestures",
          0.0f,
          0.0f,
          128,
          { { 8, 4, 0, true }, { 12, 2, 0, false }, { 6, 2, 0, false }, { 13, 2, 0, true }, { 12, 1, 1, true } } },
        { "one gesture per step without stacking",
          0.5f,
          0.5f,
          128,
          { { 0, 4, 0, true }, { 0, 4, 1, false }, { 3, 1, 2, false }, { 4, 1, 2, true } } },
        { "two per step, on two rows, with stacking",
          1.0f,
          0.0f,
          128,
          { { 0, 4, 0, true }, { 2, 4, 1, true }, { 3, 1, 2, false }, { 4, 1, 2, true }, { 0, 1, 0, false } } },
        { "one long gesture per run",
          0.0f,
          0.0f,
          128,
          { { 0, 16, 0, true }, { 32, 16, 1, false }, { 32, 15, 1, true }, { 96, 20, 2, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig::Settings s;
        s.length = c.length;
        s.density = c.density;
        s.tension = c.tension;
        Rig rig(s);

        // Built from the placed attempts only, so a refused one that still left a gesture behind
        // would show up in the comparison.
        std::vector<FXGesture> expected;
        for (const auto& a : c.attempts)
        {
            EXPECT_EQ(rig.ctx.commit(a.first, a.len, a.row, 2), a.placed)
                << a.first << "+" << a.len << " row " << a.row;
            if (a.placed)
                expected.push_back({ a.row, a.first, a.len, 2 });
        }
        EXPECT_EQ(rig.out, expected);

        std::array<int, kNumFXRows> uses {};
        // A set, because two gestures stacked on one step cover it only once.
        std::set<int> steps;
        for (const auto& g : expected)
        {
            ++uses[(size_t) g.row];
            for (int i = g.start; i < g.start + g.length; ++i)
                steps.insert(i);
        }
        EXPECT_EQ(rig.ctx.rowUse, uses);
        EXPECT_EQ(rig.ctx.covered, (int) steps.size());
    }
}

TEST(FXGenContext, RowsAreWeightedByTheirEffectsFitForTheSpan)
{
    struct Case
    {
        const char* name;
        RowEffects effects;
        int len;
        bool tapeStopAllowed;
        std::set<int> possibleRows; // empty: no row fits
    };
    // Together the rows pin down the length limits: a tape stop fits from 2 to 8 steps and only
    // where allowed, a filter from 4 steps up. An effect number outside the known ones removes its
    // row from the choice instead of failing.
    const Case cases[] = {
        { "tape stop only where allowed", { kFXTapeStop, kFXFilter, kFXTapeStop, kFXFilter }, 2, true, { 0, 2 } },
        { "tape stop not allowed", { kFXTapeStop, kFXFilter, kFXTapeStop, kFXFilter }, 2, false, {} },
        { "tape stop of one step", { kFXTapeStop, kFXFilter, kFXTapeStop, kFXFilter }, 1, true, {} },
        { "tape stop longer than 8", { kFXTapeStop, kFXFilter, kFXTapeStop, kFXFilter }, 9, true, { 1, 3 } },
        { "tape stop of 8 and filter", { kFXTapeStop, kFXFilter, kFXTapeStop, kFXFilter }, 8, true, { 0, 1, 2, 3 } },
        { "filter needs 4 steps", { kFXFilter, kFXFilter, kFXRepeat, kFXFilter }, 3, true, { 2 } },
        { "unknown effects weigh nothing", { -1, 9, 42, kFXMouth }, 4, true, { 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int seed = 0; seed < 60; ++seed)
        {
            Rig::Settings s;
            s.effects = c.effects;
            s.seed = seed;
            Rig rig(s);
            // A copy of the generator's state. If it is unchanged after a call that found no row,
            // no random number was used, and later choices are not shifted.
            const auto before = rig.ctx.gen;
            const int row = rig.ctx.pickRow(32, c.len, c.tapeStopAllowed, false);
            if (c.possibleRows.empty())
            {
                EXPECT_EQ(row, -1);
                EXPECT_TRUE(rig.ctx.gen == before) << "no draw when nothing fits";
            }
            else
            {
                EXPECT_EQ(c.possibleRows.count(row), 1u) << row;
                seen.insert(row);
            }
        }
        // Checks the other direction: across 60 seeds every row that fits must have been chosen at
        // least once.
        EXPECT_EQ(seen, c.possibleRows);
    }
}

TEST(FXGenContext, RowChancesFollowTheWeightsHalvedForUsedRows)
{
    // Repeat 1.0, Chopper 1.0 x 1.5 at High tension, Mouth 0.6, Bitrot 0.6 x 1.5, row 0 used once.
    Rig::Settings s;
    s.effects = { kFXRepeat, kFXChopper, kFXMouth, kFXBitrot };
    s.tension = 1.0f;
    s.seed = 77;
    Rig rig(s);
    // Written directly, so that row 0 counts as used without a gesture that would also occupy
    // steps.
    rig.ctx.rowUse[0] = 1;

    // The weights after all factors: row 0 is halved from 1.0 to 0.5, row 1 raised to 1.5, row 3
    // raised from 0.6 to 0.9. Row 1 should thus win 1.5 / 3.5, about 43 percent of the draws.
    const double weights[] = { 0.5, 1.5, 0.6, 0.9 };
    const double total = 3.5;
    std::array<int, kNumFXRows> hits {};
    constexpr int draws = 20000;
    // Nothing is committed between the draws, so the weights stay the same for all of them. The
    // fixed seed makes the counts repeatable.
    for (int i = 0; i < draws; ++i)
        ++hits[(size_t) rig.ctx.pickRow(40, 4, false, false)];

    for (int r = 0; r < kNumFXRows; ++r)
        EXPECT_NEAR((double) hits[(size_t) r] / draws, weights[r] / total, 0.015) << "row " << r;

    // Used rows can be left out, and rows next to a gesture on them are not free.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(rig.ctx.pickRow(40, 4, false, true), 0);
    // The gesture covers 36..39 and ends right before step 40, so row 1 would touch it there,
    // although the step itself is still free for other rows.
    EXPECT_TRUE(rig.ctx.commit(36, 4, 1, 1));
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(rig.ctx.pickRow(40, 4, false, false), 1);
}

TEST(FXGenContext, OtherPresetIsADifferentPresetInRange)
{
    for (const float tension : { 0.0f, 0.5f, 1.0f })
    {
        Rig::Settings s;
        s.tension = tension;
        Rig rig(s);
        // The number of presets grows with tension: 2, 3 and 4 for levels 0, 1 and 2. At level 0
        // there is only one other preset to return.
        const int presets = rig.ctx.tensionLevel + 2;
        for (int preset = 1; preset <= presets; ++preset)
        {
            std::set<int> seen;
            for (int i = 0; i < 100; ++i)
            {
                const int other = rig.ctx.otherPreset(preset);
                EXPECT_NE(other, preset);
                seen.insert(other);
            }
            // Every preset except the given one must turn up, so with four presets exactly three
            // are seen.
            EXPECT_EQ((int) seen.size(), presets - 1);
            EXPECT_GE(*seen.begin(), 1);
            EXPECT_LE(*seen.rbegin(), presets);
        }
    }
}

TEST(FXGenContext, PickStepAvoidsBeatsForSinglesAndRespectsItsLimit)
{
    for (const bool bothHigh : { false, true })
    {
        Rig::Settings s;
        s.density = bothHigh ? 1.0f : 0.5f;
        s.tension = bothHigh ? 1.0f : 0.5f;
        Rig rig(s);
        // How many hits one position in the bar may take before pickStep passes over it.
        const int limit = bothHigh ? 2 : 1;

        std::set<int> singles, longer;
        // pickStep does not record its own choices in positionHits. If it did, the four off-beat
        // eighths would be used up after at most eight picks and the sets below would not hold.
        for (int i = 0; i < 300; ++i)
        {
            singles.insert(rig.ctx.pickStep(true));
            longer.insert(rig.ctx.pickStep(false));
        }
        // A single may come back as -1, meaning no step, even while positions are free, so that
        // answer is dropped before comparing.
        singles.erase(-1);
        EXPECT_EQ(singles, (std::set<int> { 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15 }));
        EXPECT_EQ(longer, (std::set<int> { 2, 6, 10, 14 }));

        // Off-beat eighths used up: longer gestures fall back to the beats.
        for (const int p : { 2, 6, 10, 14 })
            rig.ctx.positionHits[(size_t) p] = limit;
        longer.clear();
        for (int i = 0; i < 300; ++i)
            longer.insert(rig.ctx.pickStep(false));
        // The fallback leaves out step 0: a longer gesture is not placed on the first beat of the
        // bar.
        EXPECT_EQ(longer, (std::set<int> { 4, 8, 12 }));

        // With every position at its limit both kinds must report -1 rather than reuse a full one.
        for (auto& hits : rig.ctx.positionHits)
            hits = limit;
        for (int i = 0; i < 20; ++i)
        {
            EXPECT_EQ(rig.ctx.pickStep(true), -1);
            EXPECT_EQ(rig.ctx.pickStep(false), -1);
        }
    }
}

TEST(FXGenContext, ProposedGesturesAreSinglesOrFillsTowardsTheBarLine)
{
    struct Case
    {
        float density, tension;
        bool longPlaced;
        std::set<int> singlePositions;
        std::set<int> fillLengths;
        std::set<int> fillEndsBeforeBarLine; // in steps
    };
    const std::set<int> offBeats { 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15 };
    std::set<int> all;
    for (int p = 0; p < 16; ++p)
        all.insert(p);
    // Only the row with both levels High and no long gesture yet offers a fill of 16 steps;
    // setting longPlaced takes it away again. Fills that end before the bar line, by 4, 8 or 12
    // steps, appear only in the rows with High tension.
    const Case cases[] = {
        { 0.0f, 0.0f, false, { 2, 6, 10, 14 }, { 2, 4 }, { 0 } },
        { 0.5f, 0.0f, false, offBeats, { 2, 4 }, { 0 } },
        { 0.5f, 0.5f, false, offBeats, { 4 }, { 0 } },
        { 0.5f, 1.0f, false, all, { 2, 4, 8 }, { 0, 4, 8, 12 } },
        { 1.0f, 1.0f, false, all, { 2, 4, 8, 16 }, { 0, 4, 8, 12 } },
        { 1.0f, 1.0f, true, all, { 2, 4, 8 }, { 0, 4, 8, 12 } },
    };

    // A bar other than the first, so that a proposal that forgot to add the bar's start would give
    // wrong positions.
    constexpr int barStart = 32;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "density " << c.density << " tension " << c.tension << (c.longPlaced ? " long placed" : ""));
        Rig::Settings s;
        s.density = c.density;
        s.tension = c.tension;
        Rig rig(s);
        rig.ctx.longPlaced = c.longPlaced;

        std::set<int> singles, lengths, endsBefore;
        std::map<int, int> singleCounts;
        int singleCount = 0;
        constexpr int proposals = 3000;
        for (int i = 0; i < proposals; ++i)
        {
            const auto p = rig.ctx.proposeBarGesture(barStart);
            if (p.length == 1)
            {
                ++singleCount;
                EXPECT_FALSE(p.tapeStopAllowed);
                singles.insert(p.first - barStart);
                ++singleCounts[p.first - barStart];
                continue;
            }
            // Steps left between the end of the fill and the bar line: a fill of 4 from step 40
            // ends at 44, which leaves 4 before 48.
            const int before = barStart + 16 - (p.first + p.length);
            lengths.insert(p.length);
            endsBefore.insert(before);
            // A tape stop is allowed exactly when the fill runs up to the bar line.
            EXPECT_EQ(p.tapeStopAllowed, before == 0) << p.first << "+" << p.length;
        }

        EXPECT_EQ(singles, c.singlePositions);
        EXPECT_EQ(lengths, c.fillLengths);
        EXPECT_EQ(endsBefore, c.fillEndsBeforeBarLine);
        // About three proposals in ten are singles. With 3000 samples the tolerance of 0.03 is
        // well above the random spread, so the check is stable.
        EXPECT_NEAR((double) singleCount / proposals, 0.3, 0.03);

        // Later positions are likelier: the last candidate outnumbers the first.
        EXPECT_GT(singleCounts[*c.singlePositions.rbegin()], singleCounts[*c.singlePositions.begin()]);
    }
}
} // namespace
} // namespace quillon
