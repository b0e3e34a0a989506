#include "ui/editor/EditorInstall.h"

#include "engine/processor/EditorHooks.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ManifestHelper.h"
#include "ui/editor/ManifestEditor.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"

namespace
{
juce::AudioProcessorEditor* createEditor(QuillonAudioProcessor& processor)
{
    if (quillon::isLv2ManifestHelper())
        return new ManifestEditor(processor);
    return new MorvaneAudioProcessorEditor(processor);
}

void prepareWindowSystem()
{
    // JUCE sets up its desktop (the display list and whether dark mode is on) when the first window
    // is made. On Linux that starts `gsettings` as a child process, and forking a process this size
    // stalls every other thread of it: done at the editor's first open, the audio thread misses
    // blocks. Without a display no window can open, so there is nothing to set up.
    // Later calls find the desktop made.
    if (juce::MessageManager::existsAndIsCurrentThread()
        && juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty())
        juce::Desktop::getInstance();
}
} // namespace

void quillon::installEditor() { editorhooks::install(&createEditor, &prepareWindowSystem); }
