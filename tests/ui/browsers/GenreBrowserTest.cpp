/*
 * Tests the genre popup on its own, in a plain component that takes the place of the root view. A
 * click on a row goes to the list's model, which sets the genre of the selected prompt as one undo
 * step and closes the popup through its container. The container counts its closings in the rig,
 * so the tests can tell a popup that closed once from one that closed twice or not at all.
 */
#include <gtest/gtest.h>

#include "BrowserTestRig.h"
#include "model/Keys.h"
#include "support/MouseEvents.h"
#include "ui/browsers/GenreBrowserComponent.h"
#include "ui/browsers/GenreBrowserContainerView.h"

namespace quillon::test
{
namespace
{
// The genre popup open in a stand-in root view, as the root view opens it.
struct GenreRig : BrowserRig
{
    // The panel is given a pointer to the container, because a click in its list has to close the
    // popup around it.
    GenreRig()
    {
        root.setSize(1074, 563);
        container.setBounds(root.getLocalBounds());
        container.setContent(std::make_unique<GenreBrowserComponent>(project, &container));
        root.addAndMakeVisible(container);
    }

    // A ValueTree is a handle to shared data, so setting a property on the result changes the
    // project's own prompt.
    juce::ValueTree prompt() { return project.getPrompt(project.getSelectedPrompt()); }
    GenreBrowserComponent& panel() { return *container.getContent(); }
    void click(int row) { panel().namesModel->listBoxItemClicked(row, mouseEventAt(panel().list, { 5.0f, 5.0f })); }
    bool isOpen() const { return container.getParentComponent() == &root; }

    // root and closes come before the container, so both still exist while the container is being
    // destroyed.
    juce::Component root;
    int closes = 0;
    GenreBrowserContainerView container { project, { 24, 382, 142, GenreBrowserContainerView::contentHeight }, [this] {
                                             ++closes;
                                         } };
};
} // namespace

TEST(GenreBrowser, ListsTheGeneratorsOfferedGenresWithNothingSelected)
{
    GenreRig rig;
    EXPECT_EQ(rig.panel().namesModel->names, juce::StringArray({ "Hip-Hop", "Techno", "Drum'n'Bass", "Mixed" }));
    EXPECT_EQ(rig.panel().list.getSelectedRow(), -1);
    EXPECT_EQ(rig.panel().getBounds(), juce::Rectangle<int>(24, 382, 142, 102));
    // The list is inset by 13 at the sides and 10 above and below: 142 - 26 = 116 and 102 - 20 =
    // 82.
    EXPECT_EQ(rig.panel().list.getBounds(), juce::Rectangle<int>(13, 10, 116, 82));
}

TEST(GenreBrowser, AnotherGenreIsOneUndoStepAndClosesThePopup)
{
    GenreRig rig;
    // Written without an undo manager, so the starting genre is not a step that the undo below
    // could take back.
    rig.prompt().setProperty(keys::PromptGenre, "Hip-Hop", nullptr);
    rig.project.undoManager.clearUndoHistory();

    rig.click(2);
    EXPECT_EQ(rig.prompt()[keys::PromptGenre].toString(), "Drum'n'Bass");
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), "Set prompt genre");
    EXPECT_EQ(rig.closes, 1);
    EXPECT_FALSE(rig.isOpen());

    rig.project.undoManager.undo();
    EXPECT_EQ(rig.prompt()[keys::PromptGenre].toString(), "Hip-Hop");
}

TEST(GenreBrowser, TheCurrentGenreAsTheProjectReportsItAddsNoStep)
{
    struct Case
    {
        const char* stored;
        int row;
    };
    // "House" is reported as "Mixed": choosing "Mixed" keeps the stored text.
    for (const auto& c : { Case { "Techno", 1 }, Case { "House", 3 }, Case { "Dubstep", 3 } })
    {
        SCOPED_TRACE(c.stored);
        GenreRig rig;
        rig.prompt().setProperty(keys::PromptGenre, c.stored, nullptr);
        rig.project.undoManager.clearUndoHistory();
        // Row 3 is "Mixed". Comparing it with the stored "House" would find a difference and
        // overwrite the text; comparing it with the reported genre finds none.
        rig.click(c.row);
        EXPECT_EQ(rig.prompt()[keys::PromptGenre].toString(), c.stored);
        EXPECT_FALSE(rig.project.undoManager.canUndo());
        EXPECT_EQ(rig.closes, 1) << "closes all the same";
    }
}

TEST(GenreBrowser, OnlyAPressOutsideThePanelCloses)
{
    GenreRig rig;
    // The panel's margin around the list belongs to the panel, which takes the press itself.
    EXPECT_EQ(rig.container.getComponentAt(26, 384), &rig.panel());
    // The press is handed straight to the container, which must see for itself that (30, 400) lies
    // within the panel.
    rig.container.mouseDown(mouseEventAt(rig.container, { 30.0f, 400.0f }));
    EXPECT_TRUE(rig.isOpen());
    rig.container.mouseDown(mouseEventAt(rig.container, { 500.0f, 100.0f }));
    EXPECT_FALSE(rig.isOpen());
    EXPECT_EQ(rig.closes, 1);
}
} // namespace quillon::test
