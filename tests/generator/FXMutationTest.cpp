/*
 * Exercises the mutation stage at three depths: single rules and mutations through an
 * FXMutationContext, whole passes through mutateFXRows, and the project-level entry
 * mutateFXWindow. A typical test paints gestures into an empty pad with put, mutates that pad in
 * place under many seeds, and reads the result back as runs through allRuns or compares it with a
 * copy taken beforehand. Random choices are pinned down by collecting the outcomes of a range of
 * seeds and comparing them with an expected set, or by checking rules that must hold for whichever
 * seed was used.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "generator/FXMutation.h"
#include "model/FXEffectTable.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
// The index is the row, so row 3 is the tape stop row here and the bar-line rule for tape stops
// applies to it. Tests of other effect rules pass their own array.
constexpr std::array<int, kNumFXRows> kDefaultMutationEffects { kFXRepeat, kFXPitch, kFXBitrot, kFXTapeStop };

// Paints one value over steps start to start + length - 1 of one row and leaves the rest alone.
// There is no range check, so callers must keep start + length within kNumSteps.
void put(BeatFXRows& rows, int row, int start, int length, int value)
{
    for (int s = start; s < start + length; ++s)
        rows[(size_t) row][(size_t) s] = (uint8_t) value;
}

// The runs of every row over the whole pad.
std::vector<FXRun> allRuns(const BeatFXRows& rows)
{
    // The context works on the rows it is given by reference, so a const pad has to be copied
    // before it can be handed over.
    BeatFXRows copy = rows;
    // The window spans the whole pad, whatever window the test mutated, so a gesture that strayed
    // outside that window is still found.
    FXMutationContext context(copy, 0, kNumSteps, kDefaultMutationEffects, {}, 0, false, 0);
    return context.findRuns();
}
} // namespace

TEST(FXMutation, GesturesFitOnlyOnTheGridInsideTheWindowAndAwayFromOtherGestures)
{
    // The cases pin each rule from both sides. Row 0 is taken up to step 43, so a start of 44
    // touches and is refused. A single step may sit on odd step 33, while two steps need an even
    // start. On row 3, 58 + 6 ends at 64, a bar line, but 56 + 6 ends at 62.
    struct Case
    {
        const char* name;
        int row;
        int start;
        int length;
        bool fits;
    };
    // Window: bars 2..3 (steps 32..63). Row 0 holds a gesture on 40..43, row 2 one on 52..53.
    const Case cases[] {
        { "a single step", 0, 33, 1, true },
        { "two steps on the grid", 0, 34, 2, true },
        { "odd length", 0, 34, 3, false },
        { "odd start", 0, 35, 2, false },
        { "before the window", 0, 30, 2, false },
        { "past the window", 0, 62, 4, false },
        { "touching its row's gesture", 0, 44, 2, false },
        { "touching from the left", 0, 38, 2, false },
        { "one free step apart", 0, 46, 2, true },
        { "over another row's gesture", 1, 50, 4, false },
        { "beside another row's gesture", 1, 54, 4, true },
        { "tape stop ending on the bar line", 3, 58, 6, true },
        { "tape stop ending off the bar line", 3, 56, 6, false },
        { "tape stop too long", 3, 54, 10, false },
        { "tape stop of one step", 3, 63, 1, false },
        { "filter of two steps", 1, 34, 2, false },
        { "filter of four steps", 1, 34, 4, true },
        { "no such row", 4, 34, 2, false },
    };

    BeatFXRows rows {};
    put(rows, 0, 40, 4, 2);
    put(rows, 2, 52, 2, 1);
    // Row 1 is a filter here instead of the default pitch, so that its minimum of four steps can
    // be tested beside the tape stop on row 3.
    const std::array<int, kNumFXRows> effects { kFXRepeat, kFXFilter, kFXBitrot, kFXTapeStop };
    // Level 0 is used, at which a gesture overlapping one on another row is refused: row 1 at 50 +
    // 4 covers 52 and 53, which row 2 holds.
    FXMutationContext context(rows, 32, 32, effects, {}, 0, false, 1);
    for (const auto& c : cases)
        EXPECT_EQ(context.fxGestureFits(c.row, c.start, c.length), c.fits) << c.name;
}

TEST(FXMutation, APresetChangeAlwaysGivesAnotherPresetAndClearsValuesThatCannotPlay)
{
    struct Case
    {
        int value;
        int level;
        std::set<int> allowed;
    };
    // The allowed sets leave out the current value. Levels 0 and 1 reach presets 1 to 3, levels 2
    // and 3 also reach 4. The value 7 lies above the presets and may also end as 0, which empties
    // the steps.
    const Case cases[] {
        { 1, 0, { 2, 3 } },    { 3, 1, { 1, 2 } },    { 4, 0, { 1, 2, 3 } },
        { 2, 2, { 1, 3, 4 } }, { 4, 3, { 1, 2, 3 } }, { 7, 0, { 0, 1, 2, 3, 4 } },
    };
    for (const auto& c : cases)
    {
        // Comparing the collected set for equality checks both directions: no seed may give a
        // value outside the allowed set, and each allowed value must turn up within the 60 seeds.
        std::set<int> seen;
        for (uint32_t seed = 0; seed < 60; ++seed)
        {
            BeatFXRows rows {};
            put(rows, 0, 16, 4, c.value);
            FXMutationContext context(rows, 0, kNumSteps, kDefaultMutationEffects, {}, c.level, false, seed);
            ASSERT_TRUE(context.applyFXMutation(changeFXPreset));
            const int now = rows[0][16];
            for (int s = 16; s < 20; ++s)
                ASSERT_EQ(rows[0][(size_t) s], now) << "the whole gesture changes";
            seen.insert(now);
        }
        EXPECT_EQ(seen, c.allowed) << "value " << c.value << " level " << c.level;
    }
}

TEST(FXMutation, AResizedGestureKeepsItsLastStepAndTakesALengthOfItsLevel)
{
    struct Case
    {
        int start;
        int length;
        int level;
        std::set<int> allowed;
    };
    // The end is fixed, so a new length moves the start. A gesture at 40 + 8 ends at 48; with
    // length 16 it starts at 32, which is expected at level 3 but not at level 2.
    const Case cases[] {
        { 33, 1, 0, { 2 } },    { 34, 2, 0, { 1, 4 } }, { 33, 3, 0, { 6 } },        { 36, 4, 0, { 2, 8 } },
        { 40, 8, 0, { 4, 6 } }, { 40, 8, 2, { 4, 6 } }, { 40, 8, 3, { 4, 6, 16 } },
    };
    for (const auto& c : cases)
    {
        std::set<int> seen;
        for (uint32_t seed = 0; seed < 60; ++seed)
        {
            BeatFXRows rows {};
            put(rows, 0, c.start, c.length, 3);
            FXMutationContext context(rows, 0, kNumSteps, kDefaultMutationEffects, {}, c.level, false, seed);
            ASSERT_TRUE(context.applyFXMutation(resizeFXGesture));
            const auto runs = allRuns(rows);
            // Exactly one run means that resizing left no stray steps of the old gesture behind
            // and did not split it.
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].start + runs[0].length, c.start + c.length);
            EXPECT_EQ(runs[0].value, 3);
            seen.insert(runs[0].length);
        }
        EXPECT_EQ(seen, c.allowed) << "length " << c.length << " level " << c.level;
    }

    // Nowhere to grow or shrink to: the gesture stays as it was.
    BeatFXRows rows {};
    // This gesture covers steps 1 to 3. The one new length that a three-step gesture takes in the
    // table above is 6, and ending at step 4 that would start at -2.
    put(rows, 0, 1, 3, 2);
    const auto before = rows;
    FXMutationContext context(rows, 0, kNumSteps, kDefaultMutationEffects, {}, 0, false, 4);
    EXPECT_FALSE(context.applyFXMutation(resizeFXGesture));
    EXPECT_EQ(rows, before);
}

TEST(FXMutation, GesturesMoveByWholeBarsAndNotAtAllInAOneBarWindow)
{
    for (uint32_t seed = 0; seed < 40; ++seed)
    {
        BeatFXRows rows {};
        put(rows, 1, 36, 4, 2);
        // The window covers steps 32 to 95, four bars. A gesture at 36 sits four steps into its
        // bar, so the starts left for it are 52, 68 and 84.
        FXMutationContext context(rows, 32, 64, kDefaultMutationEffects, {}, 1, false, seed);
        ASSERT_TRUE(context.applyFXMutation(moveFXGesture));
        const auto runs = allRuns(rows);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].row, 1);
        EXPECT_EQ(runs[0].length, 4);
        EXPECT_NE(runs[0].start, 36);
        EXPECT_EQ((runs[0].start - 36) % kStepsPerBar, 0);
        EXPECT_GE(runs[0].start, 32);
        EXPECT_LT(runs[0].start, 96);

        BeatFXRows oneBar {};
        put(oneBar, 1, 36, 4, 2);
        const auto before = oneBar;
        // With a window of a single bar there is no other bar to go to, so even level 3 must
        // report failure and leave the rows untouched.
        FXMutationContext single(oneBar, 32, 16, kDefaultMutationEffects, {}, 3, false, seed);
        EXPECT_FALSE(single.applyFXMutation(moveFXGesture));
        EXPECT_EQ(oneBar, before);
    }
}

TEST(FXMutation, AimsAtTheLevelsNumberOfChangesAndKeepsTryingWhileNothingChanged)
{
    struct Case
    {
        int length;
        int level;
        int target;
    };
    // The target shrinks with the window: level 2 aims at 4 changes over 128 steps but at 1 over
    // 32, and 16 steps at level 3 still aim at 1.
    const Case cases[] { { 128, 0, 1 }, { 128, 1, 2 }, { 128, 2, 4 }, { 128, 3, 6 }, { 16, 3, 1 }, { 32, 2, 1 } };

    BeatFXRows filled {};
    for (int bar = 0; bar < kNumBars; ++bar)
    {
        // Gestures rotate over rows 0 to 2 and presets 1 to 4. Bar 5, for example, gets row 2,
        // start 84, preset 2. The next line adds a tape stop on row 3 that ends on the bar line,
        // as that effect requires.
        put(filled, bar % 3, bar * kStepsPerBar + 4, 2, 1 + bar % 4);
        put(filled, 3, bar * kStepsPerBar + 12, 4, 2);
    }

    for (const auto& c : cases)
        for (uint32_t seed = 0; seed < 20; ++seed)
        {
            auto rows = filled;
            const auto outcome = mutateFXRows(rows, 0, c.length, kDefaultMutationEffects, {}, c.level, false, seed);
            EXPECT_EQ(outcome.target, c.target) << c.length << " " << c.level;
            // Bounds the retries: a target of 1 allows at most 48 attempts, a target of 6 at most
            // 168.
            EXPECT_LE(outcome.attempts, 24 * c.target + 24);
            EXPECT_NE(rows, filled);
            for (int r = 0; r < kNumFXRows; ++r)
                for (int s = c.length; s < kNumSteps; ++s)
                    ASSERT_EQ(rows[(size_t) r][(size_t) s], filled[(size_t) r][(size_t) s]) << "outside the window";
        }

    // An empty window, or one before bar 0, changes nothing.
    for (const auto& [start, length] : { std::pair { 0, 0 }, std::pair { -16, 48 } })
    {
        auto rows = filled;
        // The window from -16 with length 48 would reach into the pad up to step 31, yet it is
        // refused as a whole and not clipped, so no attempt is counted.
        const auto outcome = mutateFXRows(rows, start, length, kDefaultMutationEffects, {}, 3, false, 1);
        EXPECT_EQ(outcome.attempts, 0);
        EXPECT_EQ(rows, filled);
    }
}

// From empty rows every gesture is one the stage added, so each must obey the fit rules.
TEST(FXMutation, AnEmptyPadGainsGesturesThatFitTheirRowsAndAvoidHeldRows)
{
    const std::array<int, kNumFXRows> effects { kFXTapeStop, kFXFilter, kFXRepeat, kFXPitch };
    // Row 2 is held although it is empty, so it must stay empty.
    const std::array<bool, kNumFXRows> held { false, false, true, false };

    for (int level = 0; level <= 3; ++level)
    {
        int padsThatGained = 0;
        for (uint32_t seed = 0; seed < 40; ++seed)
        {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            BeatFXRows rows {};
            const auto outcome = mutateFXRows(rows, 32, 64, effects, held, level, false, seed);
            const auto runs = allRuns(rows);
            // A pad left as it was has had all 24 extra attempts on top of the aimed-at changes.
            if (runs.empty())
                EXPECT_GE(outcome.attempts, outcome.target + 24);
            else
                ++padsThatGained;
            for (const auto& run : runs)
            {
                EXPECT_NE(run.row, 2) << "a held row";
                EXPECT_GE(run.start, 32);
                EXPECT_LE(run.start + run.length, 96);
                EXPECT_LE(run.length, kFXMaxGestureLength[(size_t) level]);
                EXPECT_LE(run.value, 4);
                if (effects[(size_t) run.row] == kFXTapeStop)
                {
                    EXPECT_GE(run.length, 2);
                    EXPECT_LE(run.length, 8);
                    // The window starts at 32, so bar lines are counted from there; an end of 64
                    // gives 32, a multiple of 16.
                    EXPECT_EQ((run.start + run.length - 32) % kStepsPerBar, 0);
                }
                if (effects[(size_t) run.row] == kFXFilter)
                    EXPECT_GE(run.length, 4);
            }
        }
        // Some seeds may end with an empty pad, but more than 30 of the 40 must gain a gesture, or
        // the checks inside the loop would prove little.
        EXPECT_GT(padsThatGained, 30) << "level " << level;
    }
}

TEST(FXMutation, GesturesOnHeldRowsNeverChange)
{
    BeatFXRows filled {};
    for (int bar = 0; bar < kNumBars; ++bar)
        for (int r = 0; r < kNumFXRows; ++r)
            put(filled, r, bar * kStepsPerBar + 4 * r, 2, 1 + r);

    const std::array<bool, kNumFXRows> held { true, false, false, true };
    for (int level = 0; level <= 3; ++level)
        for (uint32_t seed = 0; seed < 40; ++seed)
        {
            auto rows = filled;
            mutateFXRows(rows, 0, kNumSteps, kDefaultMutationEffects, held, level, false, seed);
            EXPECT_EQ(rows[0], filled[0]);
            EXPECT_EQ(rows[3], filled[3]);
            // Rows 1 and 2 are free, so the pad as a whole must differ; otherwise the two
            // equalities above would also hold for a stage that did nothing.
            EXPECT_NE(rows, filled);
        }
}

TEST(FXMutation, TheStageReadsThePadAndLeavesTheProjectAlone)
{
    ProjectStateService project { nullptr };
    const int pad = 6;
    BeatFXRows stored {};
    // The first gesture lies in bar 1 (steps 16 to 31), the second in bar 6, so a window of bar 1
    // alone can reach just the first.
    put(stored, 0, 20, 2, 3);
    put(stored, 1, 100, 4, 1);
    project.writeBeatFXLanes(pad, {}, stored, "fx", true);

    struct Case
    {
        int startBar;
        int endBar;
        bool changes;
    };
    for (const auto& c : { Case { 1, 1, true }, Case { 0, 7, true }, Case { 4, 2, false }, Case { -2, 3, false } })
    {
        // Both bars are inclusive: 1 to 1 is a window of one bar. A reversed range and a negative
        // start count as no window and must give back the stored rows.
        project.getBeat(pad).setProperty(keys::StartBeatKey, c.startBar, nullptr);
        project.getBeat(pad).setProperty(keys::EndBeatKey, c.endBar, nullptr);
        // Taken after the window keys are set, so that any difference found later comes from
        // mutateFXWindow itself.
        const auto treeBefore = project.stateTree.toXmlString();

        std::mt19937 rng(11), expectedRng(11);
        // Both engines start from the same seed, and this one is moved on by a single draw. Equal
        // engine states afterwards show that the caller's later random numbers do not depend on
        // the window.
        expectedRng.discard(1);
        const auto rows = mutateFXWindow(project, pad, 3, rng);

        EXPECT_EQ(rng, expectedRng) << "one draw, whatever the window";
        EXPECT_EQ(project.stateTree.toXmlString(), treeBefore);
        EXPECT_EQ(rows != stored, c.changes) << c.startBar << ".." << c.endBar;
        if (c.startBar == 1)
            EXPECT_EQ(rows[1], stored[1]) << "the gesture outside bar 1 stays";
    }
}
} // namespace quillon
