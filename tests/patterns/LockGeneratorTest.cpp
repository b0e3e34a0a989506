/*
 * Runs the whole lock generator on a busy beat and checks rules that must hold for any seed, not
 * exact locks. The fixture carries the inputs, a run reads the current block and writes the output
 * block, and a shared checker compares the two cell by cell. Current blocks are mostly filled with
 * nonzero old locks, which lets a test tell a kept cell from a cleared one. Narrower tests then
 * cover single behaviours, such as in-place runs, style fallback, bursts and hidden lanes.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/GeneratorVocabulary.h"
#include "model/LockSlotTable.h"
#include "patterns/LockGenFixtures.h"
#include "patterns/LockGenerator.h"

namespace quillon
{
using test::LockBlock;
using test::LockGenInputs;

namespace
{
using namespace locks;

// Old locks everywhere, so that clearing and keeping show.
void fillWithOldLocks(LockBlock& block, uint32_t seed)
{
    // The formula gives 1 to 255 and never 0, so a 0 found after a run must come from clearing. A
    // fixed seed keeps failures repeatable.
    std::mt19937 gen(seed);
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int s = 0; s < kNumSteps; ++s)
                block.at(t, p, s) = (uint8_t) (1 + gen() % 255);
}

// A busy beat on every track, with the default lanes plus sends and crush where a run can use them.
void setUpBeat(LockGenInputs& in)
{
    in.play(kickTrack, 0, 4);
    in.play(rimTrack, 3, 16);
    // The second pattern is appended after the first, so this track's hit list is not in step
    // order and the generator has to cope with that.
    in.play(rimTrack, 11, 32);
    in.play(snareTrack, 4, 8);
    in.play(snareTrack, 15, 32);
    in.play(clapTrack, 12, 16);
    in.play(hatTrack, 0, 2);
    in.play(openHatTrack, 2, 4);
    // Steps 6, 14 and so on already came from the line above, so this list contains duplicates as
    // well.
    in.play(openHatTrack, 6, 8); // shares steps with the closed hat
    in.play(lowTomTrack, 13, 16);
    in.play(midTomTrack, 14, 32);
    in.play(highTomTrack, 15, 16);
    in.play(rideTrack, 0, 4);
    in.play(crashTrack, 0, 32);
    in.play(cabasaTrack, 1, 2);

    in.showLaneSlots(kDefaultLockSlots);
    in.show(hatTrack, { kLockSend3 });
    in.show(snareTrack, { kLockCrush });
    in.show(clapTrack, { kLockSend3 });
    in.show(crashTrack, { kLockPitch, kLockPan, kLockSend3 });
    in.base[snareTrack][kLockDecay] = 0.6f;
    in.base[rideTrack][kLockSend3] = 0.3f;
    // Only the current block is filled. The output starts empty, so any old lock found there after
    // a run was carried over by the run itself.
    fillWithOldLocks(in.current, 4242);
}

struct Window
{
    int start;
    int length;
};

bool contains(const std::vector<int>& steps, int step)
{
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Checks everything a run must never do; returns the number of new locks it made.
int checkRun(const LockGenInputs& in)
{
    int made = 0;
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int s = 0; s < kNumSteps; ++s)
            {
                const uint8_t before = in.current.at(t, p, s);
                const uint8_t after = in.out.at(t, p, s);
                // With an empty or negative length this is false for each step, so the whole block
                // must then be unchanged.
                const bool inWindow = s >= in.start && s < in.start + in.length;
                const bool regenerated = inWindow && in.shown[(size_t) t][(size_t) p] && ! in.held[(size_t) p];
                if (! regenerated)
                {
                    EXPECT_EQ(after, before) << "track " << t << " param " << p << " step " << s;
                    continue;
                }
                // A cleared cell is a valid result and is not counted as a new lock.
                if (after == 0)
                    continue;

                ++made;
                EXPECT_TRUE(contains(in.hits[(size_t) t], s)) << "lock off the hits: track " << t << " step " << s;
                EXPECT_NE(t, (int) crashTrack) << "param " << p << " step " << s;
                if (t == kickTrack)
                {
                    EXPECT_EQ(p, (int) kLockPitch) << "step " << s;
                }
            }
    return made;
}
} // namespace

TEST(LockGenerator, RunsKeepWhatTheyMayNotTouchAndLockOnlyHits)
{
    const Window windows[] { { 0, 128 }, { 32, 64 }, { 112, 16 } };
    const std::vector<int> heldSets[] { {}, { kLockPan }, { kLockPitch, kLockSend3 } };

    for (const int style : { 0, 1, 2 })
    {
        int runsWithLocks = 0;
        for (const float density : test::kLevels)
            for (const float tension : test::kLevels)
                for (uint32_t seed = 1; seed <= 6; ++seed)
                {
                    // Seeds 1 to 6 use each window twice. The held set is picked from seed / 3
                    // plus the style, so the pairing differs between styles: seed 1 holds nothing
                    // in style 0 but Pan in style 1.
                    const auto& window = windows[seed % 3];
                    const auto& heldSet = heldSets[(seed / 3 + (uint32_t) style) % 3];
                    SCOPED_TRACE(testing::Message() << "style " << style << " density " << density << " tension "
                                                    << tension << " seed " << seed << " window " << window.start);
                    LockGenInputs in;
                    setUpBeat(in);
                    in.start = window.start;
                    in.length = window.length;
                    for (const int p : heldSet)
                        in.held[(size_t) p] = true;
                    in.style = style;
                    in.density = density;
                    in.tension = tension;
                    in.seed = seed * 7919u;
                    in.run();

                    runsWithLocks += checkRun(in) > 0 ? 1 : 0;

                    // The same inputs and seed give the same block.
                    const LockBlock first(in.out);
                    // Junk in the output must not affect the second run. It also exposes any cell
                    // that a run fails to write, since 0x5a would remain there.
                    in.out.fill(0x5a);
                    in.run();
                    EXPECT_EQ(in.out, first);
                }
        // There are 3 * 3 * 6 = 54 runs for each style, and more than half must produce locks.
        // Without this, a generator that only cleared lanes would pass the checks above.
        EXPECT_GT(runsWithLocks, 27) << "style " << style;
    }
}

// The default window covers all 128 steps and the old locks are nonzero, so a 0 shows that the
// lane was cleared and received nothing new, even on steps with hits.
TEST(LockGenerator, CrashAndKickLanesAreClearedInTheWindow)
{
    LockGenInputs in;
    setUpBeat(in);
    in.seed = 11;
    in.run();

    for (int s = 0; s < kNumSteps; ++s)
    {
        for (const int p : { kLockPitch, kLockPan, kLockSend3, kLockVolume })
            EXPECT_EQ(in.out.at(crashTrack, p, s), 0) << p << " " << s;
        for (const int p : { kLockDecay, kLockVolume, kLockFilter })
            EXPECT_EQ(in.out.at(kickTrack, p, s), 0) << p << " " << s;
    }
}

TEST(LockGenerator, NothingShownOrNoWindowLeavesTheBlockAsItWas)
{
    struct Case
    {
        const char* name;
        bool showLanes;
        int length;
    };
    const Case cases[] {
        { "no lanes shown", false, 128 },
        { "empty window", true, 0 },
        { "negative window", true, -16 },
    };

    for (const auto& c : cases)
        for (const int style : { 0, 1, 2 })
            for (const float level : test::kLevels)
            {
                SCOPED_TRACE(testing::Message() << c.name << " style " << style << " level " << level);
                LockGenInputs in;
                setUpBeat(in);
                // Hiding all lanes leaves no cell that the run may regenerate, whatever the
                // window.
                if (! c.showLanes)
                    in.shown = {};
                in.length = c.length;
                in.style = style;
                in.density = level;
                in.tension = level;
                in.run();
                // The output began empty, so equality means the run still copies the current block
                // when it has nothing to generate.
                EXPECT_EQ(in.out, in.current);
            }
}

TEST(LockGenerator, RunsWithoutHitsOnlyClearTheShownUnheldLanes)
{
    LockGenInputs in;
    setUpBeat(in);
    in.hits = {};
    in.start = 16;
    in.length = 32;
    in.held[kLockVolume] = true;
    in.density = 1.0f;
    in.tension = 1.0f;
    in.style = 2;
    in.run();

    EXPECT_EQ(checkRun(in), 0);
    // The window is steps 16 to 47. Decay at step 20 is cleared, Volume at the same step stays
    // because it is held, and Decay at 48 stays because it is the first step past the end.
    EXPECT_EQ(in.out.at(snareTrack, kLockDecay, 20), 0);
    EXPECT_EQ(in.out.at(snareTrack, kLockVolume, 20), in.current.at(snareTrack, kLockVolume, 20));
    EXPECT_EQ(in.out.at(snareTrack, kLockDecay, 48), in.current.at(snareTrack, kLockDecay, 48));
}

TEST(LockGenerator, OutMayBeTheCurrentBlock)
{
    for (const int style : { 0, 2 })
    {
        LockGenInputs in;
        setUpBeat(in);
        in.style = style;
        in.density = 1.0f;
        in.tension = 1.0f;
        in.seed = 31;
        in.run();

        LockBlock block(in.current);
        // The same lanes serve as source and destination. The result must equal the run with
        // separate blocks, so the generator cannot rely on old values still being present in the
        // current block after it has started to write.
        generateLocks(block.lanes(), block.lanes(), in.start, in.length, in.base, in.hits, in.density, in.tension,
                      in.seed, in.held, in.style, in.shown);
        EXPECT_EQ(block, in.out) << style;
    }
}

TEST(LockGenerator, HipHopBelowBothHighRunsAsPlain)
{
    for (const float density : test::kLevels)
        for (const float tension : test::kLevels)
        {
            // Exact comparison works because both values come straight from the level table. With
            // both at High, Hip-Hop takes the techno gestures and is not expected to match the
            // plain style.
            if (density == 1.0f && tension == 1.0f)
                continue;
            LockGenInputs hipHop;
            setUpBeat(hipHop);
            hipHop.density = density;
            hipHop.tension = tension;
            hipHop.seed = 77;
            hipHop.style = 1;
            hipHop.run();

            LockGenInputs plain;
            setUpBeat(plain);
            plain.density = density;
            plain.tension = tension;
            plain.seed = 77;
            // The style stays at the fixture's default of 0, the plain one.
            plain.run();

            EXPECT_EQ(hipHop.out, plain.out) << density << " " << tension;
        }
}

TEST(LockGenerator, SeedsChangeTheLocks)
{
    LockGenInputs in;
    setUpBeat(in);
    in.density = 1.0f;
    in.tension = 1.0f;
    in.run();
    // The reference is the default seed 1; it is copied because later runs overwrite the output
    // block.
    const LockBlock first(in.out);

    int different = 0;
    for (uint32_t seed = 2; seed <= 10; ++seed)
    {
        in.seed = seed;
        in.run();
        different += in.out != first ? 1 : 0;
    }
    // Nine other seeds are tried and up to two may repeat the first result, since different draws
    // can still lead to the same locks.
    EXPECT_GE(different, 7);
}

TEST(LockGenerator, TechnoBurstCrushesAFewHitsOfOneBarAtHighTensionOnly)
{
    // Crush on the snare is the only thing a run can move: LFOs never take Crush, and there is
    // nothing a fill or an accent could use.
    for (const float tension : test::kLevels)
    {
        int runsWithBurst = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            SCOPED_TRACE(testing::Message() << "tension " << tension << " seed " << seed);
            LockGenInputs in;
            // Together the two patterns give three hits a bar: steps 4, 6 and 12 in the first one.
            in.play(snareTrack, 4, 8);
            in.play(snareTrack, 6, 16);
            in.show(snareTrack, { kLockCrush });
            in.style = 2;
            in.tension = tension;
            in.density = 0.5f;
            in.seed = seed;
            in.run();

            const auto locked = test::lockedSteps(in.out, snareTrack, kLockCrush);
            // The outcome depends on the tension level: Low never makes a burst, High makes one
            // for each seed tried, and Mid makes one for some seeds only.
            if (tension == 0.0f)
            {
                EXPECT_TRUE(locked.empty());
                continue;
            }
            if (tension == 1.0f)
            {
                EXPECT_FALSE(locked.empty());
            }
            if (locked.empty())
                continue;

            ++runsWithBurst;
            EXPECT_LE(locked.size(), 6u);
            const float scale = tension == 1.0f ? 1.0f : 0.75f;
            for (const auto& [step, value] : locked)
            {
                // The crush amount grows with the tension scale: 0.2 + 0.4 * 0.75 = 0.5 at Mid and
                // 0.2 + 0.4 = 0.6 at High.
                EXPECT_NEAR(value, 0.2f + 0.4f * scale, 1e-5f) << step;
            }
            if (tension < 1.0f)
            {
                // The map is sorted by step, so comparing the bars of its first and last entries
                // covers those between. High is left out of this check.
                EXPECT_EQ(locked.begin()->first / 16, locked.rbegin()->first / 16); // one burst, one bar
            }
        }
        if (tension == 0.5f)
        {
            // Both bounds are needed to show that chance decides at Mid: neither none nor all of
            // the 40 seeds may give a burst.
            EXPECT_GT(runsWithBurst, 0);
            EXPECT_LT(runsWithBurst, 40);
        }
    }
}

TEST(LockGenerator, HiddenParametersOfAGroupKeepTheirLocksWhereAMotionWroteThem)
{
    // Pan is shown on the closed hat only; the open hat's pan stays as it was on its own hits.
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        LockGenInputs in;
        // The closed hat plays the even steps and the open hat the odd ones, so a motion over the
        // merged group also passes over hits whose Pan lane is hidden.
        in.play(hatTrack, 0, 2);
        in.play(openHatTrack, 1, 2);
        in.show(hatTrack, { kLockPan });
        fillWithOldLocks(in.current, seed);
        in.style = 2;
        in.density = 1.0f;
        in.seed = seed;
        in.run();

        int hatLocks = 0;
        for (int s = 0; s < kNumSteps; ++s)
        {
            EXPECT_EQ(in.out.at(openHatTrack, kLockPan, s), in.current.at(openHatTrack, kLockPan, s)) << s;
            // The closed hat's old locks are cleared by the run, so a nonzero byte here is a new
            // lock.
            hatLocks += in.out.at(hatTrack, kLockPan, s) != 0 ? 1 : 0;
        }
        // Confirms that a motion really ran for this seed; without one, the open hat's lane would
        // be unchanged for no telling reason.
        EXPECT_GT(hatLocks, 1) << seed;
    }
}
} // namespace quillon
