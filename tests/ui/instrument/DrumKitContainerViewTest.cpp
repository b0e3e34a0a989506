// The kit overlay: its layout, the levels a backdrop press closes, the sub-overlays on the kit
// panel's rectangle, the folder choice, and its deferred close and deletions.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Paths.h"
#include "support/KitProcessorFixture.h"
#include "support/MessageLoop.h"
#include "support/ViewClicks.h"
#include "ui/instrument/DrumKitContainerView.h"

namespace quillon::test
{
namespace
{
using Rect = juce::Rectangle<int>;

// The base fixture supplies the processor that the container refers to. The container is released
// in this destructor body, before the base is torn down.
struct DrumKitContainerViewTest : KitProcessorFixture
{
    DrumKitContainerViewTest()
    {
        // The callback destroys the view that called it, as an owner would. It counts first and
        // touches nothing after the reset, and the view in turn must not use itself once the
        // callback returns.
        container = std::make_unique<DrumKitContainerView>(processor(), [this] {
            ++closes;
            container.reset();
        });
        container->setBounds(0, 0, 1074, 563);
    }
    ~DrumKitContainerViewTest() override
    {
        // The order matters: the first drain lets deletions posted by the view run, the wait lets
        // preload tasks finish while the processor still exists, and the second drain delivers
        // whatever those tasks posted. The reset does nothing if a test has already closed the
        // overlay.
        container.reset();
        drainMessages();
        processor().preloadTasks.waitForAll();
        drainMessages();
    }

    juce::File preset(const char* name)
    {
        // Under the user's home, where the sample search stops climbing.
        const auto file = paths::userHomeFolder().getChildFile(name);
        // Creates the file if it is missing. The next call overwrites its content, so tests can
        // reuse the name A.sfz.
        file.create();
        file.replaceWithText("<region> sample=none.wav key=36\n");
        return file;
    }

    // The point is left of the kit panel, which starts at x = 217, and level with it, so the press
    // lands on the backdrop.
    void pressBackdrop() { ViewClicks { *container }.press({ 5.0f, 300.0f }); }

    // Null once the close callback has run, so a test must not use it after draining a close.
    std::unique_ptr<DrumKitContainerView> container;
    int closes = 0;
};
} // namespace

TEST_F(DrumKitContainerViewTest, TheKitPanelIsCentredAndTheSubOverlaysLieOnIt)
{
    // Centred in 1074 x 563: (1074 - 640) / 2 = 217 and (563 - 458) / 2 = 52.5, cut to 52.
    const Rect panel(217, 52, 640, 458);
    EXPECT_EQ(container->kitView.getBounds(), panel);
    container->showImport(preset("A.sfz"));
    ASSERT_NE(container->importView, nullptr);
    EXPECT_EQ(container->importView->getBounds(), panel);
    // The last child is drawn in front of its siblings, so the highest index means the top.
    EXPECT_EQ(container->getIndexOfChildComponent(container->importView.get()), container->getNumChildComponents() - 1)
        << "on top of the kit panel";
    container->_closeImport();
    container->_showFolderBrowser();
    ASSERT_NE(container->folderBrowser, nullptr);
    EXPECT_EQ(container->folderBrowser->getBounds(), panel);
    EXPECT_TRUE(static_cast<bool>(container->folderBrowser->onUseFolder)) << "folder mode";

    // Resizing with the browser open shows that the layout moves both together: (800 - 640) / 2 =
    // 80 and (600 - 458) / 2 = 71.
    container->setBounds(0, 0, 800, 600);
    EXPECT_EQ(container->kitView.getBounds(), Rect(80, 71, 640, 458));
    EXPECT_EQ(container->folderBrowser->getBounds(), container->kitView.getBounds());
}

TEST_F(DrumKitContainerViewTest, EachBackdropPressClosesOneLevelAndThePanelClosesNothing)
{
    container->showImport(preset("A.sfz"));
    // The safe pointer turns null when the view is deleted, which lets the test tell removal from
    // the container apart from the later deletion.
    juce::Component::SafePointer<KitImportView> import(container->importView.get());

    ViewClicks { *container }.press({ 300.0f, 100.0f }); // on the kit panel
    drainMessages();
    EXPECT_NE(container->importView, nullptr);

    pressBackdrop();
    EXPECT_EQ(container->importView, nullptr) << "the import view first";
    // The removed view is still alive here because no message has run since the press; after the
    // drain this dereference would be invalid.
    EXPECT_EQ(import->getParentComponent(), nullptr) << "removed at once";
    drainMessages();
    EXPECT_EQ(import.getComponent(), nullptr) << "deleted after the event";
    EXPECT_EQ(closes, 0);

    container->_showFolderBrowser();
    pressBackdrop();
    EXPECT_EQ(container->folderBrowser, nullptr) << "then the folder browser";
    drainMessages();
    EXPECT_EQ(closes, 0);

    pressBackdrop();
    EXPECT_EQ(closes, 0) << "the overlay closes from a posted message";
    drainMessages();
    EXPECT_EQ(closes, 1);
    // The callback reset the pointer, so nothing below may use the container.
    EXPECT_EQ(container, nullptr);
}

TEST_F(DrumKitContainerViewTest, CloseTwiceInOneBurstClosesOnce)
{
    // Both requests arrive before any message runs. The container has to outlive the first one,
    // since the press still goes to it, and the second must not lead to another callback.
    container->_close();
    pressBackdrop();
    drainMessages();
    EXPECT_EQ(closes, 1);
}

TEST_F(DrumKitContainerViewTest, ASecondPresetReplacesTheImportView)
{
    container->showImport(preset("A.sfz"));
    juce::Component::SafePointer<KitImportView> first(container->importView.get());
    container->showImport(preset("B.sfz"));
    ASSERT_NE(container->importView, nullptr);
    // The first view still exists at this point, so its address cannot have been reused and
    // different pointers prove a new view.
    EXPECT_NE(container->importView.get(), first.getComponent());
    EXPECT_EQ(first->getParentComponent(), nullptr);
    EXPECT_EQ(container->importView->presetLabel.getText(), "B");
    drainMessages();
    EXPECT_EQ(first.getComponent(), nullptr);

    // The import view's own Cancel closes it while its click is still running.
    container->importView->cancelButton.onClick();
    // The pointer is cleared at once, while the drain below lets the deferred deletion run after
    // the button's callback has returned.
    EXPECT_EQ(container->importView, nullptr);
    drainMessages();
}

TEST_F(DrumKitContainerViewTest, TheFolderChoice)
{
    const auto sounds = root.root().getChildFile("Sounds");
    ASSERT_TRUE(sounds.createDirectory());
    const auto file = root.root().getChildFile("note.txt");
    ASSERT_TRUE(file.replaceWithText("x"));
    // Starts from false so that the flag can only become true through an accepted folder.
    processor().kitActions.kitUseExternal = false;
    const auto folderBefore = processor().kitActions.kitFolderPath;

    // The three refusals are an existing file that is no folder, a path that does not exist, and
    // an empty file object.
    for (const auto& refused : { file, root.root().getChildFile("Gone"), juce::File() })
    {
        SCOPED_TRACE(refused.getFullPathName());
        container->_showFolderBrowser();
        container->folderBrowser->onUseFolder(refused);
        EXPECT_EQ(container->folderBrowser, nullptr) << "only the browser closes";
        EXPECT_EQ(processor().kitActions.kitFolderPath, folderBefore);
        EXPECT_FALSE(processor().kitActions.kitUseExternal);
        // Each pass leaves a closed browser whose callback was just running; draining deletes it
        // before the next one opens.
        drainMessages();
    }

    container->_showFolderBrowser();
    container->folderBrowser->onUseFolder(sounds);
    EXPECT_EQ(container->folderBrowser, nullptr);
    EXPECT_EQ(processor().kitActions.kitFolderPath, sounds.getFullPathName());
    EXPECT_TRUE(processor().kitActions.kitUseExternal);
    EXPECT_EQ(container->kitView.folderLabel.getText(), "Sounds") << "the kit panel shows it at once";
    EXPECT_FALSE(processor().kitActions.kitFolderService.isScanning()) << "no scan until a kit is generated";
}

// A real window (run under xvfb-run): the keyboard focus goes to the top-most level, and Escape
// closes one level at a time, the import view first, then the overlay through the kit panel.
TEST_F(DrumKitContainerViewTest, InAWindowEscapeClosesOneLevelAndTheFocusFollows)
{
    // Gives the container a native window of its own, without which it would have no peer to
    // receive keys.
    container->addToDesktop(0);
    container->setVisible(true);
    ASSERT_TRUE(runMessageLoopUntil([this] { return container->isShowing(); }, 5000));
    container->toFront(true);
    container->kitView.grabKeyboardFocus();
    ASSERT_TRUE(keyboardComesTo(*container, container->kitView));

    container->showImport(preset("A.sfz"));
    ASSERT_TRUE(keyboardComesTo(*container, *container->importView));
    auto* peer = container->getPeer();
    ASSERT_NE(peer, nullptr);
    // Sending the key through the peer makes it travel from the focused component, so this also
    // depends on the focus having reached the import view.
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(container->importView, nullptr);
    ASSERT_TRUE(keyboardComesTo(*container, container->kitView));
    EXPECT_EQ(closes, 0);

    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    // The wait reads the fixture's counter and not the container, which is destroyed as the count
    // goes up.
    EXPECT_TRUE(runMessageLoopUntil([this] { return closes == 1; }, 5000));
}
} // namespace quillon::test
