/*
 * Exercises lock mutation on whole LockBlock grids of track, parameter and step, where a zero byte
 * means no lock. The mutateLocks tests fill a block and its inputs, mutate with a fixed seed and
 * check the result. They isolate one kind of change by starving the others: without notes no fill
 * can happen, without locks there is nothing to scale, and held tracks stay out of it. The last
 * two tests cover collectLockedSteps on its own and mutateLockWindow on a project with stored
 * locks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "generator/LockMutation.h"
#include "model/LockBlockEdits.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/LockBlock.h"

namespace quillon
{
using test::LockBlock;

namespace
{
constexpr int kSeeds = 60;

// Every track's notes on steps 0, 2, 4 .. of the window, every parameter shown, each track's own
// values in the middle of the ranges.
LockMutationInputs richInputs(int startBar, int bars, int level)
{
    LockMutationInputs inputs;
    inputs.window = LoopWindow::ofBars(startBar, startBar + bars - 1);
    inputs.level = level;
    for (int t = 0; t < kNumTracks; ++t)
    {
        // Notes are what fills ramp over, so every bar of the window gets eight of them. Steps are
        // absolute: a window starting at bar 2 gets notes from step 32 on.
        for (int s = inputs.window.startStep; s < inputs.window.startStep + inputs.window.length; s += 2)
            inputs.noteSteps[(size_t) t].push_back(s);
        for (int p = 0; p < kNumLockParameters; ++p)
        {
            inputs.shown[(size_t) t][(size_t) p] = true;
            inputs.base[(size_t) t][(size_t) p] = locks::lockParameter(p).defaultValue;
        }
    }
    return inputs;
}

// Locks on every parameter of every track: four per bar on some bars (too many to remove or move),
// a single one or two on others, so that every kind has something to work on.
LockBlock richBlock()
{
    LockBlock block;
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int bar = 0; bar < kNumBars; ++bar)
            {
                // Bars 0, 3 and 6 get four locks, bars 1, 4 and 7 one, bars 2 and 5 two.
                const int count = bar % 3 == 0 ? 4 : (bar % 3 == 1 ? 1 : 2);
                // Values run from 40 to 200, so none is 0, which would mean no lock, or 1, the
                // bottom of the range. For track 1, parameter 2 and k 3 the sum is 6, which gives
                // 160.
                for (int k = 0; k < count; ++k)
                    block.at(t, p, bar * kStepsPerBar + 4 * k) = (uint8_t) (40 + 20 * ((t + p + k) % 9));
            }
    return block;
}

// The window is half open: for bars 2 to 4 it holds steps 32 to 79, and step 80 is already
// outside.
bool insideWindow(const LoopWindow& window, int step)
{
    return step >= window.startStep && step < window.startStep + window.length;
}
} // namespace

TEST(LockMutation, AimsAtTheLevelsNumberOfChangesAndGivesUpAfterTwentyFourAttemptsEach)
{
    struct Case
    {
        int bars;
        int level;
        int target;
    };
    // The targets fit the eight-bar number scaled by the length, rounded and kept at 1 or more. At
    // level 3, four bars give 5 * 4 / 8 = 2.5 and so 3, two bars give 1.25 and so 1, and one bar
    // gives 0.625 and so 1.
    const Case cases[] { { 8, 0, 1 }, { 8, 1, 2 }, { 8, 2, 3 }, { 8, 3, 5 },
                         { 4, 3, 3 }, { 2, 3, 1 }, { 1, 0, 1 }, { 1, 3, 1 } };

    for (const auto& c : cases)
        for (uint32_t seed = 0; seed < 20; ++seed)
        {
            SCOPED_TRACE("bars " + std::to_string(c.bars) + " level " + std::to_string(c.level) + " seed "
                         + std::to_string(seed));
            const auto inputs = richInputs(0, c.bars, c.level);
            // The block is built anew for each seed because mutateLocks changes it in place
            // through lanes().
            auto block = richBlock();
            const auto outcome = mutateLocks(block.lanes(), inputs, seed);
            EXPECT_EQ(outcome.target, c.target);
            // There is always something to scale, so every target is reached.
            EXPECT_EQ(outcome.succeeded, c.target);
            // An upper bound only: a change that succeeds early uses fewer than its 24 attempts.
            EXPECT_LE(outcome.attempts, 24 * c.target);
            // Succeeding must mean a visible difference, not just a raised counter.
            EXPECT_NE(block, richBlock());
        }

    // Nothing to work on: no locks, and no notes for a fill. Every attempt fails.
    auto inputs = richInputs(0, 8, 3);
    for (auto& steps : inputs.noteSteps)
        steps.clear();
    LockBlock empty;
    const auto outcome = mutateLocks(empty.lanes(), inputs, 7);
    EXPECT_EQ(outcome.succeeded, 0);
    // Eight bars at level 3 aim at 5 changes, so when nothing works the count stops at exactly 120
    // instead of looping on.
    EXPECT_EQ(outcome.attempts, 24 * 5);
    EXPECT_EQ(empty, LockBlock());
}

TEST(LockMutation, LeavesHeldTracksHeldParametersAndEverythingOutsideTheWindowAlone)
{
    struct Case
    {
        int startBar;
        int bars;
        int level;
        std::vector<int> heldTracks;
        std::vector<int> heldParams;
    };
    // The cases cover held tracks together with held parameters, a window starting in mid-pattern,
    // a one-bar window with no track held, and held tracks alone.
    const Case cases[] {
        { 0, 8, 3, { 2, 5 }, { locks::kLockPitch, locks::kLockSend3 } },
        { 2, 3, 2, { 1 }, { locks::kLockVolume } },
        { 6, 1, 3, {}, { locks::kLockFilter, locks::kLockSend1 } },
        { 0, 8, 1, { 0, 1, 2, 3, 4, 5 }, {} },
    };

    for (const auto& c : cases)
        for (uint32_t seed = 0; seed < kSeeds; ++seed)
        {
            SCOPED_TRACE("case start " + std::to_string(c.startBar) + " seed " + std::to_string(seed));
            auto inputs = richInputs(c.startBar, c.bars, c.level);
            for (auto t : c.heldTracks)
                inputs.heldTracks[(size_t) t] = true;
            for (auto p : c.heldParams)
                inputs.heldParams[(size_t) p] = true;

            const auto before = richBlock();
            auto after = before;
            mutateLocks(after.lanes(), inputs, seed);

            for (int t = 0; t < kNumTracks; ++t)
                for (int p = 0; p < kNumLockParameters; ++p)
                    for (int s = 0; s < kNumSteps; ++s)
                    {
                        // A step is frozen if any one reason holds: its track is held, its
                        // parameter is held, it lies outside the window, or it belongs to the
                        // kick, track 0, below level 3. Other steps may change or stay, so nothing
                        // is asserted about them.
                        const bool frozen = inputs.heldTracks[(size_t) t] || inputs.heldParams[(size_t) p]
                                            || ! insideWindow(inputs.window, s) || (t == 0 && c.level < 3);
                        // The copy taken before the mutation is compared byte for byte, which also
                        // catches a lock added to an empty step. FAIL returns from the test, so
                        // one mismatch does not flood the log with thousands more.
                        if (frozen && after.at(t, p, s) != before.at(t, p, s))
                            FAIL() << "track " << t << " param " << p << " step " << s;
                    }
        }
}

// With four locks in every bar and no notes, only scaling can do anything.
TEST(LockMutation, ScalingKeepsMutingLocksAndNeverReachesTheFloorOfCutParameters)
{
    auto inputs = richInputs(0, 8, 3);
    for (auto& steps : inputs.noteSteps)
        steps.clear();
    // The bases are set well above the floor, so a lock below its base moves further down when its
    // distance from the base grows. That is the movement which could run into the floor.
    for (auto& base : inputs.base)
    {
        base[locks::kLockVolume] = -6.0f;
        base[locks::kLockLow] = base[locks::kLockMid] = base[locks::kLockHigh] = 0.0f;
    }

    const int cutParams[] { locks::kLockVolume, locks::kLockLow, locks::kLockMid, locks::kLockHigh };
    LockBlock before;
    // Each bar gets four kinds of lock: a mute, one just above the floor that has hardly any room
    // to fall, one far below the base and one above it. Four per bar also keeps removing and
    // moving out of play.
    for (int t = 0; t < kNumTracks; ++t)
        for (auto p : cutParams)
            for (int bar = 0; bar < kNumBars; ++bar)
            {
                const auto barStart = bar * kStepsPerBar;
                before.at(t, p, barStart) = 1; // the bottom of the range: a mute
                before.at(t, p, barStart + 4) = locks::encodeLockValue(p, locks::lockParameter(p).min + 0.5f);
                before.at(t, p, barStart + 8) = locks::encodeLockValue(p, -20.0f);
                before.at(t, p, barStart + 12) = locks::encodeLockValue(p, 4.0f);
            }

    bool sawChange = false;
    for (uint32_t seed = 0; seed < kSeeds; ++seed)
    {
        auto after = before;
        mutateLocks(after.lanes(), inputs, seed);
        // Collected over all seeds, because the checks below would also pass if mutateLocks did
        // nothing.
        sawChange = sawChange || after != before;
        for (int t = 0; t < kNumTracks; ++t)
            for (auto p : cutParams)
                for (int s = 0; s < kNumSteps; ++s)
                {
                    // Compared as the raw byte 1 rather than as a decoded value, so a mute has to
                    // stay exactly a mute.
                    if (before.at(t, p, s) == 1)
                        EXPECT_EQ(after.at(t, p, s), 1) << "a mute was scaled: track " << t << " param " << p;
                    else if (before.at(t, p, s) != 0)
                        EXPECT_GE(locks::decodeLockValue(p, after.at(t, p, s)),
                                  locks::lockParameter(p).min + locks::lockParameter(p).step)
                            << "track " << t << " param " << p << " step " << s;
                }
    }
    EXPECT_TRUE(sawChange);
}

TEST(LockMutation, KickLocksOnlyShrinkTowardsTheBaseAndOnlyAtTheTopLevel)
{
    LockMutationInputs inputs = richInputs(0, 8, 3);
    // Holding every track but the kick means that any difference in the block comes from a kick
    // lock.
    for (int t = 1; t < kNumTracks; ++t)
        inputs.heldTracks[(size_t) t] = true;
    for (auto& steps : inputs.noteSteps)
        steps.clear();

    LockBlock before;
    // Four locks per bar, alternating between a low byte of 30 and a high one of 230, put locks
    // near both ends of each range, so shrinking is tried from either side of the base.
    for (int p = 0; p < kNumLockParameters; ++p)
        for (int s = 0; s < kNumSteps; s += 4)
            before.at(0, p, s) = (uint8_t) (s % 8 == 0 ? 30 : 230);

    for (int level = 0; level <= 3; ++level)
        for (uint32_t seed = 0; seed < 20; ++seed)
        {
            inputs.level = level;
            auto after = before;
            mutateLocks(after.lanes(), inputs, seed);
            // Below the top level the kick is left alone and all other tracks are held, so the
            // whole block must come back unchanged.
            if (level < 3)
            {
                EXPECT_EQ(after, before) << "level " << level;
                continue;
            }
            EXPECT_NE(after, before);
            for (int p = 0; p < kNumLockParameters; ++p)
                for (int s = 0; s < kNumSteps; ++s)
                {
                    // Empty steps have no value to decode, and unchanged locks meet the bound
                    // anyway.
                    if (before.at(0, p, s) == 0 || before.at(0, p, s) == after.at(0, p, s))
                        continue;
                    const float base = inputs.base[0][(size_t) p];
                    const float was = locks::decodeLockValue(p, before.at(0, p, s));
                    const float now = locks::decodeLockValue(p, after.at(0, p, s));
                    // One parameter step of slack allows for rounding when the scaled value is
                    // encoded to a byte again. With a base of 0, a step of 1 and a lock at -20,
                    // any result from -21 to 21 passes.
                    EXPECT_LE(std::abs(now - base), std::abs(was - base) + locks::lockParameter(p).step)
                        << "param " << p << " step " << s;
                }
        }
}

// No locks at all: only a fill can succeed, and level 0 aims at one change, so the fill is all.
TEST(LockMutation, FillsRampOverTheLastNotesOfABarOnAShownParameter)
{
    struct Case
    {
        const char* name;
        int track;
        std::vector<int> notes;
        std::vector<int> shownParams;
        float base;
        int level;
        std::vector<std::pair<int, float>> expected; // step, value; empty: no fill at all
        // The -1 in the cases without a fill is never used as an index, because the loop moves on
        // before it would be read.
        int expectedParam;
    };
    // A fill leaves its first note without a lock and rises from the base to 0.55 on the last one.
    // Notes 121, 124 and 126 from base 0 give 0.275 on 124 and 0.55 on 126. Notes count from the
    // last half bar, steps 120 to 127, or, if fewer than two lie there, from the last twelve
    // steps, 116 to 127. So 113, 116 and 126 ramp over 116 and 126 and lock 126 alone, while 100
    // and 125 leave one note and no fill.
    const Case cases[] {
        { "two notes: one lock on the second at the full send target",
          2,
          { 120, 124 },
          { locks::kLockSend2 },
          0.2f,
          0,
          { { 124, 0.55f } },
          locks::kLockSend2 },
        { "three notes in the last half bar ramp the send",
          5,
          { 100, 116, 121, 124, 126 },
          { locks::kLockSend3 },
          0.0f,
          0,
          { { 124, 0.275f }, { 126, 0.55f } },
          locks::kLockSend3 },
        { "too few notes in the last half bar: the last twelve steps",
          6,
          { 113, 116, 126 },
          { locks::kLockSend1 },
          0.0f,
          0,
          { { 126, 0.55f } },
          locks::kLockSend1 },
        { "one note in the last twelve steps: no fill", 3, { 100, 125 }, { locks::kLockSend2 }, 0.0f, 1, {}, -1 },
        { "a parameter no lane shows gets no fill", 4, { 120, 124 }, { locks::kLockVolume }, 0.0f, 1, {}, -1 },
        { "the kick gets no fill below the top level", 0, { 120, 124 }, { locks::kLockPitch }, 0.0f, 2, {}, -1 },
    };

    for (const auto& c : cases)
        for (uint32_t seed = 0; seed < 10; ++seed)
        {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            LockMutationInputs inputs;
            inputs.window = LoopWindow::ofBars(0, 7);
            inputs.level = c.level;
            inputs.noteSteps[(size_t) c.track] = c.notes;
            for (auto p : c.shownParams)
                inputs.shown[(size_t) c.track][(size_t) p] = true;
            // All parameters share the case's base, so the ramp starts from a known value
            // whichever one is chosen.
            for (auto& row : inputs.base)
                row.fill(c.base);

            LockBlock block;
            mutateLocks(block.lanes(), inputs, seed);
            if (c.expected.empty())
            {
                EXPECT_EQ(block, LockBlock());
                continue;
            }
            // The whole block is compared, so a stray lock on another track, parameter or step
            // fails too. Encoding the expected value with the same function takes rounding out of
            // the comparison.
            LockBlock expected;
            for (const auto& [step, value] : c.expected)
                expected.at(c.track, c.expectedParam, step) = locks::encodeLockValue(c.expectedParam, value);
            EXPECT_EQ(block, expected);
        }
}

TEST(LockMutation, PitchFillsMoveInWholeSemitonesWithinAnOctaveAndOnlyWhereShown)
{
    auto inputs = richInputs(0, 8, 3);
    // The kick gets four notes in the last bar only, while the other tracks keep theirs on every
    // second step.
    inputs.noteSteps[0] = { 112, 116, 120, 124 };
    for (auto& row : inputs.base)
        row[locks::kLockPitch] = 10.0f; // a rise would pass the top of the range
    // Hides about a third of the track and parameter pairs in a diagonal pattern, so each track
    // has both shown and hidden parameters for the check below.
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            inputs.shown[(size_t) t][(size_t) p] = (t + p) % 3 != 0;

    std::set<int> filledParams;
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        // Each seed starts from an empty block, so any lock found afterwards goes back to a fill.
        LockBlock block;
        mutateLocks(block.lanes(), inputs, seed);
        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
                for (int s = 0; s < kNumSteps; ++s)
                {
                    if (block.at(t, p, s) == 0)
                        continue;
                    filledParams.insert(p);
                    EXPECT_TRUE(inputs.shown[(size_t) t][(size_t) p]) << "track " << t << " param " << p;
                    EXPECT_NE(std::find(kFillParameters.begin(), kFillParameters.end(), p), kFillParameters.end());
                    if (t == 0)
                        EXPECT_EQ(p, locks::kLockPitch);
                    if (p == locks::kLockPitch)
                    {
                        const float v = locks::decodeLockValue(p, block.at(t, p, s));
                        // Exact equality is meant: the decoded pitch must be a whole number, not
                        // merely close to one.
                        EXPECT_EQ(v, std::round(v));
                        EXPECT_GE(v, -12.0f);
                        EXPECT_LE(v, 12.0f);
                    }
                }
    }
    // Shows that pitch and send fills really occurred within the 200 seeds; otherwise the checks
    // inside the loop might never have run.
    EXPECT_TRUE(filledParams.count(locks::kLockPitch));
    EXPECT_TRUE(filledParams.count(locks::kLockSend2));
}

TEST(LockMutation, CollectsGroupsPerBarWithinTheirSizeLimit)
{
    LockBlock block;
    block.at(1, 4, 16) = 9; // one lock in bar 1
    block.at(1, 4, 32) = block.at(1, 4, 33) = block.at(1, 4, 34) = 9; // three in bar 2
    for (int s = 48; s < 52; ++s)
        block.at(1, 4, s) = 9; // four in bar 3
    block.at(0, 4, 16) = 9; // KICK
    // With 128 steps this is step 72, which lies in the bar starting at 64.
    block.at(2, 7, 200 % kNumSteps) = 9;

    struct Case
    {
        int maxCount;
        int level;
        std::vector<std::pair<int, int>> trackAndBarStart;
    };
    // A group larger than the limit is left out whole, not shortened: a limit of 3 keeps the three
    // locks of bar 2 but drops the four of bar 3. The kick's group appears only in the level 3
    // case. The order is by track first and then by bar, and the comparison depends on it.
    const Case cases[] {
        { 1, 0, { { 1, 16 }, { 2, 64 } } },
        { 3, 0, { { 1, 16 }, { 1, 32 }, { 2, 64 } } },
        { 16, 0, { { 1, 16 }, { 1, 32 }, { 1, 48 }, { 2, 64 } } },
        { 1, 3, { { 0, 16 }, { 1, 16 }, { 2, 64 } } },
    };
    for (const auto& c : cases)
    {
        const auto groups = collectLockedSteps(block.lanes(), LoopWindow::ofBars(0, 7), {}, {}, c.level, c.maxCount);
        std::vector<std::pair<int, int>> found;
        for (const auto& g : groups)
            found.emplace_back(g.track, g.barStart);
        EXPECT_EQ(found, c.trackAndBarStart) << "max " << c.maxCount << " level " << c.level;
    }

    // A window of one bar drops the groups of all other bars. The steps stay absolute, 48 to 51,
    // not counted from the start of the window.
    const auto inBar3 = collectLockedSteps(block.lanes(), LoopWindow::ofBars(3, 3), {}, {}, 0, 16);
    // An assertion rather than an expectation, since the next line indexes the first group.
    ASSERT_EQ(inBar3.size(), 1u);
    EXPECT_EQ(inBar3[0].steps, (std::vector<int> { 48, 49, 50, 51 }));
}

TEST(LockMutation, TheStageCutsTheMutatedLocksToTheWindowAndLeavesTheProjectAlone)
{
    ProjectStateService project { nullptr };
    const int pad = 3;
    BeatTracks tracks;
    for (int t = 0; t < kNumTracks; ++t)
        tracks[(size_t) t] = test::hitsAt({ 32, 36, 40, 44, 56, 60 });
    // Eight pitch locks on track 2, at steps 32 to 60, fill bars 2 and 3 with four each.
    std::vector<LockChange> changes;
    for (int s = 32; s < 64; s += 4)
        changes.push_back({ 2, locks::kLockPitch, s, 200 });
    project.applyLockChanges(pad, changes, "locks", true);

    struct Case
    {
        int startBar;
        int endBar;
    };
    // One usable window, one whose end lies before its start, and one with a negative start.
    for (const auto& c : { Case { 2, 3 }, Case { 3, 2 }, Case { -1, 1 } })
    {
        project.getBeat(pad).setProperty(keys::StartBeatKey, c.startBar, nullptr);
        project.getBeat(pad).setProperty(keys::EndBeatKey, c.endBar, nullptr);
        const auto treeBefore = project.stateTree.toXmlString();

        LockBlock stored;
        project.getBeatLockWindow(stored.lanes(), pad);

        // Two engines with the same seed: one is handed to the stage, the other skips a single
        // number. If they are equal afterwards, the stage drew exactly once, so random choices
        // made later do not depend on whether the window was usable.
        std::mt19937 rng(5), expectedRng(5);
        expectedRng.discard(1);
        LockBlock out;
        mutateLockWindow(out.lanes(), project, {}, pad, tracks, 3, rng);

        EXPECT_EQ(rng, expectedRng) << "one draw, whatever the window";
        EXPECT_EQ(project.stateTree.toXmlString(), treeBefore);
        const bool usable = c.startBar >= 0 && c.endBar >= c.startBar;
        // With an unusable window there is no mutation, and the stored locks come through as
        // getBeatLockWindow delivers them.
        if (! usable)
        {
            EXPECT_EQ(out, stored) << c.startBar << ".." << c.endBar;
            continue;
        }
        EXPECT_NE(out, stored);
        // Here 32 is the length of the two-bar window, not its start. Locks still at their project
        // steps 32 to 60 would fail this check.
        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
                for (int s = 32; s < kNumSteps; ++s)
                    EXPECT_EQ(out.at(t, p, s), 0) << "past the window: " << t << " " << p << " " << s;
    }
}
} // namespace quillon
