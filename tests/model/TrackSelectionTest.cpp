/*
 * Exercises the selection held by a ProjectStateService: which tracks count as selected, what
 * selecting a single track does and which bar is shown. Each test or table case builds its own
 * service, so no selection carries over.
 */
#include <gtest/gtest.h>

#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"

namespace quillon
{
TEST(TrackSelection, SelectedTracksAscendOrAreAllTracksWhenNoneIsSelected)
{
    struct Case
    {
        std::vector<int> selected, expected;
    };
    const Case cases[] = {
        { {}, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { { 3, 1 }, { 1, 3 } },
        { { 11 }, { 11 } },
    };
    for (const auto& c : cases)
    {
        ProjectStateService service(nullptr);
        for (int t : c.selected)
            service.setTrackSelected(t, true);
        EXPECT_EQ(service.getSelectedTracks(), c.expected);
    }
}

TEST(TrackSelection, SelectOnlyTrackLeavesOneTrackEvenWhileOneMustStaySelected)
{
    ProjectStateService service(nullptr);
    for (int t : { 2, 5, 9 })
        service.setTrackSelected(t, true);
    // With this flag on, the later move from track 5 to track 7 must still end with 7 alone,
    // although 5 is the last selected track at that point.
    service.keepOneTrackSelected = true;
    test::RecordingProjectListener recorder(service);

    service.selectOnlyTrack(5);
    EXPECT_EQ(service.getSelectedTracks(), std::vector<int>({ 5 }));
    // Twelve calls, the number of tracks, although only tracks 2 and 9 change.
    EXPECT_EQ(recorder.count("onDidChangeTrackStates()"), 12);
    EXPECT_FALSE(service.undoManager.canUndo());

    service.selectOnlyTrack(7);
    EXPECT_EQ(service.getSelectedTracks(), std::vector<int>({ 7 }));

    recorder.clear();
    // Tracks run from 0 to 11, so 12 and -1 lie just outside; both must leave the selection alone
    // and notify nobody.
    service.selectOnlyTrack(12);
    service.selectOnlyTrack(-1);
    EXPECT_EQ(service.getSelectedTracks(), std::vector<int>({ 7 }));
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST(TrackSelection, TheShownBarIsZeroUntilSetAndNeverLeavesThePad)
{
    ProjectStateService service(nullptr);
    EXPECT_EQ(service.getSelectedBeatEditorBar(), 0);
    service.setSelectedBar(5);
    EXPECT_EQ(service.getSelectedBeatEditorBar(), 5);
    // Writing the property directly goes round the setter, so the getter itself has to limit the
    // value: 42 reads as 7 and -3 as 0.
    service.superTemporaryState.setProperty("SelectedBeatEditorBarID", 42, nullptr);
    EXPECT_EQ(service.getSelectedBeatEditorBar(), 7);
    service.superTemporaryState.setProperty("SelectedBeatEditorBarID", -3, nullptr);
    EXPECT_EQ(service.getSelectedBeatEditorBar(), 0);
}
} // namespace quillon
