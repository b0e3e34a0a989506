#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "support/MessageLoop.h"

// The editor as a host meets it through JUCE's LV2 hosting: the plug-in's UI library runs in an
// X window embedded in the host's own, and a host's resize travels through both.
namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadLv2(juce::LV2PluginFormat& format, juce::String& error)
{
    const auto folder = juce::File(KORVANTA_LV2_BUNDLE).getParentDirectory();
    format.searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), false, false);
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, KORVANTA_LV2_URI);
    if (found.isEmpty())
    {
        error = "no plug-in found";
        return nullptr;
    }
    return format.createInstanceFromDescription(*found[0], 44100.0, 512, error);
}

// Opens the editor on the desktop, asks for `asked` as a host's window would and returns the
// size the editor settles on once the embedded window has answered.
juce::Rectangle<int> sizeAfterAHostResize(juce::AudioPluginInstance& plugin, juce::Rectangle<int> asked)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return {};
    editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor->setVisible(true);
    quillon::test::runMessageLoopUntil([] { return false; }, 1000);

    editor->setSize(asked.getWidth(), asked.getHeight());
    // The embedded window answers through posted calls and the UI's idle timer: let them settle.
    auto last = editor->getLocalBounds();
    for (int i = 0; i < 20; ++i)
    {
        quillon::test::runMessageLoopUntil([] { return false; }, 100);
        const auto now = editor->getLocalBounds();
        if (now == last && i >= 5)
            break;
        last = now;
    }
    const auto settled = editor->getLocalBounds();
    plugin.editorBeingDeleted(editor.get());
    editor.reset();
    quillon::test::drainMessages();
    return settled;
}
} // namespace

// JUCE's LV2 wrapper kept its window at the size the host asked and fitted the editor inside, and
// JUCE's constrainer picked the side to adjust from the size before: one request for 1200 x 563
// came out 1200 x 629 in one run and 1074 x 563 inside a 1200 x 563 window in the next.
TEST(Lv2Editor, AHostResizeLandsOnTheSameSizeOfTheEditorsShapeEveryTime)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    juce::LV2PluginFormat format;
    juce::String error;
    auto plugin = loadLv2(format, error);
    ASSERT_NE(plugin, nullptr) << error;
    ASSERT_TRUE(plugin->hasEditor());

    const juce::Rectangle<int> expected(1074, 563);
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE("editor opened " + juce::String(run + 1) + " time(s)");
        EXPECT_EQ(sizeAfterAHostResize(*plugin, { 1200, 563 }), expected);
    }
}
