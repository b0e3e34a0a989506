/*
 * Checks single step toggles and their repetition over the loop bars, on a pad whose loop covers
 * bars 1 to 4. An edit has to reach both the cached beat slot and the state tree, and steps()
 * compares the two each time it is read. The last argument of toggleStep decides whether the edit
 * opens its own undo step or joins the transaction already open.
 */
#include <gtest/gtest.h>

#include "model/EventPacking.h"
#include "model/ProjectStateService.h"
#include "patterns/StepToggles.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
constexpr int kTogglePad = 6;

struct StepTogglesTest : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override
    {
        service.setSelectedBeat(kTogglePad);
        auto beat = service.getBeat(kTogglePad);
        beat.setProperty(keys::StartBeatKey, 1, nullptr);
        beat.setProperty(keys::EndBeatKey, 4, nullptr);
        // Step 5 lies in bar 0, before the loop, and step 40 in bar 2, inside it.
        service.getBeatSlot(kTogglePad).tracks[2] = test::hitsAt({ 5, 40 }, 90);
        service.writeBeatsToState();
        service.undoManager.clearUndoHistory();
    }

    std::vector<int> steps(int track) const
    {
        std::vector<int> result;
        for (const auto& e : unpackEventsV3(service.getBeatTrack(kTogglePad, track)[keys::TrackEventsV3]))
            result.push_back(e.step);
        EXPECT_EQ(service.getBeatSlot(kTogglePad).tracks[(size_t) track],
                  unpackEventsV3(service.getBeatTrack(kTogglePad, track)[keys::TrackEventsV3]))
            << "the cache and the tree agree";
        return result;
    }
};
} // namespace

// Each click with its own transaction costs one undo, so two undos bring back the starting steps
// and leave the history empty.
TEST_F(StepTogglesTest, AClickAddsOneDefaultHitOrRemovesTheStepAsOneUndoStep)
{
    EXPECT_TRUE(toggleStep(service, 2, 20, true, true));
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 20, 40 }));
    // Events are kept in step order, so the new hit on 20 sits at index 1, between 5 and 40. It
    // gets the default velocity of 100 and not the 90 of its neighbours.
    const auto added = service.getBeatSlot(kTogglePad).tracks[2][1];
    EXPECT_EQ(added, BeatEventV3({ 20, 0, 100, false, 2 }));
    EXPECT_EQ(service.undoManager.getUndoDescription(), "Set step active");

    EXPECT_TRUE(toggleStep(service, 2, 40, false, true));
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 20 }));

    service.undoManager.undo();
    service.undoManager.undo();
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 40 }));
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST_F(StepTogglesTest, NothingIsWrittenWhereTheStepIsAlreadySoOrTheInputIsBad)
{
    // A copy, so it can be compared with the cache after the rejected edits.
    const auto before = service.getBeatSlot(kTogglePad).tracks;
    EXPECT_FALSE(toggleStep(service, 2, 5, true, true)) << "no second hit on a step";
    EXPECT_FALSE(toggleStep(service, 2, 6, false, true));
    EXPECT_FALSE(toggleStep(service, 12, 6, true, true));
    EXPECT_FALSE(toggleStep(service, -1, 6, true, true));
    EXPECT_FALSE(toggleStep(service, 2, 128, true, true));
    EXPECT_FALSE(toggleStep(service, 2, -1, true, true));

    // Removed without the undo manager, so the final check that nothing can be undone still holds.
    service.getBeat(kTogglePad).getChildWithName(keys::Tracks).removeChild(3, nullptr);
    EXPECT_FALSE(toggleStep(service, 3, 6, true, true)) << "no node: the cache is left alone too";

    // The file is deleted when this object goes out of scope, so it has to outlive the toggle
    // below.
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    service.renderedBeatFiles[kTogglePad] = rendered.getFile().getFullPathName();
    EXPECT_FALSE(toggleStep(service, 2, 6, true, true)) << "a rendered pad is edited in its waveform";

    EXPECT_EQ(service.getBeatSlot(kTogglePad).tracks, before);
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST_F(StepTogglesTest, CommandRepeatsTheEditAcrossTheLoopBarsInTheSameStep)
{
    // Loop bars 1..4; step 37 is column 5 of bar 2.
    service.undoManager.beginNewTransaction("Set step active");
    ASSERT_TRUE(toggleStep(service, 2, 37, true, false));
    // Toggling handles step 37 itself, and this call adds column 5 in the other loop bars: 21, 53
    // and 69. Both join the transaction opened above, so one undo takes back the four hits.
    applyStepAcrossLoopBars(service, 2, 37, true);
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 21, 37, 40, 53, 69 }));

    service.undoManager.beginNewTransaction("Set step active");
    ASSERT_TRUE(toggleStep(service, 2, 21, false, false));
    applyStepAcrossLoopBars(service, 2, 21, false);
    // Step 5 is in the same column but in bar 0, outside the loop, so clearing the copies leaves
    // it alone.
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 40 }));

    service.undoManager.undo();
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 21, 37, 40, 53, 69 }));
    service.undoManager.undo();
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 40 }));
    EXPECT_FALSE(service.undoManager.canUndo());

    applyStepAcrossLoopBars(service, 2, 5, true);
    EXPECT_EQ(steps(2), std::vector<int>({ 5, 40 })) << "a step outside the loop range has no copies";
}
} // namespace quillon
