#include <gtest/gtest.h>

#include <functional>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/ProcessorPlayback.h"
#include "support/ScopedWrapperType.h"
#include "support/ViewClicks.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"
#include "ui/editor/root/RootViewV2.h"

namespace quillon::test
{
namespace
{
// The processor's editor in a window of its own, in front; null when it never showed.
std::unique_ptr<juce::AudioProcessorEditor> openOnScreen(juce::AudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    editor->setOpaque(true);
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible(true);
    if (! runMessageLoopUntil([&] { return editor->isShowing(); }, 5000))
        return nullptr;
    editor->toFront(true);
    return editor;
}

} // namespace

// A real window on the display (run under xvfb-run): the standalone's editor opens, follows the
// size the window is given, keeps its aspect and closes.
TEST(MorvaneAudioProcessorEditorWindow, TheStandaloneEditorOpensResizesAndCloses)
{
    ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    HeadlessHost host;
    std::unique_ptr<juce::AudioProcessorEditor> editor(host.processor().createEditor());
    ASSERT_NE(dynamic_cast<MorvaneAudioProcessorEditor*>(editor.get()), nullptr);

    editor->setOpaque(true);
    editor->addToDesktop(juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    editor->setVisible(true);
    ASSERT_NE(editor->getPeer(), nullptr);
    EXPECT_TRUE(runMessageLoopUntil([&] { return editor->isShowing(); }, 5000));

    editor->setSize(1611, 844);
    drainMessages();
    EXPECT_EQ(editor->getWidth(), 1611);
    EXPECT_EQ(editor->getHeight(), 844);
    editor->setSize(1200, 563);
    drainMessages();
    EXPECT_EQ(editor->getWidth(), 1074);
    EXPECT_EQ(editor->getHeight(), 563);

    // A paint through the window's own peer.
    editor->repaint();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);

    editor->removeFromDesktop();
    EXPECT_EQ(editor->getPeer(), nullptr);
    editor.reset();
    EXPECT_FALSE(static_cast<bool>(host.processor().padChangeCallback));
}

// The standalone on screen: after the sample browser closed, the keyboard goes back to the root
// view, so G (typed into the window) fills pad 1 and Space plays it.
TEST(MorvaneAudioProcessorEditorWindow, GTypedIntoTheStandaloneFillsPadOneAndSpacePlaysIt)
{
    ScopedWrapperType standalone(juce::AudioProcessor::wrapperType_Standalone);
    PlayingHost playing;
    auto& processor = playing.processor;
    auto& project = *processor.projectState;
    auto editor = openOnScreen(processor);
    ASSERT_NE(editor, nullptr);
    auto* root = dynamic_cast<MorvaneAudioProcessorEditor&>(*editor).getRootView();
    ASSERT_NE(root, nullptr);

    project.setSelectedBeat(0);
    const auto emptyPad = project.getBeat(0).toXmlString();
    root->_instrumentToggleButton.triggerClick();
    drainMessages();
    root->_showSampleBrowser(2);
    ASSERT_NE(root->_sampleBrowser, nullptr);
    root->_sampleBrowser->doneButton.triggerClick();
    drainMessages();
    ASSERT_EQ(root->_sampleBrowser, nullptr);
    ASSERT_TRUE(keyboardComesTo(*editor, *root)) << "the keyboard belongs to the root view again";

    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress('g', 0, 'g')));
    ASSERT_TRUE(runMessageLoopUntil(
        [&] {
            return project.getBeat(0).toXmlString() != emptyPad
                   && ! (bool) project.superTemporaryState.getProperty(keys::IsEventGenerationRunning, false);
        },
        30000));
    int notes = 0;
    for (const auto& track : project.getBeatSlot(0).tracks)
        notes += (int) track.size();
    EXPECT_GT(notes, 0) << "pad 1 holds a generated beat";

    // The standalone starts with SYNC off and its selected pad cued: Space plays it.
    ASSERT_FALSE(root->_syncButton.getToggleState());
    ASSERT_TRUE(root->_playStopButton.isEnabled());
    EXPECT_TRUE(peer->handleKeyPress(juce::KeyPress(juce::KeyPress::spaceKey)));
    ASSERT_TRUE(runMessageLoopUntil([&] { return processor.isPlaying.load(); }, 5000));
    // The factory sounds are loaded by the processor's timer once the engine runs.
    ASSERT_TRUE(runMessageLoopUntil(
        [&] {
            const std::lock_guard<RecursivePriorityMutex> lock(processor.engineHost.engineReadyLock);
            return processor.engineHost.engineReady;
        },
        20000));
    playing.host.clearOutput();
    for (int i = 0; i < 20; ++i)
    {
        playing.host.renderSeconds(0.1);
        drainMessages();
    }
    EXPECT_EQ(processor.player.playingBeat.load(), 0);
    EXPECT_GT(playing.host.peak(), 0.01f) << "the generated beat sounds";

    editor->removeFromDesktop();
    editor.reset();
}

// The kit overlay and the EQ editor close from their own handlers, and the root view's close action
// destroys them and then gives the keyboard back: every way of closing runs on after the overlay
// has gone (run under AddressSanitizer as well).
TEST(MorvaneAudioProcessorEditorWindow, ClosingAnOverlayGivesTheKeyboardBackToTheRootView)
{
    struct Case
    {
        const char* name;
        std::function<juce::Component*(RootViewV2&)> open; // returns the view that takes the keyboard
        std::function<void(RootViewV2&)> close;
        std::function<bool(RootViewV2&)> closed;
    };
    const auto kitClosed = [](RootViewV2& root) { return root._drumKitView == nullptr; };
    const auto openKits = [](RootViewV2& root) -> juce::Component* {
        root._showDrumKitView();
        return &root._drumKitView->kitView;
    };
    const Case cases[] = {
        { "kit overlay, backdrop press", openKits,
          [](RootViewV2& root) {
              ViewClicks { *root._drumKitView }.press({ 5.0f, 300.0f });
          },
          kitClosed },
        { "kit overlay, Done", openKits, [](RootViewV2& root) { root._drumKitView->kitView.doneButton.triggerClick(); },
          kitClosed },
        { "EQ editor, DONE",
          [](RootViewV2& root) -> juce::Component* {
              root._showEqEditor(2);
              return root._eqEditor.get();
          },
          [](RootViewV2& root) { root._eqEditor->doneButton.triggerClick(); },
          [](RootViewV2& root) { return root._eqEditor == nullptr; } },
    };

    HeadlessHost host;
    auto editor = openOnScreen(host.processor());
    ASSERT_NE(editor, nullptr);
    auto* root = dynamic_cast<MorvaneAudioProcessorEditor&>(*editor).getRootView();
    ASSERT_NE(root, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* focused = c.open(*root);
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(runMessageLoopUntil([&] { return focused->hasKeyboardFocus(true); }, 5000));
        c.close(*root);
        drainMessages();
        EXPECT_TRUE(c.closed(*root));
        EXPECT_TRUE(keyboardComesTo(*editor, *root)) << "the keyboard belongs to the root view again";
    }

    editor->removeFromDesktop();
    editor.reset();
}
} // namespace quillon::test
