/*
 * Changes one value of a stored FX preset. The tree holds a preset as one text, so the whole
 * preset is read, one slot replaced and every value written back.
 */
#include "model/FXPresetEdit.h"

#include "model/FXRackSettings.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"

namespace quillon
{
void setFXPresetParam(ProjectStateService& project, int effect, int preset, int param, bool beginTransaction,
                      float value)
{
    if (effect < 0 || effect >= kNumFXEffects || preset < 0 || preset >= kNumFXPresets)
        return;
    if (fxParamDescriptor(effect, param).isEmpty())
        return;

    auto projectTree = project.getProjectState();
    if (! projectTree.isValid())
        return;

    // Going through the rack reader fills slots the tree lacks with their defaults, so the text
    // written below is complete.
    FXRackSettings rack;
    project.readFXRack(rack);
    auto values = rack.presets[(size_t) effect][(size_t) preset];
    values[(size_t) param] = snapFXParamValue(effect, param, value);
    const auto text = formatFXPreset(values);

    auto& undo = project.undoManager;
    if (beginTransaction)
        undo.beginNewTransaction("Edit FX preset");

    // A missing rack node is added through the same undo manager, so undoing the step also removes
    // the node.
    auto rackTree = projectTree.getChildWithName(keys::FXRack);
    if (! rackTree.isValid())
    {
        rackTree = juce::ValueTree(keys::FXRack);
        projectTree.appendChild(rackTree, &undo);
    }
    rackTree.setProperty(fxPresetKey(effect, preset), text, &undo);
}
} // namespace quillon
