/*
 * Tests the preset popup: the category and row it opens on, loading by a click, deleting to the
 * trash, and the container that closes it. The panel works on the project's PresetService, whose
 * presets are files in a temporary user folder, and the tests check its lists against the files,
 * the loaded project, the undo history and the status text. Names are not unique, since a user
 * file may share its name with a factory preset or with another user file. A marker saved inside
 * the user presets therefore tells which file was really loaded.
 */
#include <gtest/gtest.h>

#include "BrowserTestRig.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "model/PresetService.h"
#include "support/AnsweringConfirmPresenter.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "ui/browsers/PresetBrowserComponent.h"
#include "ui/browsers/PresetBrowserContainerView.h"
#include "ui/browsers/PresetBrowserLists.h"
#include "ui/browsers/PresetListBoxModel.h"

namespace quillon::test
{
namespace
{
struct PresetBrowserRig : BrowserRig
{
    PresetService& presets { *project.presetService };

    // Messages for the user are kept in the project's temporary state, so they can be read here
    // without a status bar.
    juce::String statusText() const { return project.superTemporaryState[keys::MessageLabel].toString(); }
    juce::File trashed(const juce::String& name) const
    {
        // Holds for presets with the usual extension; a file with another spelling of it has to be
        // looked up by its full name.
        return paths::trashFolder().getChildFile("files").getChildFile(name + PresetService::fileExtension);
    }
    // A user preset whose project carries a marker, so a test can tell it from a factory one.
    void saveUserPreset(const juce::String& name)
    {
        // The marker also stays in the live project after saving, so it says which file was read
        // only once something has been loaded. A failed assertion below leaves this helper, not
        // the test that called it.
        project.getProjectState().setProperty("savedAs", name, nullptr);
        ASSERT_TRUE(presets.savePreset(name).wasOk());
    }
    juce::String loadedMarker() const { return project.getProjectState()["savedAs"].toString(); }
    juce::String selectedName(PresetBrowserComponent& panel) const
    {
        const int row = panel.namesList.getSelectedRow();
        return row >= 0 ? panel.names[row] : juce::String("<none>");
    }
};
} // namespace

TEST(PresetBrowser, OpensOnTheCategoryOfTheCurrentPreset)
{
    struct Case
    {
        const char* current;
        int category;
        const char* selected;
        bool deleteEnabled;
    };
    // "Default" is also a user file here: a name in both lists counts as factory.
    const Case cases[] { { "Mine", 1, "Mine", true },
                         { "Techno Beats", 0, "Techno Beats", false },
                         { "Default", 0, "Default", false },
                         { "Unsaved Name", 0, "<none>", false } };
    PresetBrowserRig rig;
    rig.saveUserPreset("Default");
    rig.saveUserPreset("Mine");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.current);
        // The name is set without loading anything, so the browser has only the name to go by.
        // That is why "Default" counts as factory here, and why "Unsaved Name", found in neither
        // list, opens the factory list with no row selected.
        rig.presets.presetName = juce::String(c.current);
        PresetBrowserComponent panel(rig.presets);
        panel.setSize(276, 228);
        EXPECT_EQ(panel.category, c.category);
        EXPECT_EQ(panel.categoryList.getSelectedRow(), c.category);
        EXPECT_EQ(panel.names, presetbrowser::namesOf(rig.presets, c.category));
        EXPECT_EQ(rig.selectedName(panel), c.selected);
        EXPECT_EQ(panel.deleteButton.isEnabled(), c.deleteEnabled);
    }
}

TEST(PresetBrowser, AClickLoadsThePresetAsOneStepAndKeepsThePopupOpen)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Default");
    rig.saveUserPreset("Mine");
    rig.presets.presetName = juce::String("Mine");
    juce::Component root;
    root.setSize(1074, 563);
    PresetBrowserContainerView container({ 183, 55, 276, 228 }, [] {});
    root.addAndMakeVisible(container);
    container.setBounds(root.getLocalBounds());
    container.setContent(std::make_unique<PresetBrowserComponent>(rig.presets));
    auto& panel = *container.getContent();

    // The popup opened on the user list, because "Mine" is the current preset, so the factory list
    // has to be chosen first.
    panel.onCategoryClicked(0);
    ASSERT_EQ(panel.names[4], "Hip-Hop Song 1");
    panel.namesModel->listBoxItemClicked(4, mouseEventAt(panel.namesList, { 10.0f, 80.0f }));
    EXPECT_EQ(rig.presets.presetName.toString(), "Hip-Hop Song 1");
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), "Load preset Hip-Hop Song 1");
    EXPECT_EQ(rig.statusText(), "Loaded Hip-Hop Song 1. Ctrl+Z brings back your project");
    EXPECT_EQ(panel.namesList.getSelectedRow(), 4);
    EXPECT_FALSE(panel.deleteButton.isEnabled());
    EXPECT_EQ(container.getParentComponent(), &root) << "the popup stays open";

    // The factory "Default" wins over the user file of that name.
    panel.namesModel->listBoxItemClicked(0, mouseEventAt(panel.namesList, { 10.0f, 5.0f }));
    EXPECT_EQ(rig.presets.presetName.toString(), "Default");
    // The user's "Default" carries a marker and the factory one does not, so an empty marker shows
    // which of the two was loaded.
    EXPECT_EQ(rig.loadedMarker(), "");

    panel.onCategoryClicked(1);
    ASSERT_EQ(panel.names, juce::StringArray({ "Default", "Mine" }));
    panel.namesModel->listBoxItemClicked(1, mouseEventAt(panel.namesList, { 10.0f, 25.0f }));
    EXPECT_EQ(rig.loadedMarker(), "Mine");
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), "Load preset Mine");
    EXPECT_TRUE(panel.deleteButton.isEnabled());

    // The user's row loads the user's file, though a factory preset has its name.
    panel.namesModel->listBoxItemClicked(0, mouseEventAt(panel.namesList, { 10.0f, 5.0f }));
    // The preset name would read "Default" for either file; the marker is what tells them apart.
    EXPECT_EQ(rig.loadedMarker(), "Default");
    EXPECT_EQ(rig.presets.presetName.toString(), "Default");
    EXPECT_EQ(panel.namesList.getSelectedRow(), 0);
}

// "Groove.KVTPRESET" and "Groove.kvtpreset" are two rows that read "Groove": each row loads,
// selects and deletes its own file.
TEST(PresetBrowser, RowsThatReadAlikeKeepTheirOwnFiles)
{
    PresetBrowserRig rig;
    AnsweringConfirmPresenter confirm;
    ScopedConfirmBoxPresenter scoped(confirm);
    const auto& folder = rig.presets.presetsFolder;
    const std::pair<const char*, const char*> files[] { { "upper", "Groove.KVTPRESET" },
                                                        { "lower", "Groove.kvtpreset" } };
    // Saving writes the extension in lower case, so each preset is saved under its marker and then
    // renamed. The two names can exist side by side only on a file system that tells upper and
    // lower case apart.
    for (const auto& [marker, fileName] : files)
    {
        rig.saveUserPreset(marker);
        ASSERT_TRUE(folder.getChildFile(juce::String(marker) + ".kvtpreset").moveFileTo(folder.getChildFile(fileName)));
    }

    auto panel = std::make_unique<PresetBrowserComponent>(rig.presets);
    panel->setSize(276, 228);
    panel->onCategoryClicked(presetbrowser::user);
    ASSERT_EQ(panel->names, juce::StringArray({ "Groove", "Groove" }));
    // Row 0 comes up again at the end, so its file is also loaded after the other "Groove" was the
    // current one.
    const std::pair<int, const char*> clicks[] { { 0, "upper" }, { 1, "lower" }, { 0, "upper" } };
    for (const auto& [row, marker] : clicks)
    {
        panel->namesModel->listBoxItemClicked(row, mouseEventAt(panel->namesList, { 10.0f, 5.0f + 20.0f * row }));
        EXPECT_EQ(rig.loadedMarker(), marker) << row;
        EXPECT_EQ(rig.presets.presetName.toString(), "Groove");
    }
    // Leaves the second "Groove" as the current preset; a search by name would stop at the first.
    panel->namesModel->listBoxItemClicked(1, mouseEventAt(panel->namesList, { 10.0f, 25.0f }));

    // Opened again, the browser shows the row the preset came from.
    panel = std::make_unique<PresetBrowserComponent>(rig.presets);
    panel->setSize(276, 228);
    EXPECT_EQ(panel->category, presetbrowser::user);
    EXPECT_EQ(panel->namesList.getSelectedRow(), 1);

    // Row 0 is not the preset loaded last, so the right file goes only if the delete follows the
    // selected row. A delete by the name "Groove" could hit either file.
    panel->namesList.selectRow(0);
    panel->_confirmDelete();
    ASSERT_EQ(confirm.requests.size(), 1u);
    confirm.answer(true);
    EXPECT_FALSE(folder.getChildFile("Groove.KVTPRESET").exists());
    EXPECT_TRUE(folder.getChildFile("Groove.kvtpreset").existsAsFile());
    EXPECT_EQ(panel->names, juce::StringArray({ "Groove" }));
}

// A user preset named like a factory one, loaded from the user list, is the user's: the browser
// opens on the user list at its row, where it can be deleted.
TEST(PresetBrowser, AUserPresetNamedLikeAFactoryOneOpensOnItsOwnRow)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Default");
    rig.saveUserPreset("Mine");
    {
        // This panel is gone before the next one is built, so where the preset came from must be
        // remembered outside the panel.
        PresetBrowserComponent panel(rig.presets);
        panel.setSize(276, 228);
        panel.onCategoryClicked(presetbrowser::user);
        panel.namesModel->listBoxItemClicked(0, mouseEventAt(panel.namesList, { 10.0f, 5.0f }));
        ASSERT_EQ(rig.loadedMarker(), "Default");
    }
    PresetBrowserComponent panel(rig.presets);
    panel.setSize(276, 228);
    // With just the name to go by, "Default" would open the factory list. Loading it from the
    // user's row makes the difference.
    EXPECT_EQ(panel.category, presetbrowser::user);
    EXPECT_EQ(rig.selectedName(panel), "Default");
    EXPECT_TRUE(panel.deleteButton.isEnabled());

    panel.onCategoryClicked(presetbrowser::factory);
    EXPECT_EQ(panel.namesList.getSelectedRow(), -1) << "the factory \"Default\" is not the current preset";
}

TEST(PresetBrowser, APresetRemovedOutsideBeforeItsClickLoadsNothingAndTheListReloads)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Gone");
    rig.saveUserPreset("Kept");
    PresetBrowserComponent panel(rig.presets);
    panel.setSize(276, 228);
    ASSERT_EQ(panel.category, 1);
    ASSERT_EQ(panel.names, juce::StringArray({ "Gone", "Kept" }));
    // An edit that is in no file: if the click loaded anything, this text would be lost and the
    // comparison below would fail.
    rig.project.getProjectState().setProperty("savedAs", "unsaved edit", nullptr);
    const auto before = rig.project.getProjectState().toXmlString();
    const auto undoBefore = rig.project.undoManager.getUndoDescription();

    // Deleted after the panel has read its names, so the row is still there to be clicked.
    ASSERT_TRUE(rig.presets.presetsFolder.getChildFile("Gone.kvtpreset").deleteFile());
    panel.namesModel->listBoxItemClicked(0, mouseEventAt(panel.namesList, { 10.0f, 5.0f }));

    EXPECT_EQ(rig.project.getProjectState().toXmlString(), before);
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), undoBefore);
    EXPECT_EQ(panel.names, juce::StringArray({ "Kept" }));
    // "Kept" was saved last, which made it the current preset. The reload moves it from row 1 to
    // row 0, and the selection has to move with it.
    EXPECT_EQ(rig.selectedName(panel), "Kept") << "still the current preset";
}

// The browser reloads its names inside the names model's own click, which destroys that model:
// the handler must still get the clicked name and run to its end (checked under AddressSanitizer).
TEST(PresetBrowser, AClickWhoseHandlerReplacesTheModelStillHandsOverTheName)
{
    // The model that takes over has a single name, so row 2 does not exist in it. Looking the name
    // up again after the swap could not give "Last".
    for (const int row : { 0, 2 })
    {
        SCOPED_TRACE(row);
        auto model = std::make_unique<PresetListBoxModel>(juce::StringArray { "Gone", "Kept", "Last" }, nullptr);
        juce::String handed, afterReload;
        int handedRow = -1;
        model->onClick = [&model, &handed, &afterReload, &handedRow](const juce::String& name, int clicked) {
            handed = name;
            // This destroys the model whose click is still running, and its onClick member with
            // it. What follows works only if the name and the running handler do not live inside
            // that model.
            model = std::make_unique<PresetListBoxModel>(juce::StringArray { "Kept" }, nullptr);
            // Reads the name a second time, now that the old model is gone; a reference into its
            // list of names would be dangling here.
            afterReload = name;
            handedRow = clicked;
        };
        juce::ListBox list;
        model->listBoxItemClicked(row, mouseEventAt(list, { 10.0f, 5.0f }));
        EXPECT_EQ(handed, row == 0 ? "Gone" : "Last");
        EXPECT_EQ(afterReload, handed);
        EXPECT_EQ(handedRow, row);
        EXPECT_EQ(model->names, juce::StringArray { "Kept" });
    }
}

TEST(PresetBrowser, DeleteAsksThenMovesTheFileToTheTrash)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Other");
    rig.saveUserPreset("Mine");
    AnsweringConfirmPresenter confirm;
    ScopedConfirmBoxPresenter scoped(confirm);
    PresetBrowserComponent panel(rig.presets);
    panel.setSize(276, 228);
    ASSERT_EQ(rig.selectedName(panel), "Mine");

    // Cancelled: nothing changes.
    panel.deleteButton.triggerClick();
    // The click is posted as a message, so it needs a drain to run. The second drain takes in
    // messages posted during the first.
    drainMessages();
    drainMessages();
    // The request waits in the presenter until answer is called, so its texts can be checked while
    // the question is open.
    ASSERT_EQ(confirm.requests.size(), 1u);
    EXPECT_EQ(confirm.requests[0].title, "Delete preset");
    EXPECT_EQ(confirm.requests[0].message, "Move the preset \"Mine\" to the Trash?");
    EXPECT_EQ(confirm.requests[0].confirmText, "Delete");
    EXPECT_EQ(confirm.requests[0].cancelText, "Cancel");
    EXPECT_EQ(confirm.requests[0].icon, juce::MessageBoxIconType::QuestionIcon);
    // The box is tied to the panel that asked.
    EXPECT_EQ(confirm.associatedComponents[0], &panel);
    confirm.answer(false);
    EXPECT_TRUE(rig.presets.presetsFolder.getChildFile("Mine.kvtpreset").existsAsFile());
    EXPECT_EQ(rig.presets.presetName.toString(), "Mine");
    EXPECT_EQ(rig.selectedName(panel), "Mine");

    // Confirmed on another preset: the current name stays.
    panel.namesList.selectRow(1);
    // The rows are in name order, so "Other" is row 1 although it was saved first. The current
    // preset is still "Mine".
    ASSERT_EQ(rig.selectedName(panel), "Other");
    // Called directly instead of through the button, so the request is there at once and no
    // messages have to be drained.
    panel._confirmDelete();
    confirm.answer(true);
    EXPECT_FALSE(rig.presets.presetsFolder.getChildFile("Other.kvtpreset").exists());
    EXPECT_TRUE(rig.trashed("Other").existsAsFile());
    EXPECT_EQ(rig.presets.presetName.toString(), "Mine");
    EXPECT_EQ(panel.names, juce::StringArray({ "Mine" }));
    // The deleted row was the selected one; after the reload the selection goes back to the
    // current preset.
    EXPECT_EQ(rig.selectedName(panel), "Mine");

    // Confirmed on the current preset: the project's preset name empties, outside the history.
    const int undoSteps = rig.project.undoManager.getNumActionsInCurrentTransaction();
    // Both the action count and the name are kept, because an action added to the open transaction
    // would leave the name as it is.
    const auto undoName = rig.project.undoManager.getUndoDescription();
    panel._confirmDelete();
    confirm.answer(true);
    EXPECT_TRUE(rig.trashed("Mine").existsAsFile());
    EXPECT_EQ(rig.presets.presetName.toString(), "");
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), undoName);
    EXPECT_EQ(rig.project.undoManager.getNumActionsInCurrentTransaction(), undoSteps);
    // The last user preset is gone: the list is empty, no row is selected, and there is nothing
    // left to delete.
    EXPECT_TRUE(panel.names.isEmpty());
    EXPECT_EQ(panel.namesList.getSelectedRow(), -1);
    EXPECT_FALSE(panel.deleteButton.isEnabled());
}

TEST(PresetBrowser, AnAnswerAfterThePanelWentOrForAVanishedFileDeletesNothing)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Mine");
    AnsweringConfirmPresenter confirm;
    ScopedConfirmBoxPresenter scoped(confirm);
    {
        PresetBrowserComponent panel(rig.presets);
        // The panel is destroyed at the end of this block while its question is still open.
        panel._confirmDelete();
    }
    // The answer arrives with no panel left, so the callback must notice that and do nothing, even
    // though it was a yes.
    confirm.answer(true);
    EXPECT_TRUE(rig.presets.presetsFolder.getChildFile("Mine.kvtpreset").existsAsFile());

    PresetBrowserComponent panel(rig.presets);
    panel._confirmDelete();
    // The file goes between the question and the answer, so that it existed when asked is no
    // longer true when the delete runs.
    ASSERT_TRUE(rig.presets.presetsFolder.getChildFile("Mine.kvtpreset").deleteFile());
    confirm.answer(true);
    // The current name is emptied after a successful move, not after a confirmed question.
    EXPECT_EQ(rig.presets.presetName.toString(), "Mine") << "nothing was moved";
    EXPECT_TRUE(panel.names.isEmpty()) << "reloaded all the same";
    EXPECT_FALSE(rig.trashed("Mine").exists());
}

TEST(PresetBrowser, AFailedMoveToTheTrashSaysSoAndKeepsThePreset)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Mine");
    AnsweringConfirmPresenter confirm;
    ScopedConfirmBoxPresenter scoped(confirm);
    PresetBrowserComponent panel(rig.presets);
    ASSERT_TRUE(paths::trashFolder().getParentDirectory().createDirectory());
    // With a plain file at the trash folder's path, no "files" folder can be made below it, so the
    // move has to fail. Its parent folder is created first so that this file can be written.
    ASSERT_TRUE(paths::trashFolder().replaceWithText("a file where the trash should be"));

    panel._confirmDelete();
    confirm.answer(true);
    const auto file = rig.presets.presetsFolder.getChildFile("Mine.kvtpreset");
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_EQ(rig.statusText(), "Preset file " + file.getFullPathName() + " could not be deleted");
    // A failed move leaves the name, the file and the row as they were; the status text is what
    // tells the user.
    EXPECT_EQ(rig.presets.presetName.toString(), "Mine");
    EXPECT_EQ(panel.names, juce::StringArray({ "Mine" }));
}

TEST(PresetBrowserLists, DeleteFindsOnlyFilesInsideThePresetsFolder)
{
    PresetBrowserRig rig;
    rig.saveUserPreset("Mine");
    // It lies next to the presets folder, so "../Outside" joined to that folder would lead
    // straight to it.
    const auto outside = rig.presets.presetsFolder.getParentDirectory().getChildFile("Outside.kvtpreset");
    ASSERT_TRUE(outside.replaceWithText("<ProjectState/>"));
    // There is no lower-case file of this name, so "Upper" is found only if the extension is
    // matched without regard to case.
    ASSERT_TRUE(rig.presets.presetsFolder.getChildFile("Upper.KVTPRESET").replaceWithText("<ProjectState/>"));

    struct Case
    {
        const char* name;
        presetbrowser::DeleteOutcome outcome;
    };
    for (const auto& c : { Case { "", presetbrowser::DeleteOutcome::emptyName },
                           Case { "../Outside", presetbrowser::DeleteOutcome::missing },
                           Case { "Nowhere", presetbrowser::DeleteOutcome::missing },
                           Case { "Upper", presetbrowser::DeleteOutcome::moved } })
    {
        SCOPED_TRACE(c.name);
        // "../Outside" has to come back as missing although the file exists, because a name may
        // not lead out of the presets folder.
        EXPECT_EQ(presetbrowser::deleteUserPreset(rig.presets, c.name).outcome, c.outcome);
    }
    EXPECT_TRUE(outside.existsAsFile());
    // The file keeps its own extension in the trash, not the lower-case one.
    EXPECT_TRUE(paths::trashFolder().getChildFile("files/Upper.KVTPRESET").existsAsFile());
    // With no file to name, the message builds the path from the name and the usual lower-case
    // extension.
    EXPECT_EQ(presetbrowser::deleteUserPreset(rig.presets, "Nowhere").text,
              "Preset file " + rig.presets.presetsFolder.getChildFile("Nowhere.kvtpreset").getFullPathName()
                  + " does not exist");
}

TEST(PresetBrowserLists, DeleteIsOfferedForASelectedUserRowOnly)
{
    struct Case
    {
        int category, row, numNames;
        bool expected;
    };
    // The row must lie from 0 to numNames - 1 in category 1, the user's list. With 3 names, row 2
    // passes while 3 and -1 fail; with no names even row 0 fails. Category 0 is refused although
    // its row 0 of 13 exists.
    for (const auto& c : { Case { 1, 0, 3, true }, Case { 1, 2, 3, true }, Case { 1, 3, 3, false },
                           Case { 1, -1, 3, false }, Case { 0, 0, 13, false }, Case { 1, 0, 0, false } })
        EXPECT_EQ(presetbrowser::canDelete(c.category, c.row, c.numNames), c.expected)
            << c.category << " " << c.row << " " << c.numNames;
}

TEST(PresetBrowserContainer, APressOutsideThePanelClosesItAndOneInsideDoesNot)
{
    juce::Component root;
    root.setSize(1074, 563);
    int closes = 0;
    // The container gets no content here, so it must tell inside from outside by the rectangle it
    // was given.
    PresetBrowserContainerView container({ 183, 55, 276, 228 }, [&] { ++closes; });
    root.addAndMakeVisible(container);
    container.setBounds(root.getLocalBounds());

    // The panel spans x 183 to 459 and y 55 to 283, so (200, 60) is just inside it.
    container.mouseDown(mouseEventAt(container, { 200.0f, 60.0f }));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(container.getParentComponent(), &root);
    // An outside press does two things: it takes the container off its parent and runs the
    // callback once.
    container.mouseDown(mouseEventAt(container, { 600.0f, 400.0f }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(container.getParentComponent(), nullptr);
}
} // namespace quillon::test
