#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The one rule for every view: a pop-up menu opens on the platform's pop-up click (the right
// button; on macOS also Ctrl-click). Elsewhere Ctrl is the command key, so a Ctrl-click is a
// command-click and never opens a menu.
inline bool opensPopupMenu(const juce::ModifierKeys& modifiers) { return modifiers.isPopupMenu(); }
inline bool opensPopupMenu(const juce::MouseEvent& event) { return opensPopupMenu(event.mods); }
} // namespace quillon
