/*
 * Builds a pad's menu purely from the given inputs and maps its vary ids back to strengths.
 */
#include "ui/beateditor/PadMenu.h"

#include "generator/VaryCommand.h"
#include "model/KeyNames.h"

namespace quillon::padmenu
{
juce::String shortcutPrefix() { return withPlatformKeyNames("Cmd+"); }

MenuModel makePadMenu(const Inputs& inputs, const juce::String& prefix)
{
    MenuModel menu;
    auto header = "Pad " + juce::String(inputs.pad + 1);
    if (inputs.name.isNotEmpty())
        header << " (" << inputs.name << ")";
    menu.addSectionHeader(header);

    menu.addItem(copy, "Copy");
    // This changes the entry added last, so it must directly follow its addItem call.
    if (inputs.isSelectedPad)
        menu.entries.back().shortcutText = prefix + "C";
    menu.addItem(paste, "Paste", inputs.clipboardHoldsPad);
    if (inputs.isSelectedPad)
        menu.entries.back().shortcutText = prefix + "V";
    menu.addItem(clear, "Clear");
    menu.addSeparator();

    MenuModel vary;
    // The ids count up from varySubtle, so the order of kVaryStrengths must match the consecutive
    // enum values.
    for (size_t i = 0; i < kVaryStrengths.size(); ++i)
        vary.addItem(varySubtle + (int) i, kVaryStrengths[i].name, inputs.padHasEvents);
    menu.addSubMenu("Vary", std::move(vary), inputs.padHasEvents);
    menu.addSeparator();

    menu.addItem(rename, inputs.name.isNotEmpty() ? "Rename..." : "Name...");
    return menu;
}

// Id 5 gives 1 and id 7 gives 3; the 0 for other ids lets a caller tell them apart.
int varyStrength(int id) { return id >= varySubtle && id <= varyStrong ? id - varySubtle + 1 : 0; }
} // namespace quillon::padmenu
