/*
 * Tests choosing which parameter a lock lane shows, on a project whose SNARE lanes and locks are
 * set up beforehand. A parameter already shown in another lane trades places with the current one;
 * a new parameter takes the lane and removes the locks of the one it replaces on every pad. The
 * tests read the stored lane text and the lock counts, then undo to see that one step brings
 * everything back.
 */
#include <gtest/gtest.h>

#include "model/LockLaneChoice.h"
#include "model/LockParameters.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"
#include "support/UndoNames.h"

namespace quillon
{
namespace
{
using namespace locks;
constexpr int snare = 2;

// SNARE shows Volume, Pan, Pitch and Attack; its Pitch lane holds 37 locks over three pads.
struct LockLaneChoiceTest : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override
    {
        juce::ValueTree slots("LockSlots");
        // Parameter numbers in lane order: 5 is Volume, 4 Pan, 0 Pitch and 6 Attack.
        slots.setProperty(lockSlotsKey(snare), "5,4,0,6", nullptr);
        service.getProjectState().appendChild(slots, nullptr);
        const std::pair<int, int> padsAndCounts[] = { { 0, 20 }, { 7, 16 }, { 15, 1 } };
        for (const auto& [pad, count] : padsAndCounts)
        {
            std::vector<LockChange> changes;
            // Every third step gets a lock; the 20 on pad 0 end at step 57, well inside the 128
            // steps.
            for (int s = 0; s < count; ++s)
                changes.push_back({ snare, kLockPitch, s * 3, 200 });
            service.applyLockChanges(pad, changes, "Draw locks", false);
        }
        service.applyLockChanges(0, { { snare, kLockVolume, 5, 100 } }, "Draw locks", false);
        // Drops the steps that the setup may have recorded, so that the tests see only the undo
        // step of the choice itself.
        service.undoManager.clearUndoHistory();
    }

    juce::String slotsText() const
    {
        return service.getProjectState().getChildWithName("LockSlots").getProperty(lockSlotsKey(snare)).toString();
    }
    juce::ValueTree stepLocks() const { return service.getProjectState().getChildWithName("StepLocks"); }
};
} // namespace

TEST_F(LockLaneChoiceTest, CountsTheLocksOfOneParameterOverEveryPad)
{
    EXPECT_EQ(countLocksOnAllPads(service, snare, kLockPitch), 37);
    EXPECT_EQ(countLocksOnAllPads(service, snare, kLockVolume), 1);
    EXPECT_EQ(countLocksOnAllPads(service, snare, kLockDecay), 0);
    // A track or parameter outside the tables counts as having no locks.
    EXPECT_EQ(countLocksOnAllPads(service, 12, kLockPitch), 0);
    EXPECT_EQ(countLocksOnAllPads(service, snare, 15), 0);
}

TEST_F(LockLaneChoiceTest, AParameterShownElsewhereSwapsTheLanesAndKeepsEveryLock)
{
    // Lane 2 shows Pitch and lane 0 Volume, so 5,4,0,6 becomes 0,4,5,6. No lock is lost, since
    // both parameters stay visible.
    ASSERT_TRUE(chooseLockLaneParameter(service, snare, 2, kLockVolume));
    EXPECT_EQ(slotsText(), "0,4,5,6");
    EXPECT_EQ(countLocksOnAllPads(service, snare, kLockPitch), 37);
    // Reading the names also undoes the steps, which is why the next line finds the old lanes
    // again.
    EXPECT_EQ(test::undoAllNames(service.undoManager), juce::StringArray { "Lock lane: Volume" });
    EXPECT_EQ(slotsText(), "5,4,0,6");
}

TEST_F(LockLaneChoiceTest, ANewParameterClearsTheOldOnesLocksOnEveryPadInOneUndoStep)
{
    ASSERT_TRUE(chooseLockLaneParameter(service, snare, 2, kLockDecay));
    EXPECT_EQ(slotsText(), "5,4,2,6");
    for (int pad = 0; pad < kNumPads; ++pad)
        EXPECT_FALSE(stepLocks().hasProperty(lockKey(pad, snare, kLockPitch))) << pad;
    // Volume keeps its lane, so its lock on the same pad and track has to survive.
    EXPECT_TRUE(stepLocks().hasProperty(lockKey(0, snare, kLockVolume)));

    EXPECT_EQ(test::undoAllNames(service.undoManager), juce::StringArray { "Lock lane: Decay" });
    EXPECT_EQ(slotsText(), "5,4,0,6");
    EXPECT_EQ(countLocksOnAllPads(service, snare, kLockPitch), 37);
}

TEST_F(LockLaneChoiceTest, RefusedChoicesChangeNothingAndLeaveNoUndoStep)
{
    // Pitch is already in lane 2; the others have a track, lane or parameter just outside its
    // range.
    const std::array<int, 3> refused[] = { { snare, 2, kLockPitch }, { 12, 0, kLockDecay },     { -1, 0, kLockDecay },
                                           { snare, 4, kLockDecay }, { snare, -1, kLockDecay }, { snare, 0, 15 },
                                           { snare, 0, -1 } };
    for (const auto& [track, lane, param] : refused)
        EXPECT_FALSE(chooseLockLaneParameter(service, track, lane, param)) << track << " " << lane << " " << param;
    EXPECT_FALSE(service.undoManager.canUndo());
    EXPECT_EQ(slotsText(), "5,4,0,6");
}

TEST(LockLaneChoice, AProjectWithoutStoredLanesOrLocksGetsItsLaneNodeInTheSameStep)
{
    ProjectStateService service(nullptr);
    ASSERT_FALSE(service.getProjectState().getChildWithName("LockSlots").isValid());
    ASSERT_TRUE(chooseLockLaneParameter(service, 0, 0, kLockCrush));
    EXPECT_TRUE(service.getProjectState().getChildWithName("LockSlots").hasProperty(lockSlotsKey(0)));
    // A single undo must remove the node as well as the lane text, so both belong to the same
    // step.
    service.undoManager.undo();
    EXPECT_FALSE(service.getProjectState().getChildWithName("LockSlots").isValid());
}
} // namespace quillon
