#include "model/PresetService.h"

#include "model/Keys.h"

namespace quillon
{
PresetService::PresetService(PresetServiceListener& listenerToUse, juce::ValueTree& stateTreeToUse,
                             juce::UndoManager& undoManagerToUse)
    : listener(&listenerToUse), stateTree(&stateTreeToUse), undoManager(&undoManagerToUse)
{
    // Registered after the project state service, so the service has handled a change first.
    stateTree->addListener(this);
    bindPresetName(stateTree->getChildWithName(keys::ProjectState));
}

PresetService::~PresetService()
{
    stateTree->removeListener(this);
    masterReference.clear();
}

void PresetService::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree& child)
{
    if (child.hasType(keys::ProjectState))
        bindPresetName(child);
}

void PresetService::bindPresetName(juce::ValueTree projectState)
{
    if (projectState.isValid())
        presetName.referTo(projectState.getPropertyAsValue(keys::presetName, nullptr));
}
} // namespace quillon
