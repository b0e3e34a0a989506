/*
 * Drives a step drag as the pointer would: press, optional moves through commitDrawSteps, then
 * commit on release. The tests check the resulting steps and how many undo steps they cost.
 */
#include <gtest/gtest.h>

#include "model/ProjectStateService.h"
#include "patterns/StepToggleDrag.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
constexpr int kDragPad = 1;

struct StepToggleDragTest : ::testing::Test
{
    ProjectStateService service { nullptr };
    StepToggleDrag drag;

    // Sets a loop over bars 0 and 1 with one hit on step 3 of track 4. Clearing the history last
    // keeps this setup out of the undo counts.
    void SetUp() override
    {
        service.setSelectedBeat(kDragPad);
        auto beat = service.getBeat(kDragPad);
        beat.setProperty(keys::StartBeatKey, 0, nullptr);
        beat.setProperty(keys::EndBeatKey, 1, nullptr);
        service.getBeatSlot(kDragPad).tracks[4] = test::hitsAt({ 3 });
        service.writeBeatsToState();
        service.undoManager.clearUndoHistory();
    }

    std::vector<int> steps() const
    {
        std::vector<int> result;
        for (const auto& e : service.getBeatSlot(kDragPad).tracks[4])
            result.push_back(e.step);
        return result;
    }

    // Counts by really undoing, so it rolls the pattern back and belongs at the end of a test. A
    // failed undo also ends the loop.
    int undoSteps()
    {
        int count = 0;
        while (service.undoManager.canUndo() && service.undoManager.undo())
            ++count;
        return count;
    }
};
} // namespace

TEST_F(StepToggleDragTest, DraggingRightFillsAndBackLeftClearsInOneDrawStepsTransaction)
{
    drag.press(service, 4, 3, false);
    commitDrawSteps(drag, 6);
    EXPECT_EQ(steps(), std::vector<int>({ 3, 4, 5, 6 }));
    commitDrawSteps(drag, 6);
    // Moving back from 6 to 4 clears 4, 5 and 6, while the pressed step 3 stays on.
    commitDrawSteps(drag, 4);
    EXPECT_EQ(steps(), std::vector<int>({ 3 }));
    EXPECT_EQ(service.undoManager.getUndoDescription(), "Draw steps");

    drag.commit();
    EXPECT_EQ(steps(), std::vector<int>({ 3 })) << "the release does not toggle the pressed step again";
    EXPECT_EQ(drag.anchorStep, -1);
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(StepToggleDragTest, AReleaseWithoutADragTogglesThePressedStepAndItsLoopCopies)
{
    drag.press(service, 4, 19, true);
    drag.commit();
    EXPECT_EQ(steps(), std::vector<int>({ 3, 19 })) << "step 19's copy in bar 0 is 3, already on";
    EXPECT_EQ(service.undoManager.getUndoDescription(), "Toggle step");

    // Step 3 is on, so this press turns it off, and its copy 3 + 16 = 19 goes with it.
    drag.press(service, 4, 3, true);
    drag.commit();
    EXPECT_TRUE(steps().empty()) << "off: the step and its copy in bar 1 go";

    drag.commit();
    commitDrawSteps(drag, 9);
    EXPECT_TRUE(steps().empty()) << "an idle drag does nothing";
    EXPECT_EQ(undoSteps(), 2);
}
} // namespace quillon
