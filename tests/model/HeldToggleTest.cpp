/*
 * Toggles bits of the held masks through the project service and watches the project state, the
 * undo history and a recording listener. Holding an entry sets its bit, releasing it clears the
 * bit, and a refused index leaves no property and no call.
 */
#include <gtest/gtest.h>

#include "model/HeldToggle.h"
#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
TEST(HeldToggle, HoldsAndReleasesBitsWithoutUndoAndTellsTheListeners)
{
    ProjectStateService service(nullptr);
    test::RecordingProjectListener recorder(service);
    auto project = service.getProjectState();

    toggleHeld(service, keys::HeldTracks, 3, kNumTracks, true);
    toggleHeld(service, keys::HeldTracks, 11, kNumTracks, true);
    EXPECT_EQ((int) project[keys::HeldTracks], (1 << 3) | (1 << 11));
    EXPECT_TRUE(service.getHeldTracks()[11]);

    toggleHeld(service, keys::HeldTracks, 3, kNumTracks, false);
    EXPECT_EQ((int) project[keys::HeldTracks], 1 << 11);
    toggleHeld(service, keys::HeldTracks, 11, kNumTracks, false);
    EXPECT_FALSE(project.hasProperty(keys::HeldTracks)) << "the last release removes the mask";

    // Two holds and two releases tell the listener four times, including the release that removes
    // the property.
    EXPECT_EQ(recorder.count("onDidChangeHeld()"), 4);
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST(HeldToggle, AnIndexOutsideTheListChangesNothing)
{
    ProjectStateService service(nullptr);
    test::RecordingProjectListener recorder(service);
    for (int index : { -1, 4, 31 })
        toggleHeld(service, keys::HeldFXRows, index, 4, true);
    // Index 31 is within the 40 entries and still refused; the mask is read as an int, where bit
    // 31 is the sign.
    toggleHeld(service, keys::HeldLockParams, 31, 40, true);
    EXPECT_FALSE(service.getProjectState().hasProperty(keys::HeldFXRows));
    EXPECT_FALSE(service.getProjectState().hasProperty(keys::HeldLockParams));
    EXPECT_TRUE(recorder.calls.isEmpty());
}
} // namespace quillon
