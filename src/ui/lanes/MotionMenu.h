#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "patterns/MotionTemplate.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
// Appends one submenu per motion group to `menu` (see buildMotionMenuModel for the order, ids and
// enabling). When onHighlight has a target, every item reports the pointer moving onto or off it
// as onHighlight(templateIndex, highlighted).
void addMotionMenu(juce::PopupMenu& menu, const std::vector<motion::Template>& templates, int currentBars,
                   int firstItemId, bool enabled, std::function<void(int templateIndex, bool highlighted)> onHighlight,
                   const std::vector<bool>& shownParams);

// The same submenus as menu models with plain items, for menus built as data.
void addMotionMenu(MenuModel& menu, const std::vector<motion::Template>& templates, int currentBars, int firstItemId,
                   bool enabled, const std::vector<bool>& shownParams);
} // namespace quillon
