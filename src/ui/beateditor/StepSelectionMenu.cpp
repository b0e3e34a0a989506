/*
 * Builds the step menu together with the captures that give its ids a meaning later. Catalogue
 * entries and lock items are stored in shared vectors while their menu items are added, and an
 * item's id is derived from its place there, so those vectors must not be reordered afterwards.
 * Submenus are built first and then moved into the final menu, whose items are enabled from the
 * inputs alone.
 */
#include "ui/beateditor/StepSelectionMenu.h"

#include <algorithm>

#include "patterns/StepSelections.h"
#include "patterns/MotionMenuModel.h"
#include "ui/lanes/MotionMenu.h"
#include "ui/beateditor/StepMenuLabels.h"

namespace quillon
{
namespace
{
MenuModel motionSubmenu(const StepMenuInputs& inputs)
{
    if (inputs.motions == nullptr)
        return {};
    // A copy, so that cutting the list leaves the shared one, which the captures also hold,
    // unchanged.
    auto templates = inputs.motions->templates;
    if ((int) templates.size() > stepmenu::maxListedMotions)
        templates.resize((size_t) stepmenu::maxListedMotions);
    // Rounds up to whole bars: a range of 20 steps counts as 2.
    const int bars = (inputs.rangeEnd - inputs.rangeStart + 15) / 16;
    const std::vector<bool> shown(inputs.usedLockParameters.begin(), inputs.usedLockParameters.end());
    MenuModel menu;
    addMotionMenu(menu, templates, bars, stepmenu::motionBaseId, inputs.editable, shown);
    return menu;
}

// A submenu with no item shows disabled.
bool hasItems(const MenuModel& menu) { return ! menu.itemIds().empty(); }
} // namespace

juce::String stepMenuHeader(const StepMenuInputs& inputs)
{
    // With a marked range, five tracks and two of them held this reads "Bars 1.1 - 2.4, 5 tracks
    // (2 held)".
    juce::String header;
    if (inputs.rangeMarked)
        header << barRangeLabel(inputs.rangeStart, inputs.rangeEnd) << ", ";
    header << trackListLabel(inputs.tracks);
    if (inputs.heldCount > 0)
        header << " (" << inputs.heldCount << " held)";
    return header;
}

StepSelectionMenu buildStepSelectionMenu(const StepMenuInputs& inputs)
{
    StepSelectionMenu result;
    auto& captures = result.captures;
    captures.items = std::make_shared<std::vector<stepedit::CatalogueEntry>>();
    captures.lockItems = std::make_shared<std::vector<locks::LockEditItem>>();
    captures.motions = inputs.motions;
    captures.tracks = inputs.tracks;
    captures.rangeStart = inputs.rangeStart;
    captures.rangeEnd = inputs.rangeEnd;
    // Without a marked range the paste start is -1 rather than step 0.
    captures.pasteStart = inputs.rangeMarked ? inputs.rangeStart : -1;
    captures.loopStartStep = inputs.loopStartStep;
    captures.selection =
        makeStepSelection(inputs.rangeStart, inputs.rangeEnd, inputs.tracks.data(), (int) inputs.tracks.size());
    captures.seed = inputs.seed;
    const bool editable = inputs.editable;

    std::vector<MenuModel> catalogueMenus;
    std::vector<juce::String> catalogueNames;
    for (const auto& submenu : stepedit::makeStepMenuCatalogue(inputs.seed))
    {
        MenuModel menu;
        for (const auto& entry : submenu.entries)
        {
            // Separators are not stored and use up no id.
            if (entry.isSeparator())
            {
                menu.addSeparator();
                continue;
            }
            // Stored before the item is added, so the new size is its one-based id: the first
            // entry gets 1.
            captures.items->push_back(entry);
            menu.addItem((int) captures.items->size(), entry.text, editable);
        }
        catalogueMenus.push_back(std::move(menu));
        catalogueNames.push_back(submenu.name);
    }

    MenuModel locksMenu;
    auto motions = motionSubmenu(inputs);
    // Worked out before the move below, which may leave the model empty.
    const bool motionsEnabled = editable && hasItems(motions);
    locksMenu.addSubMenu("Apply motion", std::move(motions), motionsEnabled);
    locksMenu.addSeparator();
    *captures.lockItems = locks::makeStepMenuLockItems(inputs.usedLockParameters, inputs.seed, inputs.baseOf);
    // Each pass walks the whole list and keeps k as the index, so an item's id points at its place
    // in lockItems whichever submenu shows it.
    for (const juce::String submenuName : { "Randomize", "Humanize", "Clear" })
    {
        MenuModel sub;
        for (size_t k = 0; k < captures.lockItems->size(); ++k)
            if ((*captures.lockItems)[k].submenu == submenuName)
                sub.addItem(stepmenu::lockItemBaseId + (int) k, (*captures.lockItems)[k].text, editable);
        const bool enabled = editable && hasItems(sub);
        locksMenu.addSubMenu(submenuName, std::move(sub), enabled);
    }
    locksMenu.addSeparator();
    // Lock items without a submenu name go straight into the Locks menu.
    for (size_t k = 0; k < captures.lockItems->size(); ++k)
        if ((*captures.lockItems)[k].submenu.isEmpty())
            locksMenu.addItem(stepmenu::lockItemBaseId + (int) k, (*captures.lockItems)[k].text, editable);

    auto& menu = result.menu;
    menu.addSectionHeader(stepMenuHeader(inputs));
    // A disabled note for a rendered pad; performStepMenuChoice ignores its negative id.
    if (! editable)
        menu.addItem(-1, "Rendered pad: edit it in the waveform panel", false);
    menu.addItem(stepmenu::copyId, "Copy");
    menu.addItem(stepmenu::pasteId, pasteItemText(inputs.clipboardTracks, inputs.clipboardLength),
                 editable && ! inputs.pasteMappingEmpty);
    // Unlike Paste, this stays available when the shown pad is not editable, because it targets
    // all pads.
    menu.addItem(stepmenu::pasteToAllPadsId, "Paste to all pads", ! inputs.pasteMappingEmpty);
    // Needs at least one selected track that is not held: 2 held of 3 leaves it enabled, 3 of 3
    // disables it.
    menu.addItem(stepmenu::clearId, "Clear", editable && inputs.heldCount < (int) inputs.tracks.size());
    menu.addSeparator();
    MenuModel vary;
    vary.addItem(stepmenu::varySubtleId, "Subtle", inputs.padHasEvents);
    vary.addItem(stepmenu::varyMediumId, "Medium", inputs.padHasEvents);
    vary.addItem(stepmenu::varyStrongId, "Strong", inputs.padHasEvents);
    menu.addSubMenu("Vary", std::move(vary), editable && inputs.padHasEvents);
    menu.addSeparator();
    // Both vectors were filled in the same pass, so index i pairs a menu with its name.
    for (size_t i = 0; i < catalogueMenus.size(); ++i)
        menu.addSubMenu(catalogueNames[i], std::move(catalogueMenus[i]), editable);
    menu.addSubMenu("Locks", std::move(locksMenu), editable);
    return result;
}
} // namespace quillon
