/*
 * Builds a menu as plain data that can be searched and listed, and converts it to a
 * juce::PopupMenu on demand. Each add call appends one entry and returns the model, so calls chain
 * and their order is the order shown. Submenus are nested models, and the lookups, the id listing
 * and the conversion all recurse into them.
 */
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
MenuModel& MenuModel::addItem(int id, const juce::String& text, bool enabled, bool ticked)
{
    // juce::PopupMenu returns 0 when it is dismissed without a choice, so an item with that id
    // could not be told from a dismissal.
    jassert(id != 0);
    entries.push_back({ Kind::item, id, text, enabled, ticked, nullptr, {} });
    return *this;
}

MenuModel& MenuModel::addItem(int id, const juce::String& text, bool enabled, bool ticked,
                              const juce::String& shortcutText)
{
    addItem(id, text, enabled, ticked);
    entries.back().shortcutText = shortcutText;
    return *this;
}

MenuModel& MenuModel::addSeparator()
{
    entries.push_back({ Kind::separator, 0, {}, true, false, nullptr, {} });
    return *this;
}

MenuModel& MenuModel::addSectionHeader(const juce::String& title)
{
    entries.push_back({ Kind::sectionHeader, 0, title, true, false, nullptr, {} });
    return *this;
}

MenuModel& MenuModel::addSubMenu(const juce::String& text, MenuModel subMenu, bool enabled, bool ticked)
{
    // The submenu was taken by value, so later additions to the caller's own model do not show up
    // here.
    entries.push_back({ Kind::subMenu, 0, text, enabled, ticked, std::make_shared<MenuModel>(std::move(subMenu)), {} });
    return *this;
}

// Searches depth first: with a duplicate id, an item nested under an earlier entry is found before
// a later one at this level. The result points into the model, so it must not be kept longer than
// the model; null means no match.
const MenuModel::Entry* MenuModel::findItem(int id) const
{
    for (const auto& entry : entries)
    {
        // The kind is tested too because separators, headers and submenus all carry id 0.
        if (entry.kind == Kind::item && entry.id == id)
            return &entry;
        if (entry.subMenu != nullptr)
            if (const auto* found = entry.subMenu->findItem(id))
                return found;
    }
    return nullptr;
}

const MenuModel::Entry* MenuModel::findItem(const juce::String& text) const
{
    for (const auto& entry : entries)
    {
        // A submenu matches by its own text before its contents are searched. Section headers are
        // passed over even if their text is equal.
        if ((entry.kind == Kind::item || entry.kind == Kind::subMenu) && entry.text == text)
            return &entry;
        if (entry.subMenu != nullptr)
            if (const auto* found = entry.subMenu->findItem(text))
                return found;
    }
    return nullptr;
}

// Lists nested ids at their submenu's position and keeps duplicates: item 1, a submenu with 5 and
// 6, then item 2 give 1, 5, 6, 2.
std::vector<int> MenuModel::itemIds() const
{
    std::vector<int> ids;
    for (const auto& entry : entries)
    {
        if (entry.kind == Kind::item)
            ids.push_back(entry.id);
        if (entry.subMenu != nullptr)
            for (int id : entry.subMenu->itemIds())
                ids.push_back(id);
    }
    return ids;
}

juce::PopupMenu MenuModel::toPopupMenu() const
{
    juce::PopupMenu menu;
    for (const auto& entry : entries)
    {
        switch (entry.kind)
        {
            case Kind::item:
            {
                juce::PopupMenu::Item item(entry.text);
                item.itemID = entry.id;
                item.isEnabled = entry.enabled;
                item.isTicked = entry.ticked;
                item.shortcutKeyDescription = entry.shortcutText;
                menu.addItem(std::move(item));
                break;
            }
            case Kind::separator: menu.addSeparator(); break;
            case Kind::sectionHeader: menu.addSectionHeader(entry.text); break;
            case Kind::subMenu:
                // The nullptr is the icon argument. No result id is given for the submenu's own
                // row, so choices come from the items inside it.
                menu.addSubMenu(entry.text, entry.subMenu != nullptr ? entry.subMenu->toPopupMenu() : juce::PopupMenu(),
                                entry.enabled, nullptr, entry.ticked);
                break;
        }
    }
    return menu;
}
} // namespace quillon
