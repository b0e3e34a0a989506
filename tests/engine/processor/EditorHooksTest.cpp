// The editor and the window-system set-up reach the processor only through what the program
// installs: none in a headless program, the installed ones otherwise.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/processor/EditorHooks.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
std::atomic<QuillonAudioProcessor*> editorAskedFor { nullptr };
std::atomic<int> setUps { 0 };

juce::AudioProcessorEditor* recordingFactory(QuillonAudioProcessor& processor)
{
    editorAskedFor = &processor;
    return new juce::GenericAudioProcessorEditor(processor);
}

void countingSetUp() { ++setUps; }

// Installs the recording hooks for one test and puts back what was there.
struct InstalledHooks
{
    InstalledHooks() { editorhooks::install(&recordingFactory, &countingSetUp); }
    ~InstalledHooks() { editorhooks::install(previousFactory, previousSetUp); }

    const editorhooks::EditorFactory previousFactory = editorhooks::editorFactory();
    const editorhooks::WindowSystemSetUp previousSetUp = editorhooks::windowSystemSetUp();
};
} // namespace

TEST(EditorHooks, AHeadlessProgramsProcessorHasNoEditor)
{
    ASSERT_EQ(editorhooks::editorFactory(), nullptr) << "the headless tests install no editor";
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    QuillonAudioProcessor processor;
    EXPECT_FALSE(processor.hasEditor());
    EXPECT_EQ(processor.createEditorIfNeeded(), nullptr);
}

TEST(EditorHooks, TheInstalledEditorAndSetUpServeEachNewProcessor)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    const InstalledHooks hooks;
    editorAskedFor = nullptr;
    setUps = 0;

    QuillonAudioProcessor processor;
    EXPECT_EQ(setUps.load(), 1) << "each processor runs the set-up once, when it is built";
    EXPECT_TRUE(processor.hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editorAskedFor.load(), &processor);
    EXPECT_EQ(processor.getActiveEditor(), editor.get());
    editor.reset();
    EXPECT_EQ(setUps.load(), 1);
}
} // namespace quillon::test
