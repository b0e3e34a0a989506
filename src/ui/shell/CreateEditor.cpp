// The editor factory lives with the editor, so the engine's processor includes no view header.
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ManifestHelper.h"
#include "ui/shell/ManifestEditor.h"
#include "ui/shell/MorvaneAudioProcessorEditor.h"

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    if (quillon::isLv2ManifestHelper())
        return new ManifestEditor(*this);
    return new MorvaneAudioProcessorEditor(*this);
}
