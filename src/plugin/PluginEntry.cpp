// The plug-in formats create the processor through this function, on the host's thread. It joins
// the editor to the engine first: the engine's library links no view code.
#include "engine/processor/CreateProcessor.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/editor/EditorInstall.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    quillon::installEditor();
    return quillon::createProcessor().release();
}
