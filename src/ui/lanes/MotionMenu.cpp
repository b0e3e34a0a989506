/*
 * Turns the groups from buildMotionMenuModel into submenus, either of a JUCE popup menu or of a
 * MenuModel. Both forms pass on the same ids, texts and enabled flags. The popup form swaps in
 * items with a curve preview when the caller wants to hear about hovering.
 */
#include "ui/lanes/MotionMenu.h"

#include "patterns/MotionMenuModel.h"
#include "ui/lanes/MotionMenuItem.h"

namespace quillon
{
void addMotionMenu(juce::PopupMenu& menu, const std::vector<motion::Template>& templates, int currentBars,
                   int firstItemId, bool enabled, std::function<void(int templateIndex, bool highlighted)> onHighlight,
                   const std::vector<bool>& shownParams)
{
    for (const auto& submenuModel : buildMotionMenuModel(templates, currentBars, firstItemId, enabled, shownParams))
    {
        juce::PopupMenu submenu;
        for (const auto& entry : submenuModel.entries)
        {
            if (entry.isSeparator)
            {
                submenu.addSeparator();
            }
            else if (onHighlight)
            {
                // Copied out so the lambda holds the number itself: the item outlives this loop,
                // while entry does not. It also indexes templates, so it must be valid for every
                // entry that is not a separator.
                const int index = entry.templateIndex;
                auto item = std::make_unique<MotionMenuItem>(
                    entry.text, [onHighlight, index](bool highlighted) { onHighlight(index, highlighted); },
                    motionPreviewPath(templates[(size_t) index]));

                juce::PopupMenu::Item menuItem(entry.text);
                menuItem.itemID = entry.itemId;
                menuItem.isEnabled = entry.enabled;
                // customComponent is a reference-counted pointer, so it takes over the ownership
                // the unique_ptr gives up.
                menuItem.customComponent = item.release();
                submenu.addItem(std::move(menuItem));
            }
            else
            {
                submenu.addItem(entry.itemId, entry.text, entry.enabled);
            }
        }
        // Added once filled, since addSubMenu takes the submenu by value and later items would not
        // reach it.
        menu.addSubMenu(submenuModel.group, submenu, submenuModel.enabled);
    }
}

void addMotionMenu(MenuModel& menu, const std::vector<motion::Template>& templates, int currentBars, int firstItemId,
                   bool enabled, const std::vector<bool>& shownParams)
{
    for (const auto& group : buildMotionMenuModel(templates, currentBars, firstItemId, enabled, shownParams))
    {
        MenuModel groupMenu;
        for (const auto& entry : group.entries)
        {
            if (entry.isSeparator)
                groupMenu.addSeparator();
            else
                groupMenu.addItem(entry.itemId, entry.text, entry.enabled);
        }
        menu.addSubMenu(group.group, std::move(groupMenu), group.enabled);
    }
}
} // namespace quillon
