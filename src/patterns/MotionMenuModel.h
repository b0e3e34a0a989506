#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#include "patterns/MotionTemplate.h"

namespace quillon
{
// One line of a motion submenu: a separator or a motion item.
struct MotionMenuEntry
{
    bool isSeparator = false;
    int itemId = 0;
    int templateIndex = -1; // index into the template list the menu was built from
    juce::String text;
    bool enabled = false;
};

// The submenu of one motion group.
struct MotionSubmenu
{
    juce::String group;
    bool enabled = false;
    std::vector<MotionMenuEntry> entries;
};

// The item text of a motion: its name, two spaces and its length, as "Riser  (4 bars)".
juce::String motionItemText(const motion::Template& motion);

// The motion submenus, one per group in order of first appearance. Each lists the group's motions
// of currentBars first, then a separator and its other motions, in list order. Item ids are
// firstItemId plus the template's index. With shownParams given, an item is enabled only when one
// of its curves moves a parameter marked there; with `enabled` false nothing is.
std::vector<MotionSubmenu> buildMotionMenuModel(const std::vector<motion::Template>& templates, int currentBars,
                                                int firstItemId, bool enabled, const std::vector<bool>& shownParams);
} // namespace quillon
