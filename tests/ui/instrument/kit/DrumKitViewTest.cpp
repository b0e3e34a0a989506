/*
 * Tests the drum-kit panel on a processor with real kit files. The view lists factory and user
 * kits as rows that point into its entries, and keeps the selected kit apart from the kit the
 * processor currently holds. Clicks go through the list model or the buttons and change
 * kitActions; the view catches up through messages, _refresh or its timer, which the tests drain
 * or call themselves. Open dialogs, confirm boxes and files that refuse removal are played by
 * helpers, so a test decides how and when they answer.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "kits/KitFiles.h"
#include "model/Keys.h"
#include "model/Paths.h"
#include "support/AnsweringConfirmPresenter.h"
#include "support/ImageProbes.h"
#include "support/KitProcessorFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RefusedRemoval.h"
#include "support/ScopedTheme.h"
#include "support/SoundFolderTree.h"
#include "ui/instrument/kit/DrumKitListModel.h"
#include "ui/instrument/kit/DrumKitTrackRow.h"
#include "ui/instrument/kit/DrumKitView.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"
#include "ui/shell/widgets/FileChooserPresenter.h"

namespace quillon::test
{
namespace
{
using theme::Palette;

// Keeps the open dialogs a test answers later.
struct AnsweringOpenDialogs : FileChooserPresenter
{
    // Both lists grow together, so pending[i] answers the dialog described by asked[i]. An answer
    // stays in the list after use and can be given again, which the chooser test relies on.
    std::vector<OpenDialogRequest> asked;
    std::vector<std::function<void(const juce::File&)>> pending;
    // A save dialog ends at once with an empty File, as if it had been cancelled.
    void showSave(const SaveDialogRequest&, std::function<void(const juce::File&)> done) override { done({}); }
    void showOpen(const OpenDialogRequest& request, std::function<void(const juce::File&)> done) override
    {
        asked.push_back(request);
        pending.push_back(std::move(done));
    }
};

void click(juce::Button& button)
{
    // triggerClick only posts the click, so the button's handler has not run until the message
    // loop is drained.
    button.triggerClick();
    drainMessages();
}

struct DrumKitViewTest : KitProcessorFixture
{
    AnsweringOpenDialogs dialogs;
    // Declared after dialogs, which it installs as the presenter, and before view. Destruction
    // runs backwards, so the view goes first, then the presenter is taken out, and dialogs goes
    // last.
    ScopedFileChooserPresenter dialogScope { dialogs };
    int doneCalls = 0;
    std::unique_ptr<DrumKitView> view;

    void open()
    {
        // When a view is already open, the new one is built before the old one is destroyed, so
        // for a moment both exist on the same processor.
        view = std::make_unique<DrumKitView>(processor(), [this] { ++doneCalls; });
    }

    // Stores a kit under a file name and a display name that may differ. It selects the samples on
    // the processor itself, which is left on sampleOption afterwards, so a test that needs another
    // starting state must set it after this call.
    juce::File writeKit(const juce::String& fileName, const juce::String& name, int sampleOption)
    {
        // A whole kit as the program writes it, with one sound per track.
        for (int t = 0; t < kNumTracks; ++t)
            processor().selectKitSample(t, sampleOption);
        auto kit = processor().makeKitXml();
        // The list shows this attribute and not the file name, so two files can appear under one
        // name.
        kit->setAttribute("name", name);
        getKitsFolder().createDirectory();
        const auto file = getKitsFolder().getChildFile(fileName);
        EXPECT_TRUE(writeKitFile(*kit, file));
        return file;
    }

    // Walks the rows in order and lets a header decide the section of the rows below it, so a name
    // present in both sections is found in the one asked for. The comparison heeds upper and lower
    // case, the first match wins, and -1 means not listed.
    int rowOf(const juce::String& text, bool userSection) const
    {
        bool inUser = false;
        for (int r = 0; r < (int) view->rows.size(); ++r)
        {
            const auto& row = view->rows[(size_t) r];
            if (row.kind == kitlist::header)
                inUser = row.text == "USER";
            else if (row.kind == kitlist::kit && inUser == userSection && row.text == text)
                return r;
        }
        return -1;
    }

    void clickRow(int row, int clicks = 1)
    {
        // The row is handed to the model as a number, so it need not be scrolled into view, and
        // the position in the event does not choose it.
        const auto event = mouseEventAt(view->kitList, { 20.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, clicks);
        if (clicks == 2)
            view->listModel->listBoxItemDoubleClicked(row, event);
        else
            view->listModel->listBoxItemClicked(row, event);
    }

    juce::String message() const { return view->messageLabel.getText(); }
    bool messageIsWarning() const
    {
        return view->messageLabel.findColour(juce::Label::textColourId) == Palette::warning;
    }
    juce::StringArray rowTexts() const
    {
        juce::StringArray texts;
        for (const auto& row : view->rows)
            texts.add(row.text);
        return texts;
    }
};
} // namespace

TEST_F(DrumKitViewTest, OpensWithTheCurrentKitSelectedInItsOwnSection)
{
    const auto factory = factoryKitEntries();
    ASSERT_GE(factory.size(), 2u);
    const auto factoryName = factory[1].name;

    open();
    EXPECT_EQ(view->getWidth(), 640);
    EXPECT_EQ(view->getHeight(), 458);
    EXPECT_EQ(view->getTimerInterval(), 250);
    // The two section headers and the "Empty" line come on top of the factory kits, so five kits
    // would make eight rows.
    EXPECT_EQ(rowTexts().size(), (int) factory.size() + 3);
    EXPECT_EQ(rowTexts()[rowTexts().size() - 2], "USER");
    EXPECT_EQ(rowTexts()[rowTexts().size() - 1], "Empty") << "no Kits folder";
    EXPECT_EQ(view->kitNameLabel.getText(), "Untitled kit");
    EXPECT_EQ(view->kitNameLabel.findColour(juce::Label::textColourId), Palette::textSecondary);
    EXPECT_FALSE(view->saveButton.isEnabled());
    EXPECT_FALSE(view->renameButton.isEnabled());
    EXPECT_TRUE(view->saveAsButton.isEnabled());
    EXPECT_EQ(view->selectedEntryIndex(), -1);

    // "Empty" and the headers cannot be selected or loaded.
    clickRow(0);
    clickRow((int) view->rows.size() - 1);
    clickRow((int) view->rows.size() - 1, 2);
    EXPECT_FALSE(view->hasSelection);
    EXPECT_FALSE(undo().canUndo());

    // A user kit named like a factory kit is listed twice; the current one is the user kit.
    writeKit("copy.kvkit", factoryName.toUpperCase(), 1);
    // The true marks the current kit as a user kit, which sets it apart from its factory namesake.
    // The snapshot matches the present sounds, so the kit counts as unedited.
    processor().kitActions.setKitIdentity({ factoryName.toUpperCase(), true, snapshotText() });
    broadcasts();
    open();
    const int userRow = rowOf(factoryName.toUpperCase(), true);
    const int factoryRow = rowOf(factoryName, false);
    ASSERT_GE(userRow, 0);
    ASSERT_GE(factoryRow, 0);
    EXPECT_EQ(view->currentEntryIndex(), view->rows[(size_t) userRow].entry);
    EXPECT_EQ(view->selectedEntryIndex(), view->rows[(size_t) userRow].entry);
    EXPECT_TRUE(view->saveButton.isEnabled());
    EXPECT_TRUE(view->renameButton.isEnabled());
    EXPECT_TRUE(view->deleteButton.isEnabled());

    // Selecting the factory namesake selects only that one, and disables Rename... and Delete.
    clickRow(factoryRow);
    EXPECT_EQ(view->selectedEntryIndex(), view->rows[(size_t) factoryRow].entry);
    EXPECT_FALSE(view->renameButton.isEnabled());
    EXPECT_FALSE(view->deleteButton.isEnabled());
    EXPECT_TRUE(view->saveButton.isEnabled()) << "Save follows the current kit, not the selection";
    EXPECT_EQ(view->listModel->getTooltipForRow(factoryRow), helpText("kits.row"));
    EXPECT_EQ(view->listModel->getTooltipForRow(0), "");
}

TEST_F(DrumKitViewTest, LoadingChangesUnlockedTracksAndOneUndoBringsBackKitAndName)
{
    auto& p = processor();
    writeKit("Fours.kvkit", "Fours", 4);
    // writeKit left the tracks on option 4, so they are set back to 1; otherwise the load would
    // change no sound that could be compared.
    for (int t = 0; t < kNumTracks; ++t)
        p.selectKitSample(t, 1);
    p.kitActions.setKitIdentity({ "Before", false, {} });
    p.kitActions.kitTrackLocked[2] = true;
    const auto before = snapshotText();
    // With the history empty, the load must be the only step there is to undo.
    undo().clearUndoHistory();

    open();
    const int row = rowOf("Fours", true);
    ASSERT_GE(row, 0);
    clickRow(row, 2);
    EXPECT_EQ(p.kitActions.kitName, "Fours");
    EXPECT_TRUE(p.kitActions.kitIsUser);
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ(p.trackSamples.customKitOption[(size_t) t], t == 2 ? 1 : 4) << t;
    EXPECT_EQ(view->kitNameLabel.getText(), "Fours");
    EXPECT_EQ(view->currentEntryIndex(), view->rows[(size_t) row].entry);
    EXPECT_EQ(message(), "");
    // Options count from 1 and the list from 0, so option 4 is entry 3.
    EXPECT_EQ(view->trackRows[0]->soundName, p.trackSamples.factorySamples[0][3].getFileNameWithoutExtension());
    EXPECT_EQ(undo().getUndoDescription(), "Load kit Fours");

    ASSERT_TRUE(undo().undo());
    EXPECT_FALSE(undo().canUndo()) << "one step";
    EXPECT_EQ(snapshotText(), before);
    EXPECT_EQ(p.kitActions.kitName, "Before");
    EXPECT_FALSE(p.kitActions.kitIsUser);
    drainMessages();
    // The undo did not go through the view, so it picks up the old name and sounds from the
    // pending messages and this tick.
    view->timerCallback();
    EXPECT_EQ(view->kitNameLabel.getText(), "Before");
    EXPECT_EQ(view->trackRows[0]->soundName, p.trackSamples.factorySamples[0][0].getFileNameWithoutExtension());
}

TEST_F(DrumKitViewTest, AKitDeletedFromOutsideIsReportedAndLeavesTheList)
{
    const auto file = writeKit("Ghost.kvkit", "Ghost", 2);
    writeKit("Real.kvkit", "Real", 3);
    open();
    const int row = rowOf("Ghost", true);
    ASSERT_GE(row, 0);
    clickRow(row);
    // The file goes after the list was read, so its row is still there to be double-clicked. The
    // failed load then makes the view drop the row.
    ASSERT_TRUE(file.deleteFile());
    undo().clearUndoHistory();
    const auto before = snapshotText();

    clickRow(row, 2);
    EXPECT_EQ(message(), "Couldn't read Ghost.");
    EXPECT_TRUE(messageIsWarning());
    EXPECT_EQ(rowOf("Ghost", true), -1);
    EXPECT_GE(rowOf("Real", true), 0);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(snapshotText(), before);
    EXPECT_FALSE(view->renameButton.isEnabled()) << "the selection is no longer listed";
}

TEST_F(DrumKitViewTest, RowsMarkTheCurrentAndTheSelectedKitWhichSurvivesAReload)
{
    writeKit("b.kvkit", "Kit 2", 2);
    writeKit("c.kvkit", "Kit 10", 3);
    // The lower case is deliberate: the current entry is found although the list shows "Kit 10".
    processor().kitActions.setKitIdentity({ "kit 10", true, snapshotText() });
    broadcasts();
    open();
    clickRow(rowOf("Kit 2", true));

    // The model is told that the row is not selected, so a plate in the picture comes from the
    // view's own selection and not from the list box.
    const auto paintRow = [&](int row) {
        return paintImage(236, 22,
                          [&](juce::Graphics& g) { view->listModel->paintListBoxItem(row, g, 236, 22, false); });
    };
    const auto current = paintRow(rowOf("Kit 10", true));
    const auto selected = paintRow(rowOf("Kit 2", true));
    EXPECT_GT(countPixels(current, Palette::accent, 40), 0) << "the current kit's name in the accent colour";
    EXPECT_EQ(countPixels(selected, Palette::accent, 40), 0);
    EXPECT_TRUE(pixelIs(selected, 6, 11, Palette::surface)) << "the selection's plate";
    EXPECT_FALSE(pixelIs(current, 6, 11, Palette::surface));
    // A row before the first or past the last must leave all 236 * 22 = 5192 pixels transparent.
    for (const int outside : { -1, 999 })
        EXPECT_EQ(countPixels(paintRow(outside), juce::Colours::transparentBlack, 0), 236 * 22) << "nothing painted";

    // A kit added before it moves its row; the selection follows the kit, not the row.
    const int rowBefore = rowOf("Kit 2", true);
    writeKit("a.kvkit", "Kit 1", 1);
    // Kit 1 sorts before Kit 2, so a selection kept as a row number would point at the wrong kit
    // after this.
    view->_reloadKitList();
    EXPECT_EQ(rowOf("Kit 2", true), rowBefore + 1);
    EXPECT_EQ(view->selectedEntryIndex(), view->rows[(size_t) rowOf("Kit 2", true)].entry);
    EXPECT_EQ(view->currentEntryIndex(), view->rows[(size_t) rowOf("Kit 10", true)].entry);
}

TEST_F(DrumKitViewTest, SourceTogglesNeverTurnBothOffAndOnePackFollowsTheFolder)
{
    auto& p = processor();
    open();
    // A case gives both switches before the click, which of them is clicked, and both after it. A
    // click that would turn off the only source left is refused: with Factory off and External on,
    // clicking External leaves them as they were.
    const struct
    {
        bool factory, external;
        bool clickFactory;
        bool factoryAfter, externalAfter;
    } cases[] = {
        { true, true, true, false, true },   { true, true, false, true, false }, { false, true, true, true, true },
        { false, true, false, false, true }, { true, false, true, true, false }, { true, false, false, true, true },
    };
    for (const auto& c : cases)
    {
        p.kitActions.kitUseFactory = c.factory;
        p.kitActions.kitUseExternal = c.external;
        // The flags were written past the view, so it has to read them before the click. The
        // message set next must be gone afterwards, even when the click is refused.
        view->_refresh();
        view->showMessage("old", true);
        // The cast gives both branches of the conditional one type, juce::Button&, so a single
        // expression can name either toggle.
        click(c.clickFactory ? static_cast<juce::Button&>(view->factoryToggle) : view->externalToggle);
        EXPECT_EQ(p.kitActions.kitUseFactory, c.factoryAfter) << c.factory << c.external << c.clickFactory;
        EXPECT_EQ(p.kitActions.kitUseExternal, c.externalAfter) << c.factory << c.external << c.clickFactory;
        EXPECT_EQ(view->factoryToggle.getToggleState(), c.factoryAfter) << "a refused click springs back";
        EXPECT_EQ(view->externalToggle.getToggleState(), c.externalAfter);
        EXPECT_EQ(message(), "");
    }

    // From one pack: only with External on and an existing folder; disabled, it keeps its state.
    EXPECT_EQ(view->folderLabel.getText(), "None chosen");
    // The last case above left External on, so it is the missing folder that disables this toggle.
    EXPECT_FALSE(view->onePackToggle.isEnabled());
    const auto folder = root.root().getChildFile("My Drums");
    ASSERT_TRUE(folder.createDirectory());
    p.kitActions.setKitFolder(folder.getFullPathName());
    p.kitActions.kitUseExternal = true;
    view->_refresh();
    EXPECT_EQ(view->folderLabel.getText(), "My Drums");
    EXPECT_EQ(view->folderLabel.getTooltip(), folder.getFullPathName());
    ASSERT_TRUE(view->onePackToggle.isEnabled());
    click(view->onePackToggle);
    EXPECT_TRUE(p.kitActions.kitOnePack);

    // Only the folder on disk goes. The panel then shows none and disables the toggle, but the
    // tick stays for when a folder is there again.
    ASSERT_TRUE(folder.deleteRecursively());
    view->_refresh();
    EXPECT_EQ(view->folderLabel.getText(), "None chosen");
    EXPECT_EQ(view->folderLabel.getTooltip(), "");
    EXPECT_FALSE(view->onePackToggle.isEnabled());
    EXPECT_TRUE(view->onePackToggle.getToggleState());
}

TEST_F(DrumKitViewTest, GenerateAndReRollRefuseWithoutASoundSource)
{
    auto& p = processor();
    open();
    undo().clearUndoHistory();
    // Copied to show that none of the four refused clicks below changed a track's sample.
    const auto options = p.trackSamples.customKitOption;

    p.kitActions.kitUseFactory = false;
    p.kitActions.kitUseExternal = true;
    click(view->generateButton);
    EXPECT_EQ(message(), "Choose a sound folder, or tick Factory.");
    EXPECT_TRUE(messageIsWarning());
    // Without this the next check could pass on the message left by the click before.
    view->clearMessage();
    click(view->trackRows[5]->rerollButton);
    EXPECT_EQ(message(), "Choose a sound folder, or tick Factory.");

    p.kitActions.kitUseFactory = true;
    p.kitActions.kitUseExternal = false;
    // Factory is ticked but has no sound left to choose from, so the advice changes to ticking
    // External.
    for (auto& list : p.trackSamples.factorySamples)
        list.clear();
    click(view->generateButton);
    EXPECT_EQ(message(), "Tick External to use the sound folder.");
    click(view->trackRows[0]->rerollButton);
    EXPECT_EQ(message(), "Tick External to use the sound folder.");
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(p.trackSamples.customKitOption, options);
}

TEST_F(DrumKitViewTest, AFolderScanShowsItsProgressThenItsResult)
{
    auto& p = processor();
    // With Factory off the sounds can only come from the folder, so the click has to scan it.
    p.kitActions.kitUseFactory = false;
    SoundFolderTree sounds(root.root().getChildFile("Crate"));
    sounds.thump("Kick 1.wav");
    sounds.thump("Snare 1.wav", 0.06, 200.0);
    p.kitActions.setKitFolder(sounds.root.getFullPathName());
    open();

    // The scan cannot hand over its pool while the test holds it, so it is still running.
    std::unique_lock<std::recursive_mutex> holdScan(p.kitActions.kitFolderService.poolMutex);
    click(view->generateButton);
    EXPECT_TRUE(p.kitActions.kitFolderService.isScanning());
    EXPECT_EQ(message(), "Scanning Crate...");
    EXPECT_FALSE(messageIsWarning());
    // Releasing the mutex lets the scan hand over its pool. The result arrives through the message
    // loop, so the test runs that until the generated kit shows up as an undo step.
    holdScan.unlock();
    ASSERT_TRUE(runMessageLoopUntil([&] { return undo().canUndo(); }, 20000));
    drainMessages();
    EXPECT_EQ(message(), "");
    EXPECT_EQ(undo().getUndoDescription(), "Generate kit");

    // A folder without a usable sound: the warning, after the scan.
    SoundFolderTree loops(root.root().getChildFile("Loops Only"));
    loops.notAudio("Loop 120bpm.wav");
    p.kitActions.setKitFolder(loops.root.getFullPathName());
    view->_refresh();
    // Taken again before the click, so the second scan cannot finish before its progress message
    // is read.
    holdScan.lock();
    click(view->trackRows[1]->rerollButton);
    EXPECT_EQ(message(), "Scanning Loops Only...") << "the scan starts with the re-roll";
    holdScan.unlock();
    // canUndo is already true from the generated kit, so the test waits for the message to change
    // instead.
    ASSERT_TRUE(runMessageLoopUntil([&] { return message() != "Scanning Loops Only..."; }, 20000));
    EXPECT_EQ(message(), "No drum sounds found in Loops Only. Loops and files over 8 s are skipped.");
    EXPECT_TRUE(messageIsWarning());
}

TEST_F(DrumKitViewTest, TheTitleIsStarredWhileTheLoadedKitIsEdited)
{
    auto& p = processor();
    const auto factory = factoryKitEntries();
    open();
    const int row = rowOf(factory[0].name, false);
    clickRow(row, 2);
    EXPECT_EQ(view->kitNameLabel.getText(), factory[0].name);
    EXPECT_EQ(view->kitNameLabel.findColour(juce::Label::textColourId), Palette::textPrimary);
    EXPECT_FALSE(view->saveButton.isEnabled()) << "a factory kit is never overwritten";

    // Picks option 2 when the track is on 1 and option 1 otherwise, so the sound changes whatever
    // the factory kit chose for it.
    p.applyKitChange("Change sound", [&] { p.selectKitSample(4, p.trackSamples.customKitOption[4] == 1 ? 2 : 1); });
    view->timerCallback(); // the next 250 ms tick
    EXPECT_EQ(view->kitNameLabel.getText(), factory[0].name + " *");
    EXPECT_EQ(view->kitNameLabel.getTooltip(), helpText("kits.edited"));

    // Undo brings back the sounds as loaded, and with them the title without its star.
    ASSERT_TRUE(undo().undo());
    view->timerCallback();
    EXPECT_EQ(view->kitNameLabel.getText(), factory[0].name);
    EXPECT_EQ(view->kitNameLabel.getTooltip(), "");

    // An untitled kit is never starred, whatever it holds.
    p.kitActions.setKitIdentity({ "", false, "stale text" });
    view->timerCallback();
    EXPECT_EQ(view->kitNameLabel.getText(), "Untitled kit");
}

TEST_F(DrumKitViewTest, TrackRowsShowMissingAndAbsentSoundsAndLocksAddNoUndoStep)
{
    auto& p = processor();
    const auto sample = root.root().getChildFile("Own Kick.wav");
    ASSERT_TRUE(sample.replaceWithText("not really audio"));
    // Option 0 takes the sound from customKitPath. Tracks 0 to 3 get a file that is about to go, a
    // folder, an empty path, and an option one past the end of the factory list.
    p.trackSamples.customKitOption[0] = 0;
    p.trackSamples.customKitPath[0] = sample.getFullPathName();
    p.trackSamples.customKitOption[1] = 0;
    p.trackSamples.customKitPath[1] = root.root().getFullPathName(); // a folder
    p.trackSamples.customKitOption[2] = 0;
    p.trackSamples.customKitPath[2] = {};
    p.trackSamples.customKitOption[3] = p.trackSamples.factorySamples[3].size() + 1;
    // The path was stored while the file was there. Moving the file away makes the sound missing,
    // and moving it back further down must make it found again.
    ASSERT_TRUE(sample.moveFileTo(sample.withFileExtension("moved")));
    open();

    auto& kick = *view->trackRows[0];
    EXPECT_EQ(kick.soundName, "Own Kick");
    EXPECT_TRUE(kick.missing);
    EXPECT_EQ(kick.getTooltip(), "Own Kick not found");
    EXPECT_TRUE(view->trackRows[1]->missing) << "a folder is no sample file";
    EXPECT_EQ(view->trackRows[2]->soundName, "");
    EXPECT_EQ(view->trackRows[3]->soundName, "");
    // missing means that a path is named but holds no file. This option names nothing, so the row
    // is blank without a warning.
    EXPECT_FALSE(view->trackRows[3]->missing);

    // Only the row's own paint runs, without its child buttons, so the pixels counted come from
    // what the row itself draws.
    const auto paintRow = [](DrumKitView::TrackRow& row) {
        return paintImage(row.getWidth(), row.getHeight(), [&](juce::Graphics& g) { row.paint(g); });
    };
    EXPECT_GT(countPixels(paintRow(*view->trackRows[0]), Palette::warning, 40), 0);
    EXPECT_EQ(countPixels(paintRow(*view->trackRows[4]), Palette::warning, 40), 0);

    ASSERT_TRUE(sample.withFileExtension("moved").moveFileTo(sample));
    // The reference kick is read again after this, so a refresh has to update the row objects and
    // not replace them.
    view->_refresh();
    EXPECT_FALSE(kick.missing);
    EXPECT_EQ(kick.getTooltip(), "");

    // Locks: the processor's flag, the lock tooltip and the sound's colour; no undo step.
    undo().clearUndoHistory();
    auto& row = *view->trackRows[6];
    const auto unlocked = paintRow(row);
    click(row.lockButton);
    EXPECT_TRUE(p.kitActions.kitTrackLocked[6]);
    EXPECT_TRUE(row.lockButton.getToggleState());
    EXPECT_EQ(row.lockButton.getTooltip(), helpText("kits.lock.on"));
    const auto locked = paintRow(row);
    // Begins where the track name ends and stops where the text area stops, so the name is left
    // out of the count.
    const juce::Rectangle<int> soundArea(row.nameWidth(), 0, row.textWidth() - row.nameWidth(), row.getHeight());
    int primaryUnlocked = 0, primaryLocked = 0;
    for (int y = 0; y < row.getHeight(); ++y)
        for (int x = soundArea.getX(); x < soundArea.getRight(); ++x)
        {
            primaryUnlocked += pixelIs(unlocked, x, y, Palette::textPrimary, 30) ? 1 : 0;
            primaryLocked += pixelIs(locked, x, y, Palette::textPrimary, 30) ? 1 : 0;
        }
    // Shows that the primary colour can be found in this area at all; without it the zero for the
    // locked row would prove little.
    EXPECT_GT(primaryUnlocked, 0);
    EXPECT_EQ(primaryLocked, 0) << "a locked sound is drawn in the secondary colour";
    click(row.lockButton);
    EXPECT_FALSE(p.kitActions.kitTrackLocked[6]);
    EXPECT_EQ(row.lockButton.getTooltip(), helpText("kits.lock"));
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(message(), "");

    // A row too narrow for text draws only its buttons.
    DrumKitView::TrackRow narrow(0);
    // At this width no room is left beside the buttons, and textWidth has to come out as 0 and not
    // below it.
    narrow.setSize(50, 22);
    narrow.show("Something", false, false);
    EXPECT_EQ(narrow.textWidth(), 0);
    EXPECT_EQ(countPixels(paintRow(narrow), Palette::textPrimary, 60), 0);
}

TEST_F(DrumKitViewTest, SaveAsNamesANewKitAndRefusalsKeepTheNamingMode)
{
    auto& p = processor();
    writeKit("Taken.kvkit", "Taken", 1);
    p.kitActions.setKitIdentity({ "Taken", true, snapshotText() });
    broadcasts();
    open();

    click(view->saveAsButton);
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::saveAs);
    EXPECT_TRUE(view->nameEditor.isVisible());
    EXPECT_FALSE(view->saveButton.isVisible());
    EXPECT_EQ(view->confirmButton.getButtonText(), "Save");
    // The current name is in use, so the name offered carries a number.
    EXPECT_EQ(view->nameEditor.getText(), "Taken 2");
    EXPECT_EQ(message(), "Name the new kit.");

    // Spaces at the ends and a change of case do not make a new name, so this collides with
    // "Taken". The message shows the trimmed text, while the editor keeps what was typed.
    view->nameEditor.setText("  taken ", true);
    drainMessages();
    view->nameEditor.onReturnKey();
    EXPECT_EQ(message(), "There is already a kit called taken.");
    EXPECT_TRUE(messageIsWarning());
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::saveAs);
    EXPECT_EQ(view->nameEditor.getText(), "  taken ") << "kept for correction";

    view->nameEditor.setText("", true);
    click(view->confirmButton);
    EXPECT_EQ(message(), "Type a name.");

    // The spaces are trimmed before saving, which is why the message, the kit name and the row all
    // read "Fresh".
    view->nameEditor.setText("  Fresh  ", true);
    click(view->confirmButton);
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::none);
    EXPECT_TRUE(view->saveButton.isVisible());
    EXPECT_FALSE(view->nameEditor.isVisible());
    EXPECT_EQ(message(), "Saved Fresh.");
    EXPECT_FALSE(messageIsWarning());
    EXPECT_EQ(p.kitActions.kitName, "Fresh");
    const int row = rowOf("Fresh", true);
    ASSERT_GE(row, 0);
    EXPECT_EQ(view->selectedEntryIndex(), view->rows[(size_t) row].entry);
    EXPECT_EQ(view->currentEntryIndex(), view->rows[(size_t) row].entry);
    EXPECT_TRUE(view->saveButton.isEnabled());

    // Untitled: an empty offer. A click on a kit row leaves the naming mode without saving.
    p.kitActions.setKitIdentity({});
    click(view->saveAsButton);
    EXPECT_EQ(view->nameEditor.getText(), "");
    view->nameEditor.setText("Never", true);
    // Another row is clicked while "Never" is still in the editor; the file check below shows that
    // leaving this way writes nothing.
    clickRow(rowOf("Taken", true));
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::none);
    EXPECT_FALSE(getKitsFolder().getChildFile("Never.kvkit").exists());
}

TEST_F(DrumKitViewTest, SaveAsOverAnUnlistedKitFileAsksAndCancelKeepsTheFile)
{
    auto& p = processor();
    open();
    getKitsFolder().createDirectory();
    const auto unreadable = getKitsFolder().getChildFile("Night.kvkit");
    // Broken XML keeps the kit out of the list, so the name looks free there although the file
    // exists. This is the case in which saving has to ask first.
    ASSERT_TRUE(unreadable.replaceWithText("<KorvantaKit"));
    AnsweringConfirmPresenter boxes;
    ScopedConfirmBoxPresenter boxScope(boxes);

    click(view->saveAsButton);
    view->nameEditor.setText("Night", true);
    click(view->confirmButton);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].title, "Replace kit");
    EXPECT_EQ(boxes.requests[0].message, "\"Night.kvkit\" already exists. Replace it?");
    EXPECT_EQ(boxes.associatedComponents[0], view.get());
    // After a no the file must still hold its old text. The typed name stays as well, so the next
    // click on the confirm button asks the same question again.
    boxes.answer(false);
    EXPECT_EQ(unreadable.loadFileAsString(), "<KorvantaKit");
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::saveAs) << "the name stays for correction";

    click(view->confirmButton);
    ASSERT_EQ(boxes.requests.size(), 2u);
    boxes.answer(true);
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::none);
    EXPECT_EQ(message(), "Saved Night.");
    EXPECT_EQ(p.kitActions.kitName, "Night");
    EXPECT_GE(rowOf("Night", true), 0);
    // Only the file is set in this entry, so the name comes from the disk and shows that the
    // broken text was replaced.
    EXPECT_EQ(loadKitXml({ {}, false, unreadable, {} })->getStringAttribute("name"), "Night");
}

TEST_F(DrumKitViewTest, RenameAndDeleteActOnTheSelectedUserKit)
{
    auto& p = processor();
    writeKit("Current.kvkit", "Current", 2);
    p.kitActions.setKitIdentity({ "Current", true, snapshotText() });
    // The edit comes after the identity took its snapshot, so the kit opens with a star, which the
    // rename below has to keep.
    p.applyKitChange("Edit", [&] { p.selectKitSample(0, 3); });
    broadcasts();
    open();
    EXPECT_EQ(view->kitNameLabel.getText(), "Current *");

    // Rename... needs a listed user kit; a factory selection does nothing.
    clickRow(rowOf(factoryKitEntries()[0].name, false));
    click(view->renameButton);
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::none);

    clickRow(rowOf("Current", true));
    click(view->renameButton);
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::rename);
    EXPECT_EQ(view->confirmButton.getButtonText(), "OK");
    EXPECT_EQ(view->nameEditor.getText(), "Current");
    EXPECT_EQ(message(), "Rename the kit.");
    view->nameEditor.setText("Renamed", true);
    view->nameEditor.onReturnKey();
    EXPECT_EQ(message(), "Renamed to Renamed.");
    // The renamed kit is also the current one, so the processor's name has to follow.
    EXPECT_EQ(p.kitActions.kitName, "Renamed");
    drainMessages();
    EXPECT_EQ(view->kitNameLabel.getText(), "Renamed *") << "the star stays";
    EXPECT_EQ(rowOf("Current", true), -1);
    EXPECT_EQ(view->selectedEntryIndex(), view->rows[(size_t) rowOf("Renamed", true)].entry);

    // Escape in the editor leaves naming; a second Escape closes the panel.
    click(view->saveAsButton);
    view->nameEditor.onEscapeKey();
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::none);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(doneCalls, 0);
    EXPECT_TRUE(view->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(doneCalls, 1);
    // Only Escape without modifiers closes the panel. Returning false tells JUCE that the key was
    // not used, so it can be offered to another component.
    EXPECT_FALSE(view->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(view->keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(doneCalls, 1);

    // Deleting the current kit leaves an untitled kit with Save disabled.
    click(view->deleteButton);
    EXPECT_EQ(message(), "Renamed was moved to the Trash.");
    drainMessages();
    EXPECT_EQ(view->kitNameLabel.getText(), "Untitled kit");
    EXPECT_FALSE(view->saveButton.isEnabled());
    EXPECT_FALSE(view->deleteButton.isEnabled());
    EXPECT_EQ(rowTexts()[rowTexts().size() - 1], "Empty");
    // The kit lies under files and a .trashinfo record of the same name under info, which is the
    // layout of the freedesktop.org trash specification.
    EXPECT_TRUE(paths::trashFolder().getChildFile("files/Renamed.kvkit").existsAsFile());
    EXPECT_TRUE(paths::trashFolder().getChildFile("info/Renamed.kvkit.trashinfo").existsAsFile());
}

// Copies of a kit share its name; the row clicked is the file acted on.
TEST_F(DrumKitViewTest, RenameAndDeleteActOnTheClickedRowsFileNotTheFirstOfItsName)
{
    struct Case
    {
        const char* how;
        std::function<void(DrumKitViewTest&)> act;
        bool copyStays; // the clicked copy
        juce::String renamedTo; // non-empty: the copy now lives there
    };
    const Case cases[] {
        { "Delete", [](DrumKitViewTest& t) { click(t.view->deleteButton); }, false, {} },
        { "Rename...",
          [](DrumKitViewTest& t) {
              click(t.view->renameButton);
              // A failed ASSERT leaves only this lambda, so the checks in the loop below still
              // run.
              ASSERT_EQ(t.view->namingMode, DrumKitView::NamingMode::rename);
              t.view->nameEditor.setText("Groove Two", true);
              t.view->nameEditor.onReturnKey();
          },
          false, "Groove Two.kvkit" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // A case must begin with just its own two kits, because files left by the case before
        // would add or move rows.
        getKitsFolder().deleteRecursively();
        // Sorted by name, then file name: the copy is the second "Groove" row.
        const auto first = writeKit("A Groove.kvkit", "Groove", 2);
        const auto copy = writeKit("B Groove.kvkit", "Groove", 3);
        const auto firstText = first.loadFileAsString();
        const auto copyText = copy.loadFileAsString();
        open();
        // Both rows read "Groove", so rowOf finds only the first. The copy is found by its file,
        // through the entry its row points to; the test for a negative index skips rows that have
        // no entry.
        int copyRow = -1;
        for (int r = 0; r < (int) view->rows.size(); ++r)
            if (view->rows[(size_t) r].entry >= 0 && view->entries[(size_t) view->rows[(size_t) r].entry].file == copy)
                copyRow = r;
        ASSERT_GT(copyRow, rowOf("Groove", true));
        clickRow(copyRow);
        c.act(*this);

        // Both texts were read before the action, so acting on the wrong kit would show as a
        // changed first file or as the wrong content in the Trash.
        EXPECT_EQ(first.loadFileAsString(), firstText) << "the first kit of that name is left alone";
        EXPECT_EQ(copy.existsAsFile(), c.copyStays);
        if (c.renamedTo.isNotEmpty())
        {
            const auto renamed = getKitsFolder().getChildFile(c.renamedTo);
            ASSERT_TRUE(renamed.existsAsFile());
            EXPECT_EQ(loadKitXml({ {}, false, renamed, {} })->getStringAttribute("name"), "Groove Two");
            EXPECT_EQ(view->entries[(size_t) view->selectedEntryIndex()].file, renamed);
        }
        else
        {
            EXPECT_TRUE(paths::trashFolder().getChildFile("files/B Groove.kvkit").existsAsFile());
            EXPECT_EQ(paths::trashFolder().getChildFile("files/B Groove.kvkit").loadFileAsString(), copyText);
        }
        // Closes the view before the next case deletes the folder it lists.
        view.reset();
    }
}

TEST_F(DrumKitViewTest, SaveWhenTheKitsFileWentSaysSoAndOpensSaveAs)
{
    auto& p = processor();
    const auto file = writeKit("Groove.kvkit", "Groove", 2);
    // Loaded from its file, unlike kits that are only given an identity, so Save has a file to
    // look for.
    ASSERT_TRUE(p.kitActions.loadKit({ "Groove", false, file, {} }));
    open();
    p.applyKitChange("Edit", [&] { p.selectKitSample(0, 3); });
    // The view has not read the folder again, so Save is still enabled and learns of the loss only
    // when it is clicked.
    ASSERT_TRUE(file.deleteFile());

    ASSERT_TRUE(view->saveButton.isEnabled());
    click(view->saveButton);
    EXPECT_FALSE(file.exists()) << "not written back under its old name";
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::saveAs);
    EXPECT_EQ(message(), "The file of Groove was renamed or deleted outside. Save it as a new kit.");
    EXPECT_TRUE(messageIsWarning());
    // Although the old file has gone, the offer is a new, numbered name and not the old one.
    EXPECT_EQ(view->nameEditor.getText(), "Groove 2");

    // Taking the offer keeps the kit under the typed name.
    view->nameEditor.onReturnKey();
    EXPECT_EQ(message(), "Saved Groove 2.");
    EXPECT_TRUE(getKitsFolder().getChildFile("Groove 2.kvkit").existsAsFile());
    EXPECT_EQ(p.kitActions.kitFile, getKitsFolder().getChildFile("Groove 2.kvkit"));
}

// The old file of a rename may refuse to go. The kit then keeps its name and is listed once; only
// when the new file cannot be taken back either are both left, and the message says so.
TEST_F(DrumKitViewTest, ARenameWhoseOldFileStaysSaysWhatHappenedAndListsTheKitOnce)
{
    const auto old = writeKit("Current.kvkit", "Current", 2);
    const auto renamed = getKitsFolder().getChildFile("Renamed.kvkit");
    open();
    // Counts the rows instead of looking for one, because a half-done rename could list the kit
    // twice or under both names.
    const auto userRows = [this](const juce::String& name) {
        int listed = 0;
        for (const auto& row : view->rows)
            listed += row.kind == kitlist::kit && row.text == name ? 1 : 0;
        return listed;
    };
    // Does not wait for messages or close the editor after Return, so the blocks below read the
    // state exactly as the rename left it.
    const auto rename = [this] {
        clickRow(rowOf("Current", true));
        click(view->renameButton);
        view->nameEditor.setText("Renamed", true);
        view->nameEditor.onReturnKey();
    };

    {
        // The old file cannot be removed until this block ends. The count of refusals shows that
        // the rename did try, so the failure has the cause meant here.
        const ScopedRefusedRemoval stuck(old);
        rename();
        EXPECT_GE(stuck.refusals(), 1);
        EXPECT_EQ(message(), "Couldn't rename the kit.");
        EXPECT_TRUE(messageIsWarning());
    }
    EXPECT_EQ(view->namingMode, DrumKitView::NamingMode::rename) << "the typed name stays for another try";
    EXPECT_TRUE(old.existsAsFile());
    EXPECT_FALSE(renamed.exists()) << "the new file went again";
    // The failed try left the editor open. It is closed and the folder read afresh, so the counts
    // below reflect the files on disk.
    view->_cancelNaming();
    view->_reloadKitList();
    EXPECT_EQ(userRows("Current"), 1);
    EXPECT_EQ(userRows("Renamed"), 0);

    {
        // Now the new file cannot be taken back either, so both stay and the rename is reported
        // together with the file left over.
        const ScopedRefusedRemoval stuck(old), alsoStuck(renamed);
        rename();
        EXPECT_EQ(message(), "Renamed to Renamed, but couldn't remove the old file Current.kvkit.");
        EXPECT_TRUE(messageIsWarning());
    }
    EXPECT_TRUE(old.existsAsFile());
    EXPECT_TRUE(renamed.existsAsFile());
}

TEST_F(DrumKitViewTest, ChoosersAskThroughTheSeamAndIgnoreResultsAfterTheyClose)
{
    auto& p = processor();
    // Switched off first, to show that choosing a folder turns External on.
    p.kitActions.kitUseExternal = false;
    open();

    click(view->chooseButton);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Choose a folder of drum sounds");
    EXPECT_TRUE(dialogs.asked[0].chooseFolder);
    const auto folder = root.root().getChildFile("Picked");
    ASSERT_TRUE(folder.createDirectory());
    // Answers the same dialog twice: the path that does not exist is ignored, and the real folder
    // after it is taken.
    dialogs.pending[0](folder.getChildFile("missing"));
    EXPECT_EQ(p.kitActions.kitFolderPath, "") << "not an existing folder: ignored";
    dialogs.pending[0](folder);
    EXPECT_EQ(p.kitActions.kitFolderPath, folder.getFullPathName());
    EXPECT_TRUE(p.kitActions.kitUseExternal);
    EXPECT_EQ(view->folderLabel.getText(), "Picked");
    EXPECT_TRUE(view->onePackToggle.isEnabled());

    // The container's own folder browser replaces the chooser.
    int containerCalls = 0;
    // With this callback set, the button calls it and opens no dialog, so the number of dialogs
    // asked for stays at 1.
    view->onChooseFolder = [&] { ++containerCalls; };
    click(view->chooseButton);
    EXPECT_EQ(containerCalls, 1);
    EXPECT_EQ(dialogs.asked.size(), 1u);

    std::vector<juce::File> presets;
    view->onImportPreset = [&](juce::File file) { presets.push_back(file); };
    click(view->importButton);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].title, "Choose a sampler preset");
    EXPECT_EQ(dialogs.asked[1].filePatterns, "*.sfz;*.exs;*.adg");
    EXPECT_FALSE(dialogs.asked[1].chooseFolder);
    const auto preset = folder.getChildFile("Kit.sfz");
    ASSERT_TRUE(preset.replaceWithText("<region> sample=a.wav"));
    // The same request is answered with a folder and then with a file; only the file may reach
    // onImportPreset.
    dialogs.pending[1](folder);
    EXPECT_TRUE(presets.empty()) << "a folder is no preset";
    dialogs.pending[1](preset);
    EXPECT_EQ(presets, std::vector<juce::File>({ preset }));

    // Closed while a chooser is open: its answer changes nothing.
    view->onChooseFolder = nullptr;
    // With the callback taken out again, this click asks for a dialog, the third in the list.
    click(view->chooseButton);
    ASSERT_EQ(dialogs.pending.size(), 3u);
    // The pending answer outlives the view, so it has to notice that the view is gone before it
    // uses it or sets the folder.
    view.reset();
    const auto other = root.root().getChildFile("Other");
    ASSERT_TRUE(other.createDirectory());
    dialogs.pending[2](other);
    EXPECT_EQ(p.kitActions.kitFolderPath, folder.getFullPathName());
}

TEST_F(DrumKitViewTest, PaintsThePanelInBothThemes)
{
    for (const int mode : { 0, 1 })
    {
        // Set before the view is built and kept to the end of the pass, so the panel and the
        // Palette colours compared with it belong to the same theme.
        ScopedTheme theme(mode);
        writeKit("Mine.kvkit", "Mine", 2);
        open();
        // Paints the child components as well, so texts drawn by labels and buttons are in the
        // picture too.
        const auto image = paintImage(640, 458, [&](juce::Graphics& g) { view->paintEntireComponent(g, true); });
        // A single pixel is probed, so this point is tied to the 640 by 458 layout and has to move
        // when the columns do.
        EXPECT_TRUE(pixelIs(image, 266, 200, Palette::outline)) << "the column divider";
        EXPECT_TRUE(pixelIs(image, 100, 200, Palette::panel, 30)) << "the panel background";
        EXPECT_GT(countPixels(image, Palette::textSecondary, 40), 200) << "texts are drawn";
    }
}
} // namespace quillon::test
