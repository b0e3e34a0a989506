#pragma once

#include <vector>

#include "model/LockSlotTable.h"
#include "patterns/MotionList.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
// The lane parameter menu of one lock lane: "<TRACK>, lane <n>", the warning when choosing another
// parameter would clear `lockCount` locks, then the offered parameters (id = parameter + 1), the
// lane's own ticked and the ones other lanes show marked "(swap with lane k)".
MenuModel buildLockSlotMenu(int track, int lane, int param, int lockCount, const TrackLockSlots& lanes,
                            bool renderedPad);

// Ids of the motions menu.
namespace motionsmenu
{
inline constexpr int shownBarId = 1;
inline constexpr int wholePatternId = 2;
inline constexpr int saveId = 3;
inline constexpr int firstMotionId = 100;
inline constexpr int firstDeleteId = 100000;
} // namespace motionsmenu

struct MotionsMenuInputs
{
    juce::String trackName;
    bool wholePattern = false;
    int scopeBars = 1; // the scope's length / 16: motions of this length come first
    bool renderedPad = false;
    bool hasLocksToSave = false;
    std::vector<bool> laneMask; // 15 flags: the parameters the lanes show
};

// The motions menu in three parts, so the screen can put preview items where the model has plain
// ones: `head` (title and scope items), the motion groups, `tail` (save and delete).
struct MotionsMenu
{
    MenuModel head;
    MenuModel tail;
    MenuModel whole; // head, separator, motion groups, separator, tail

    // The screen form: the motion groups through addMotionMenu, reporting hovered motions.
    juce::PopupMenu toScreenMenu(const MotionList& motions, const MotionsMenuInputs& inputs,
                                 std::function<void(int templateIndex, bool highlighted)> hover) const;
};

MotionsMenu buildMotionsMenu(const MotionList& motions, const MotionsMenuInputs& inputs);
} // namespace quillon
