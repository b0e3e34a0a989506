/*
 * Builds the menu from its arguments alone, so a changed lock or track name needs a new menu.
 */
#include "ui/instrument/InstrumentTrackMenu.h"

namespace quillon::trackmenu
{
MenuModel make(const juce::String& trackName, bool canReroll, bool locked)
{
    MenuModel menu;
    menu.addSectionHeader(trackName);
    menu.addItem(reroll, "Re-roll", canReroll, false);
    menu.addItem(lock, "Lock (kit loads and re-rolls keep it)", true, locked);
    return menu;
}
} // namespace quillon::trackmenu
