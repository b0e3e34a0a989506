#pragma once

#include "model/FXRackSettings.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
class ProjectStateService;

// The per-row settings of the FX rack as the FX rows and the FX preset editor change them: the
// effect menu as a model, its answer, and the row switch. Every write is one undo step and adds a
// missing FXRack node inside it.
namespace fxrowsettings
{
// "Repeat" .. "Ring mod"; empty outside 0..8.
juce::String effectName(int effect);

// The effect menu of `row`: the header "Row n effect", then the nine effects by id (item id =
// effect + 1). The row's own effect is ticked; an effect another row plays is disabled and names
// that row.
MenuModel makeEffectMenu(const FXRackSettings& rack, int row);

// Gives `row` the effect of menu item `itemId` ("Change FX row effect"). Nothing for a dismissed
// menu, a bad row or id, or an effect some row plays in the project as it is now (the rack may
// have changed while the menu was open). Returns whether it wrote.
bool chooseEffect(ProjectStateService& service, int row, int itemId);

// Switches a row on or off on every pad ("FX row on" / "FX row off"); nothing outside rows 0..3.
void setRowOn(ProjectStateService& service, int row, bool on);
} // namespace fxrowsettings
} // namespace quillon
