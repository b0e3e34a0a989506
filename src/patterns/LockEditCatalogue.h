#pragma once

#include <array>
#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

#include "patterns/LockEdits.h"

// What the editors offer of the lock-edit catalogue: the step menu's lock items and the lock-lane
// menu's combined edits, with their names. Free of any view, so menus only lay these out.
namespace quillon::locks
{
// The parameters the step menu's lock submenus offer, in menu order; Drive and the EQ bands are
// left to their lanes.
inline constexpr std::array<int, 11> kStepMenuLockParameters { 5, 4, 0, 6, 2, 1, 7, 3, 12, 13, 14 };

inline constexpr float kHumanizeLockAmount = 0.08f;

struct LockEditItem
{
    juce::String submenu; // "Randomize", "Humanize" or "Clear"; empty for "Clear all locks"
    juce::String text; // the menu text: the parameter's name, or "Clear all locks"
    juce::String name; // submenu + " " + parameter name; committed as "Region: " + name
    LockEdit edit;
};

// Each track's current value of a lock parameter, in lock units.
using BaseLookup = std::function<TrackBases(int param)>;

// The Randomize items, then Humanize, then Clear, for the used parameters in menu order, and
// "Clear all locks" last. All random items share the menu's seed.
std::vector<LockEditItem> makeStepMenuLockItems(const std::array<bool, kNumLockParameters>& usedParams, unsigned seed,
                                                const BaseLookup& baseOf);

// The lock-lane menu's "Randomize" and "Humanize": one edit over every given parameter, each
// drawing from seed + param.
LockEdit makeLaneRandomizeEdit(const std::vector<int>& params, unsigned seed);
LockEdit makeLaneHumanizeEdit(const std::vector<int>& params, unsigned seed, const BaseLookup& baseOf);

// action + " " + the parameter's name for one parameter, else action + " locks".
juce::String laneMenuUndoName(const juce::String& action, const std::vector<int>& params);
} // namespace quillon::locks
