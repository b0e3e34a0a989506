/*
 * Tests setTrackSwings, which turns the swing flag of the listed tracks on or off in a project and
 * records the change for undo. The tests build a new ProjectStateService, call the function and
 * read the result back by three routes: the flags through isTrackSwingOn, the stored TrackSwings
 * node, and the undo history. They rest on one rule: a project without that node reads as all
 * tracks on, so the flags alone cannot tell a stored state from the default.
 */
#include <gtest/gtest.h>

#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"
#include "support/UndoNames.h"
#include "ui/beateditor/panels/SetTrackSwings.h"

namespace quillon
{
namespace
{
// Asks the project track by track instead of reading the node, so the result has kNumTracks
// entries even when nothing is stored.
std::vector<bool> flags(const ProjectStateService& project)
{
    std::vector<bool> on;
    for (int t = 0; t < kNumTracks; ++t)
        on.push_back(project.isTrackSwingOn(t));
    return on;
}

std::vector<int> allTracks() { return { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }; }

// The flags as a listener reads them at each swing notification.
struct SwingReader : public ProjectStateService::Listener
{
    // Registered for its whole life, so declare it after the project: it then goes first and can
    // still remove itself.
    explicit SwingReader(ProjectStateService& p) : project(p) { project.addListener(this); }
    ~SwingReader() override { project.removeListener(this); }
    void onDidChangeSwing() override { seen.push_back(flags(project)); }

    ProjectStateService& project;
    std::vector<std::vector<bool>> seen;
};

// An invalid tree means that no flag has been stored; looking the node up does not create it.
juce::ValueTree swingsNode(const ProjectStateService& project)
{
    return project.getProjectState().getChildWithName(keys::TrackSwings);
}
} // namespace

TEST(SetTrackSwings, TheFirstWriteStoresAllTwelveFlagsAsOneStepThatUndoRemoves)
{
    ProjectStateService project(nullptr);
    SwingReader listener(project);
    ASSERT_FALSE(swingsNode(project).isValid());

    setTrackSwings(project, { 0 }, false);

    const auto node = swingsNode(project);
    ASSERT_TRUE(node.isValid());
    // The call names one track, yet all twelve flags are stored with it.
    EXPECT_EQ(node.getNumProperties(), kNumTracks);
    auto expected = std::vector<bool>(kNumTracks, true);
    expected[0] = false;
    EXPECT_EQ(flags(project), expected);
    ASSERT_FALSE(listener.seen.empty());
    EXPECT_EQ(listener.seen.back(), expected);
    EXPECT_EQ(project.undoManager.getUndoDescription(), "Swing off");

    // Drops what the write reported, so that the last reading below can come only from the undo.
    listener.seen.clear();
    EXPECT_EQ(test::undoAllNames(project.undoManager), juce::StringArray { "Swing off" });
    EXPECT_FALSE(swingsNode(project).isValid());
    EXPECT_EQ(flags(project), std::vector<bool>(kNumTracks, true));
    // Listeners hear of the node's removal too, so the last thing they read is every track on.
    ASSERT_FALSE(listener.seen.empty());
    EXPECT_EQ(listener.seen.back(), std::vector<bool>(kNumTracks, true));
}

TEST(SetTrackSwings, WritesThatChangeNothingLeaveNoUndoStep)
{
    struct Case
    {
        const char* name;
        std::function<void(ProjectStateService&)> before;
        std::vector<int> tracks;
        bool on;
    };
    const Case cases[] = {
        { "All on a new project", [](ProjectStateService&) {}, allTracks(), true },
        { "None of the listed tracks exists", [](ProjectStateService&) {}, { -1, 12, 99 }, false },
        { "All on twelve stored true flags",
          [](ProjectStateService& p) {
              // Off and on again leaves twelve stored flags that are true, unlike the first case,
              // where no node exists.
              setTrackSwings(p, { 3 }, false);
              setTrackSwings(p, { 3 }, true);
          },
          allTracks(), true },
        { "None on twelve stored false flags", [](ProjectStateService& p) { setTrackSwings(p, allTracks(), false); },
          allTracks(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProjectStateService project(nullptr);
        c.before(project);
        const auto before = flags(project);
        // The setup may have added steps of its own. With those gone, canUndo speaks for the
        // tested call alone.
        project.undoManager.clearUndoHistory();

        setTrackSwings(project, c.tracks, c.on);

        EXPECT_FALSE(project.undoManager.canUndo());
        EXPECT_EQ(flags(project), before);
    }
}

TEST(SetTrackSwings, SetsOnlyTheListedTracksAndSkipsIndicesOutsideTheTracks)
{
    ProjectStateService project(nullptr);
    setTrackSwings(project, allTracks(), false);
    // Valid indices run from 0 to 11, so -1 and 12 are skipped while 2 and 11 are still written.
    setTrackSwings(project, { -1, 2, 11, 12 }, true);

    auto expected = std::vector<bool>(kNumTracks, false);
    expected[2] = expected[11] = true;
    EXPECT_EQ(flags(project), expected);
    EXPECT_EQ(swingsNode(project).getNumProperties(), kNumTracks) << "no flag for a track that does not exist";
    // The names come newest first, in the order in which the steps are undone.
    EXPECT_EQ(test::undoAllNames(project.undoManager), (juce::StringArray { "Swing on", "Swing off" }));
}
} // namespace quillon
