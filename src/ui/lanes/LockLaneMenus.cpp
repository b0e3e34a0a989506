/*
 * Builds the lock lane menus as data. buildLockSlotMenu lists the parameters for one lane, while
 * buildMotionsMenu fills a head and a tail and joins them around the motion groups into one whole
 * model. toScreenMenu repeats that joining with a JUCE menu, where the motion items can report
 * hovering.
 */
#include "ui/lanes/LockLaneMenus.h"

#include <algorithm>

#include "model/Keys.h"
#include "patterns/MotionMenuModel.h"
#include "ui/lanes/MotionMenu.h"

namespace quillon
{
namespace
{
// The parameters a lane may be given, in menu order; Crush starts a second group.
constexpr std::array<int, 11> kOfferedParams { locks::kLockVolume, locks::kLockPan,   locks::kLockPitch,
                                               locks::kLockAttack, locks::kLockDecay, locks::kLockFilter,
                                               locks::kLockReso,   locks::kLockCrush, locks::kLockSend1,
                                               locks::kLockSend2,  locks::kLockSend3 };

// The clamp keeps the lookup inside the parameter table for an out-of-range number.
juce::String paramName(int param) { return locks::lockParameter(std::clamp(param, 0, kNumLockParameters - 1)).name; }

void append(MenuModel& to, const MenuModel& from)
{
    to.entries.insert(to.entries.end(), from.entries.begin(), from.entries.end());
}

// The iterator visits top-level items only; a submenu comes along inside the item that holds it.
void append(juce::PopupMenu& to, const juce::PopupMenu& from)
{
    for (juce::PopupMenu::MenuItemIterator it(from); it.next();)
        to.addItem(it.getItem());
}
} // namespace

MenuModel buildLockSlotMenu(int track, int lane, int param, int lockCount, const TrackLockSlots& lanes,
                            bool renderedPad)
{
    MenuModel menu;
    menu.addSectionHeader(defaultPadNames(track) + ", lane " + juce::String(lane + 1));
    if (lockCount > 0)
        menu.addItem(
            -1, "Another param clears these " + juce::String(lockCount) + " " + paramName(param) + " locks (every pad)",
            false);
    for (int q : kOfferedParams)
    {
        if (q == locks::kLockCrush)
            menu.addSeparator();
        auto text = paramName(q);
        // The position found names the lane: a parameter at index 2 reads "swap with lane 3". The
        // lane's own parameter is ticked instead.
        const auto shownAt = std::find(lanes.begin(), lanes.end(), q);
        if (q != param && shownAt != lanes.end())
            text << "  (swap with lane " << (int) (shownAt - lanes.begin()) + 1 << ")";
        // The + 1 keeps parameter 0 apart from the result 0, which a JUCE popup menu gives when it
        // is dismissed.
        menu.addItem(q + 1, text, ! renderedPad, q == param);
    }
    return menu;
}

MotionsMenu buildMotionsMenu(const MotionList& motions, const MotionsMenuInputs& inputs)
{
    using namespace motionsmenu;
    MotionsMenu menu;
    menu.head.addSectionHeader("Motions for " + inputs.trackName);
    menu.head.addItem(shownBarId, "Apply to the shown bar", true, ! inputs.wholePattern);
    menu.head.addItem(wholePatternId, "Apply to the whole pattern (loops)", true, inputs.wholePattern);

    menu.tail.addItem(saveId,
                      inputs.wholePattern ? "Save the pattern's locks as a motion..."
                                          : "Save the shown bar's locks as a motion...",
                      ! inputs.renderedPad && inputs.hasLocksToSave);
    MenuModel deletions;
    // Only motions with a file can be deleted. The id keeps the index in the full list: if motion
    // 0 has no file and motion 1 has one, the first entry is 100001, not 100000.
    for (size_t i = 0; i < motions.templates.size() && i < motions.files.size(); ++i)
        if (motions.files[i] != juce::File())
            deletions.addItem(firstDeleteId + (int) i, motionItemText(motions.templates[i]));
    // Read before the move below, which may leave deletions empty.
    const bool canDelete = ! deletions.entries.empty();
    menu.tail.addSubMenu("Delete a saved motion", std::move(deletions), canDelete);

    // append copies entries, so head and tail must be complete by now; both stay usable for
    // toScreenMenu.
    append(menu.whole, menu.head);
    menu.whole.addSeparator();
    addMotionMenu(menu.whole, motions.templates, inputs.scopeBars, firstMotionId, ! inputs.renderedPad,
                  inputs.laneMask);
    menu.whole.addSeparator();
    append(menu.whole, menu.tail);
    return menu;
}

// The head and tail were fixed when the menu was built, but the motion groups are built again
// here, so pass the same motions and inputs as to buildMotionsMenu.
juce::PopupMenu MotionsMenu::toScreenMenu(const MotionList& motions, const MotionsMenuInputs& inputs,
                                          std::function<void(int, bool)> hover) const
{
    juce::PopupMenu screen;
    append(screen, head.toPopupMenu());
    screen.addSeparator();
    addMotionMenu(screen, motions.templates, inputs.scopeBars, motionsmenu::firstMotionId, ! inputs.renderedPad,
                  std::move(hover), inputs.laneMask);
    screen.addSeparator();
    append(screen, tail.toPopupMenu());
    return screen;
}
} // namespace quillon
