// The processor's side of presets: what a preset holds beside the project tree, and the capture
// and restore of the whole plug-in state that makes a preset load undoable.
#include "engine/processor/QuillonAudioProcessor.h"

#include "engine/state/ExtraState.h"

void QuillonAudioProcessor::installPresetHooks()
{
    auto& presets = *projectState->presetService;

    presets.writeExtraState = [this](juce::XmlElement& xml) {
        writeExtraState(xml);
        quillon::extrastate::stripSessionState(xml);
    };
    presets.readExtraState = [this](juce::XmlElement& xml) { readExtraState(xml); };
    presets.captureProjectState = [this] {
        juce::MemoryBlock block;
        getStateInformation(block);
        return block;
    };
    presets.restoreProjectState = [this](const juce::MemoryBlock& block, const juce::ValueTree& project) {
        applyStateBlock(block.getData(), (int) block.getSize(), project, false);
    };
    presets.postMessage = [this](const juce::String& text) { projectState->setMessageLabel(text); };
}
