/*
 * Runs the motions menu of the lock lanes from opening to answer: applying, previewing, saving and
 * deleting motions. The menu, the file dialog and the question boxes go to presenters that keep
 * the request and its callback, so a test looks at what was asked and then calls back as the user
 * would. Answers can come late, which is why some tests rename a file or destroy the view in
 * between. Saved motions are files in the user's motions folder and follow the factory motions in
 * the list, so factoryCount() is the index of the first one.
 */
#include <gtest/gtest.h>

#include <limits>

#include "patterns/FactoryMotions.h"
#include "patterns/MotionFileReader.h"
#include "patterns/MotionFileWriter.h"
#include "patterns/MotionList.h"
#include "support/AnsweringConfirmPresenter.h"
#include "support/MessageLoop.h"
#include "support/UndoNames.h"
#include "ui/beateditor/BeatEditorContainerView.h"
#include "ui/lanes/LockLaneMenus.h"
#include "ui/lanes/StepLocksViewFixture.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"
#include "ui/shell/widgets/FileChooserPresenter.h"

namespace quillon
{
namespace
{
using namespace locks;
using test::pad;
using test::snare;

// Answers save dialogs with a file set beforehand, keeping what was asked.
struct AnsweringChooser : FileChooserPresenter
{
    juce::File answer;
    std::vector<SaveDialogRequest> asked;
    std::function<void(const juce::File&)> pending;
    void showSave(const SaveDialogRequest& request, std::function<void(const juce::File&)> done) override
    {
        asked.push_back(request);
        // The callback is only kept: the test plays the user by calling pending, with an empty
        // File for a cancelled dialog. A further request replaces the callback.
        pending = std::move(done);
    }
};

motion::Template twoBarPhase()
{
    motion::Template motion;
    motion.name = "Phase";
    motion.group = "mine";
    motion.bars = 2;
    // The second bar starts at step 16 and stays at 0.8, the last point, so a lock of 0.8 in a
    // later check shows that the motion's second bar was used.
    motion.curves.push_back({ kLockDecay, false, true, { { 0, 0.2f }, { 16, 0.8f } } });
    return motion;
}

struct StepLocksViewMotionsTest : test::StepLocksViewTest
{
    AnsweringChooser chooser;
    ScopedFileChooserPresenter chooserScope { chooser };
    test::AnsweringConfirmPresenter boxes;
    ScopedConfirmBoxPresenter boxScope { boxes };

    juce::File motionsFolder() const { return getUserMotionsFolder(); }
    const MenuModel& lastMenu() const { return menus.shown.back(); }
    void answerLast(int id) { menus.callbacks.back()(id); }
    int factoryCount() const { return (int) motion::factoryTemplates().size(); }
    // The step counts from the pattern's start. Clearing the history keeps these prepared locks
    // out of the later undo checks.
    void lockAt(int param, int step, float value)
    {
        state.applyLockChanges(pad, { { snare, param, step, encodeLockValue(param, value) } }, "Draw locks", true);
        state.undoManager.clearUndoHistory();
    }
};
} // namespace

TEST_F(StepLocksViewMotionsTest, TheMenuOffersScopesMotionsSaveAndDelete)
{
    view->showMotionsMenu();
    ASSERT_EQ(menus.shown.size(), 1u);
    const auto& menu = lastMenu();
    EXPECT_EQ(menu.entries[0].text, "Motions for SNARE");
    EXPECT_TRUE(menu.findItem(motionsmenu::shownBarId)->ticked);
    EXPECT_FALSE(menu.findItem(motionsmenu::wholePatternId)->ticked);
    EXPECT_EQ(menu.findItem(motionsmenu::saveId)->text, "Save the shown bar's locks as a motion...");
    EXPECT_FALSE(menu.findItem(motionsmenu::saveId)->enabled) << "no lock in the bar";
    EXPECT_FALSE(menu.findItem("Delete a saved motion")->enabled);
    ASSERT_NE(menu.findItem(motionsmenu::firstMotionId), nullptr);

    answerLast(motionsmenu::wholePatternId); // reopens with the other scope
    ASSERT_EQ(menus.shown.size(), 2u);
    EXPECT_TRUE(lastMenu().findItem(motionsmenu::wholePatternId)->ticked);
    EXPECT_EQ(lastMenu().findItem(motionsmenu::saveId)->text, "Save the pattern's locks as a motion...");
    // The scope stays set in the view, so the menus opened further down still cover the whole
    // pattern.
    EXPECT_TRUE(view->applyToWholePattern);

    lockAt(kLockSend1, 120, 0.5f); // a parameter no lane shows is not stored at all
    lockAt(kLockPan, 127, 0.5f);
    view->showMotionsMenu();
    EXPECT_FALSE(lastMenu().findItem(motionsmenu::saveId)->enabled);
    // Step 127 is the last of the pattern, far outside the shown bar 2 (steps 32 to 47). The lock
    // counts only because the scope is the whole pattern and Volume has a lane.
    lockAt(kLockVolume, 127, -3.0f);
    view->showMotionsMenu();
    EXPECT_TRUE(lastMenu().findItem(motionsmenu::saveId)->enabled) << "any lock of the track in the save window";
}

TEST_F(StepLocksViewMotionsTest, ApplyingCountsThePhaseFromTheLoopStartInOneUndoStep)
{
    ASSERT_TRUE(motionsFolder().createDirectory());
    ASSERT_TRUE(motionfile::write(motionsFolder().getChildFile("Phase.kvmotion"), twoBarPhase()));
    // The loop starts at bar 2 and bar 3 is shown below, so the phase is (3 - 2) % 2 = 1, the
    // motion's second bar.
    setLoop(2, 5);
    state.setSelectedBar(3);
    view->reload();
    lockAt(kLockPitch, 50, 4.0f);

    view->showMotionsMenu();
    // An item ID is firstMotionId plus the index in the list; the delete entries use the same
    // index on firstDeleteId.
    const int id = motionsmenu::firstMotionId + factoryCount();
    ASSERT_NE(lastMenu().findItem(id), nullptr);
    EXPECT_EQ(lastMenu().findItem(id)->text, "Phase  (2 bars)");
    ASSERT_NE(lastMenu().findItem("mine"), nullptr) << "the file's group line names its submenu";
    EXPECT_EQ(lastMenu().findItem("mine")->kind, MenuModel::Kind::subMenu);
    view->onMotionHover(factoryCount(), true);
    EXPECT_EQ(view->previewMotion, factoryCount());
    answerLast(id);

    EXPECT_EQ(view->previewMotion, -1) << "any result ends the preview";
    for (int step : { 48, 63 })
        EXPECT_NEAR(decodeLockValue(kLockDecay, stored(kLockDecay, step)), 0.8f, 0.006f)
            << "bar 3 is the motion's second bar";
    // Steps 47 and 64 are the direct neighbours of bar 3 (48 to 63): with the scope on the shown
    // bar nothing may spill over.
    EXPECT_EQ(stored(kLockDecay, 47), 0);
    EXPECT_EQ(stored(kLockDecay, 64), 0);
    EXPECT_NE(stored(kLockPitch, 50), 0) << "parameters without a curve keep their locks";
    // undoAllNames undoes while it collects the names, so it has to come after the checks of the
    // stored locks.
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Motion: Phase" });
}

TEST_F(StepLocksViewMotionsTest, HoverPreviewStartsAndEndsPerItem)
{
    view->onMotionHover(4, true);
    // Moving between items can bring the old item's highlight-off after the new one's
    // highlight-on. The index lets the view ignore it.
    view->onMotionHover(2, false);
    EXPECT_EQ(view->previewMotion, 4) << "another item losing its highlight leaves the preview";
    view->onMotionHover(4, false);
    EXPECT_EQ(view->previewMotion, -1);
}

TEST_F(StepLocksViewMotionsTest, SavingWritesTheLocksAsAMotionTheMenuThenLists)
{
    lockAt(kLockDecay, 32, 0.5f);
    lockAt(kLockDecay, 40, 0.5f);
    // Pitch is saved relative to the track's base, which the parameter below sets to 3 semitones:
    // the lock of 5 becomes 5 - 3 = 2 in the file.
    lockAt(kLockPitch, 33, 5.0f);
    host.setParameter(*processor.parameters.pitch[snare], 0.25f); // +3 semitones
    view->reload();

    view->showMotionsMenu();
    answerLast(motionsmenu::saveId);
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].title, "Save locks as motion");
    EXPECT_EQ(chooser.asked[0].initialFile, motionsFolder().getChildFile("SNARE motion.kvmotion"));
    EXPECT_EQ(chooser.asked[0].filePatterns, "*.kvmotion");
    chooser.pending(motionsFolder().getChildFile("Wobble"));

    const auto file = motionsFolder().getChildFile("Wobble.kvmotion");
    // Steps count from the start of the bar, so 32, 33 and 40 become 0, 1 and 8. An x marks a step
    // from which no lock holds: the Decay lock at 0 ends at 1:x. Curves follow the parameter
    // number, not the order in which the locks were made.
    EXPECT_EQ(file.loadFileAsString().toStdString(), "KVMOTION 1\r\nname Wobble\r\ngroup USER\r\nbars 1\r\n"
                                                     "curve 0 1 1 0:x 1:2 2:x\r\ncurve 2 0 1 0:0.5 1:x 8:0.5 9:x\r\n");
    EXPECT_TRUE(boxes.requests.empty());

    view->showMotionsMenu();
    const int index = factoryCount();
    EXPECT_EQ(lastMenu().findItem(motionsmenu::firstMotionId + index)->text, "Wobble  (1 bar)");
    EXPECT_EQ(lastMenu().findItem(motionsmenu::firstDeleteId + index)->text, "Wobble  (1 bar)");
}

// The dialog warns only about the name as typed: "Wobble" is asked about again as the file it
// becomes, "Wobble.kvmotion", before that file is replaced.
TEST_F(StepLocksViewMotionsTest, SavingOverAnExistingMotionAsksOnTheNameWithItsExtension)
{
    lockAt(kLockDecay, 32, 0.5f);
    ASSERT_TRUE(motionsFolder().createDirectory());
    const auto existing = motionsFolder().getChildFile("Wobble.kvmotion");
    // The old file holds the two-bar Phase, so a replaced file is recognised by its new name line
    // and by "bars 1".
    ASSERT_TRUE(motionfile::write(existing, twoBarPhase()));
    const auto before = existing.loadFileAsString();

    view->_saveMotion();
    chooser.pending(motionsFolder().getChildFile("Wobble"));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].title, "Replace motion");
    EXPECT_EQ(boxes.requests[0].message, "\"Wobble.kvmotion\" already exists. Replace it?");
    EXPECT_EQ(boxes.requests[0].confirmText, "Replace");
    EXPECT_EQ(boxes.requests[0].cancelText, "Cancel");
    EXPECT_EQ(existing.loadFileAsString(), before) << "nothing written before the answer";
    boxes.answer(false);
    EXPECT_EQ(existing.loadFileAsString(), before);

    view->_saveMotion();
    chooser.pending(motionsFolder().getChildFile("Wobble"));
    ASSERT_EQ(boxes.requests.size(), 2u);
    boxes.answer(true);
    const auto replaced = existing.loadFileAsString();
    EXPECT_TRUE(replaced.contains("name Wobble\r\n") && replaced.contains("bars 1\r\n")) << replaced;

    // A name given with the extension was the dialog's own question: no second one.
    view->_saveMotion();
    chooser.pending(existing);
    EXPECT_EQ(boxes.requests.size(), 2u);
}

// "Wobble v1.2" is a motion of its own beside "Wobble v1", and "wobble v1 " is that one again.
TEST_F(StepLocksViewMotionsTest, SavingKeepsTheWholeTypedNameAndAsksOnTheSameName)
{
    lockAt(kLockDecay, 32, 0.5f);
    ASSERT_TRUE(motionsFolder().createDirectory());
    const auto existing = motionsFolder().getChildFile("Wobble v1.kvmotion");
    ASSERT_TRUE(motionfile::write(existing, twoBarPhase()));
    const auto before = existing.loadFileAsString();

    view->_saveMotion();
    // JUCE takes ".2" for a file extension. Swapping it for .kvmotion would turn this name into
    // "Wobble v1.kvmotion" and hit the other motion.
    chooser.pending(motionsFolder().getChildFile("Wobble v1.2"));
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_TRUE(
        motionsFolder().getChildFile("Wobble v1.2.kvmotion").loadFileAsString().contains("name Wobble v1.2\r\n"));
    EXPECT_EQ(existing.loadFileAsString(), before);

    view->_saveMotion();
    // Case and the trailing space do not make a new name. The question shows the existing file's
    // name, and the file written keeps that spelling, also in its name line.
    chooser.pending(motionsFolder().getChildFile("wobble v1 "));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].message, "\"Wobble v1.kvmotion\" already exists. Replace it?");
    boxes.answer(true);
    EXPECT_TRUE(existing.loadFileAsString().contains("name Wobble v1\r\ngroup USER\r\nbars 1\r\n"));
    EXPECT_EQ(motionsFolder().getNumberOfChildFiles(juce::File::findFiles, "*"), 2);

    view->_saveMotion();
    // The name is refused after the dialog and before anything is written, so the second request
    // is a notice and the folder still holds two files.
    chooser.pending(motionsFolder().getChildFile("Up..Down"));
    ASSERT_EQ(boxes.requests.size(), 2u);
    EXPECT_EQ(boxes.requests[1].title, "Motion not saved");
    EXPECT_EQ(boxes.requests[1].message, "Could not save motion \"Up..Down\": a motion name cannot contain \"..\"");
    EXPECT_EQ(motionsFolder().getNumberOfChildFiles(juce::File::findFiles, "*"), 2);
}

TEST_F(StepLocksViewMotionsTest, AFailedSaveSaysSoAndACancelledOneWritesNothing)
{
    lockAt(kLockDecay, 32, 0.5f);
    view->_saveMotion();
    chooser.pending(juce::File());
    EXPECT_EQ(motionsFolder().getNumberOfChildFiles(juce::File::findFiles, "*"), 0);

    // A plain file takes the place of the target's folder, which makes the write fail without
    // touching access rights. Its content must stay as it was.
    const auto blocker = user.root().getChildFile("blocker");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    view->_saveMotion();
    chooser.pending(blocker.getChildFile("Lost"));
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].title, "Motion not saved");
    EXPECT_EQ(boxes.requests[0].message, "Could not write " + blocker.getChildFile("Lost.kvmotion").getFullPathName()
                                             + " (its folder does not exist)");
    EXPECT_TRUE(boxes.requests[0].cancelText.isEmpty()) << "a single OK button";
    EXPECT_EQ(blocker.loadFileAsString(), "x");
}

TEST_F(StepLocksViewMotionsTest, DeletingAsksFirstAndRemovesOnlyTheFileOfTheOpenedMenu)
{
    ASSERT_TRUE(motionsFolder().createDirectory());
    const auto file = motionsFolder().getChildFile("Phase.kvmotion");
    ASSERT_TRUE(motionfile::write(file, twoBarPhase()));
    // Opening the menu loads the list that the index passed to _deleteMotion refers to; the direct
    // calls below rely on it.
    view->showMotionsMenu();
    const int deleteId = motionsmenu::firstDeleteId + factoryCount();
    ASSERT_TRUE(lastMenu().findItem("Delete a saved motion")->enabled);
    answerLast(deleteId);
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].title, "Delete motion");
    EXPECT_EQ(boxes.requests[0].message, "Delete the saved motion Phase  (2 bars)?");
    EXPECT_EQ(boxes.requests[0].confirmText, "Delete");
    EXPECT_EQ(boxes.requests[0].cancelText, "Cancel");
    // Each box keeps its own callback, so pending is indexed by the number of the request. The
    // declined box counts too.
    boxes.pending[0](false);
    EXPECT_TRUE(file.existsAsFile());

    view->_deleteMotion(factoryCount());
    // The file is renamed while the box is open: the answer cannot reach another file.
    const auto other = motionsFolder().getChildFile("Other.kvmotion");
    ASSERT_TRUE(file.moveFileTo(other));
    boxes.pending[1](true);
    EXPECT_TRUE(other.existsAsFile());
    ASSERT_TRUE(other.moveFileTo(file));

    view->_deleteMotion(factoryCount());
    boxes.pending[2](true);
    EXPECT_FALSE(file.exists());
    view->showMotionsMenu();
    EXPECT_EQ(lastMenu().findItem(motionsmenu::firstDeleteId + factoryCount()), nullptr);

    view->_deleteMotion(0); // a factory motion has no file
    // Indices outside the list must be turned away before the list is read; the request count
    // shows that no box came up.
    view->_deleteMotion(-1);
    view->_deleteMotion(100000);
    EXPECT_EQ(boxes.requests.size(), 3u);
}

TEST_F(StepLocksViewMotionsTest, AnswersAfterTheViewIsGoneDoNothing)
{
    ASSERT_TRUE(motionsFolder().createDirectory());
    const auto file = motionsFolder().getChildFile("Phase.kvmotion");
    ASSERT_TRUE(motionfile::write(file, twoBarPhase()));
    lockAt(kLockDecay, 32, 0.5f);

    // Three requests are left open: the menu, the delete question and the save dialog. Their
    // callbacks outlive the view destroyed below, so they must find out that it is gone before
    // they touch it.
    view->showMotionsMenu();
    view->_deleteMotion(factoryCount());
    view->_saveMotion();
    view.reset();

    answerLast(motionsmenu::firstMotionId); // a factory motion
    answerLast(motionsmenu::wholePatternId);
    boxes.pending[0](true);
    chooser.pending(motionsFolder().getChildFile("Late"));
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_FALSE(motionsFolder().getChildFile("Late.kvmotion").exists());
    EXPECT_EQ(menus.shown.size(), 1u);
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(StepLocksViewMotionsTest, IdsThatNameNothingDoNothing)
{
    view->showMotionsMenu();
    const int count = (int) view->motions->templates.size();
    // 0 is JUCE's result for a dismissed menu. The IDs with count lie one past the last motion and
    // the last delete entry, so a bound that is off by one would index past the list.
    for (int id : { 0, -5, 4, 99, motionsmenu::firstMotionId + count, motionsmenu::firstDeleteId + count, 1 << 30 })
        menus.callbacks[0](id);
    EXPECT_EQ(menus.shown.size(), 1u);
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_TRUE(chooser.asked.empty());
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(StepLocksViewMotionsTest, AHostileFileNameCannotAddLinesToTheMotion)
{
    lockAt(kLockDecay, 32, 0.5f);
    view->_saveMotion();
    // The file format has one entry per line. Line breaks kept in the name would add a second bars
    // line and a curve for another parameter.
    chooser.pending(motionsFolder().getChildFile("Evil\r\nbars 8\ncurve 5 0 0 0:6"));
    const auto saved = motionsFolder().findChildFiles(juce::File::findFiles, false, "*.kvmotion");
    ASSERT_EQ(saved.size(), 1);
    const auto motion = motionfile::read(saved[0]);
    ASSERT_TRUE(motion.has_value());
    // Each line break character becomes a space, so \r\n leaves two and \n one.
    EXPECT_EQ(motion->name, "Evil  bars 8 curve 5 0 0 0:6");
    EXPECT_EQ(motion->bars, 1);
    ASSERT_EQ(motion->curves.size(), 1u);
    EXPECT_EQ(motion->curves[0].param, kLockDecay);
}

TEST_F(StepLocksViewMotionsTest, TheEditorsMotionsButtonOpensTheMenuForTheLockTrack)
{
    BeatEditorContainerView editor(processor, state, nullptr);
    editor.setSize(538, 344);
    editor.selectTab(BeatEditorTab::lock);
    editor.timerCallback();
    const auto before = menus.shown.size();
    // triggerClick only posts the click; it is handled when the message loop runs, hence the wait
    // below.
    editor.motionsButton.triggerClick();
    test::runMessageLoopUntil([&] { return menus.shown.size() > before; });
    ASSERT_EQ(menus.shown.size(), before + 1);
    EXPECT_EQ(lastMenu().entries[0].text, "Motions for SNARE");
}
} // namespace quillon
