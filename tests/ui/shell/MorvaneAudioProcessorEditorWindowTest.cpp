#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/ScopedWrapperType.h"
#include "ui/shell/MorvaneAudioProcessorEditor.h"

namespace quillon::test
{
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
} // namespace quillon::test
