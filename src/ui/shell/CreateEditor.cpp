// The editor factory lives with the editor, so the engine's processor includes no view header.
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/shell/MorvaneAudioProcessorEditor.h"

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    return new MorvaneAudioProcessorEditor(*this);
}
