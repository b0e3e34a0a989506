#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "model/PresetServiceListener.h"

namespace quillon
{
// Presets of the project. Follows the project's State tree so that `presetName` always refers to
// the current project's "presetName", whichever project was attached last.
class PresetService : public juce::ValueTree::Listener
{
public:
    PresetService(PresetServiceListener& listener, juce::ValueTree& stateTree, juce::UndoManager& undoManager);
    ~PresetService() override;

    PresetServiceListener* listener = nullptr;
    bool presetLoaded = false;
    juce::ValueTree* stateTree = nullptr;
    juce::Value presetName; // bound to "presetName" of the current ProjectState, without undo
    juce::UndoManager* undoManager = nullptr;

    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeRedirected(juce::ValueTree&) override {}

private:
    void bindPresetName(juce::ValueTree projectState);

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetService)
    JUCE_DECLARE_NON_COPYABLE(PresetService)
};
} // namespace quillon
