/*
 * Tests the edits on whole lock blocks, which hold one byte per track, parameter and step, with 0
 * for no lock. Slicing copies a loop window of a pad to the front of a block, diffing turns two
 * blocks into a list of changes, applying writes such a list into a block, and the held-row merge
 * picks each row from one of two blocks. Most results are compared with a block built by hand, so
 * a stray write anywhere fails the test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/LockBlockEdits.h"
#include "model/LoopWindow.h"
#include "support/LockBlock.h"

namespace quillon
{
using namespace locks;

namespace
{
// Every cell of a block different: 1 + (t * 15 + p + s) % 255.
std::unique_ptr<test::LockBlock> patternedBlock()
{
    // The pattern has no 0, so a copied cell can't be taken for a cleared one. The sum wraps: the
    // last cell has 11 * 15 + 14 + 127 = 306, which becomes 51 and is stored as 52.
    auto block = test::makeLockBlock();
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            for (int s = 0; s < kNumSteps; ++s)
                block->lanes()[t][p][s] = (uint8_t) (1 + (t * 15 + p + s) % 255);
    return block;
}

// Lane is the whole block and comes in by reference, so sizeof covers all tracks, parameters and
// steps and not just a pointer.
bool sameBlocks(const Lane& a, const Lane& b) { return std::memcmp(a, b, sizeof(Lane)) == 0; }
} // namespace

TEST(LockBlockEdits, SlicesTheLoopWindow)
{
    const auto pad = patternedBlock();
    struct Case
    {
        int startBar, endBar;
    };
    // The last three are reversed or reach outside the eight bars. Expected cells are worked out
    // from the window that ofBars returns, so the test doesn't depend on how it treats such bars.
    const Case cases[] = { { 6, 7 }, { 0, 7 }, { 2, 3 }, { 3, 1 }, { -1, 0 }, { 2, 9 } };
    for (const auto& c : cases)
    {
        const auto window = LoopWindow::ofBars(c.startBar, c.endBar);
        auto out = patternedBlock(); // stale content must go
        sliceBeatLocks(out->lanes(), pad->lanes(), window.startStep, window.length);

        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
                for (int i = 0; i < kNumSteps; ++i)
                {
                    const int padStep = window.startStep + i;
                    // Steps after the window, and window steps that fall outside the pad, must be
                    // written as 0.
                    const int expected =
                        i < window.length && padStep >= 0 && padStep < kNumSteps ? pad->lanes()[t][p][padStep] : 0;
                    ASSERT_EQ(out->lanes()[t][p][i], expected)
                        << c.startBar << ".." << c.endBar << " " << t << "/" << p << "/" << i;
                }
    }

    // Bars 6 to 7: window steps 0..31 are pad steps 96..127.
    auto out = test::makeLockBlock();
    sliceBeatLocks(out->lanes(), pad->lanes(), 96, 32);
    EXPECT_EQ(out->lanes()[3][4][0], pad->lanes()[3][4][96]);
    EXPECT_EQ(out->lanes()[3][4][31], pad->lanes()[3][4][127]);
    EXPECT_EQ(out->lanes()[3][4][32], 0);

    // Negative length and a window sliced onto itself.
    sliceBeatLocks(out->lanes(), pad->lanes(), 0, -5);
    // The block still held the slice of bars 6 to 7, so it is empty here only if a negative length
    // clears it.
    EXPECT_TRUE(sameBlocks(out->lanes(), test::LockBlock {}.lanes()));
    auto self = patternedBlock();
    // Source and result are one block, so steps 16 to 31 have to be read before the rest is
    // cleared.
    sliceBeatLocks(self->lanes(), self->lanes(), 16, 16);
    EXPECT_EQ(self->lanes()[1][2][0], pad->lanes()[1][2][16]);
    EXPECT_EQ(self->lanes()[1][2][15], pad->lanes()[1][2][31]);
    EXPECT_EQ(self->lanes()[1][2][16], 0);
}

TEST(LockBlockEdits, DiffListsChangedCellsInOrder)
{
    auto before = test::makeLockBlock();
    auto after = test::makeLockBlock();
    before->lanes()[2][1][9] = 7;
    after->lanes()[11][14][127] = 255;
    after->lanes()[0][5][3] = 1;
    after->lanes()[2][1][9] = 7; // unchanged
    after->lanes()[2][1][8] = 20;
    before->lanes()[0][5][100] = 4; // cleared

    // Starts with a leftover entry to show that the list is replaced and not added to.
    std::vector<LockChange> changes { { 9, 9, 9, 9 } };
    diffLocks(changes, before->lanes(), after->lanes());
    // Sorted by track, then parameter, then step, whatever order the cells were written in. A
    // removed lock is listed with value 0.
    const std::vector<LockChange> expected { { 0, 5, 3, 1 }, { 0, 5, 100, 0 }, { 2, 1, 8, 20 }, { 11, 14, 127, 255 } };
    EXPECT_EQ(changes, expected);

    diffLocks(changes, after->lanes(), after->lanes());
    EXPECT_TRUE(changes.empty());
}

TEST(LockBlockEdits, AppliesOnlyChangesALaneCanShow)
{
    auto lanes = test::makeLockBlock();
    // Gives the zero change below something to remove; on an empty cell the test would pass even
    // if that change were dropped.
    lanes->lanes()[0][kLockDrive][4] = 90;

    // In order: a shown parameter, a Drive lock (dropped), Drive cleared (accepted), Pan on KICK
    // (not shown there), Pan on RIM (shown), out-of-range cells, and a later change of the RIM cell.
    const std::vector<LockChange> changes {
        { 0, kLockPitch, 0, 128 }, { 0, kLockDrive, 5, 40 }, { 0, kLockDrive, 4, 0 }, { 0, kLockPan, 1, 40 },
        { 1, kLockPan, 1, 40 },    { 12, 0, 0, 1 },          { -1, 0, 0, 1 },         { 0, 15, 0, 1 },
        { 0, -1, 0, 1 },           { 0, 0, 128, 1 },         { 0, 0, -1, 1 },         { 1, kLockPan, 1, 41 },
    };
    applyLockChangesToLanes(lanes->lanes(), changes, kDefaultLockSlots);

    auto expected = test::makeLockBlock();
    expected->lanes()[0][kLockPitch][0] = 128;
    // Changes are applied in list order, so 41 replaces the 40 written earlier.
    expected->lanes()[1][kLockPan][1] = 41;
    EXPECT_TRUE(sameBlocks(lanes->lanes(), expected->lanes()));
}

TEST(LockBlockEdits, HeldRowsKeepTheirPreviousLocks)
{
    const auto previous = patternedBlock();
    auto proposed = test::makeLockBlock();
    proposed->lanes()[2][0][0] = 9;
    proposed->lanes()[3][0][0] = 9;
    // The track is free but Volume is held, so this 9 must not reach the result.
    proposed->lanes()[3][kLockVolume][7] = 9;

    std::array<bool, kNumTracks> heldTracks {};
    std::array<bool, kNumLockParameters> heldParams {};
    heldTracks[2] = true;
    heldParams[kLockVolume] = true;

    auto expected = test::makeLockBlock();
    std::memcpy(expected->lanes(), proposed->lanes(), sizeof(Lane));
    for (int t = 0; t < kNumTracks; ++t)
        for (int p = 0; p < kNumLockParameters; ++p)
            if (t == 2 || p == kLockVolume)
                std::memcpy(expected->lanes()[t][p], previous->lanes()[t][p], kNumSteps);

    auto out = test::makeLockBlock();
    keepHeldLockRows(out->lanes(), previous->lanes(), proposed->lanes(), heldTracks, heldParams);
    EXPECT_TRUE(sameBlocks(out->lanes(), expected->lanes()));
    EXPECT_EQ(out->lanes()[3][0][0], 9);
    EXPECT_EQ(out->lanes()[2][0][0], previous->lanes()[2][0][0]);

    // The result may replace either input.
    auto intoProposed = test::makeLockBlock();
    std::memcpy(intoProposed->lanes(), proposed->lanes(), sizeof(Lane));
    keepHeldLockRows(intoProposed->lanes(), previous->lanes(), intoProposed->lanes(), heldTracks, heldParams);
    EXPECT_TRUE(sameBlocks(intoProposed->lanes(), expected->lanes()));

    auto intoPrevious = patternedBlock();
    keepHeldLockRows(intoPrevious->lanes(), intoPrevious->lanes(), proposed->lanes(), heldTracks, heldParams);
    EXPECT_TRUE(sameBlocks(intoPrevious->lanes(), expected->lanes()));
}
} // namespace quillon
