#pragma once

#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
// The pad menu's item ids.
namespace padmenu
{
enum Id
{
    copy = 1,
    paste = 2,
    clear = 3,
    rename = 4,
    varySubtle = 5,
    varyMedium = 6,
    varyStrong = 7
};

// What the menu of one pad depends on.
struct Inputs
{
    int pad = 0;
    juce::String name; // empty when the pad has none
    bool isSelectedPad = false; // the root view's copy and paste keys act on it
    bool clipboardHoldsPad = false;
    bool padHasEvents = false;
};

// "Cmd+" on macOS, "Ctrl+" elsewhere.
juce::String shortcutPrefix();

// The menu: a "Pad n" header (with the name in brackets), Copy, Paste, Clear, the Vary submenu and
// Name... or Rename...; the shortcut texts only on the selected pad.
MenuModel makePadMenu(const Inputs& inputs, const juce::String& prefix = shortcutPrefix());

// The vary strength 1..3 of an id, 0 for other ids.
int varyStrength(int id);
} // namespace padmenu
} // namespace quillon
