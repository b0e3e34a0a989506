#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A popup menu as data: what views build, what tests read and answer, and what the one themed
// call turns into a framework menu. Ids are the caller's; 0 is never an item (it means no choice).
struct MenuModel
{
    enum class Kind
    {
        item,
        separator,
        sectionHeader,
        subMenu
    };

    struct Entry
    {
        Kind kind = Kind::item;
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
        std::shared_ptr<MenuModel> subMenu;
        juce::String shortcutText; // drawn right-aligned on an item
    };

    std::vector<Entry> entries;

    MenuModel& addItem(int id, const juce::String& text, bool enabled = true, bool ticked = false);
    MenuModel& addItem(int id, const juce::String& text, bool enabled, bool ticked, const juce::String& shortcutText);
    MenuModel& addSeparator();
    MenuModel& addSectionHeader(const juce::String& title);
    MenuModel& addSubMenu(const juce::String& text, MenuModel subMenu, bool enabled = true, bool ticked = false);

    // The item with that id here or in a submenu; null when there is none.
    const Entry* findItem(int id) const;
    // The item whose text matches exactly, depth first; null when there is none.
    const Entry* findItem(const juce::String& text) const;
    // Every item id, depth first, in menu order.
    std::vector<int> itemIds() const;

    juce::PopupMenu toPopupMenu() const;
};
} // namespace quillon
