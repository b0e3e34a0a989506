/*
 * Maps a key press to a root-view action, testing the Cmd shortcuts first and the plain G and
 * Space keys after them.
 */
#include "ui/editor/root/RootKeys.h"

namespace quillon
{
RootKeyAction rootKeyAction(const juce::KeyPress& key, bool syncOn)
{
    const auto mods = key.getModifiers();
    const bool cmd = mods.isCommandDown();
    const bool shift = mods.isShiftDown();
    const bool alt = mods.isAltDown();
    // Letters are compared in lower case, whichever case the key code has.
    const int code = juce::CharacterFunctions::toLowerCase((juce::juce_wchar) key.getKeyCode());

    if (cmd && ! alt)
    {
        if (code == 'c' && ! shift)
            return RootKeyAction::copyPad;
        if (code == 'v' && ! shift)
            return RootKeyAction::pastePad;
        if (code == 'z')
            return shift ? RootKeyAction::redo : RootKeyAction::undo;
        if (code == 'y' && ! shift)
            return RootKeyAction::redo;
        // Cmd with another key is not consumed. Cmd+Alt skips this block and also ends as none,
        // since the plain keys allow no modifier.
        return RootKeyAction::none;
    }
    if (! mods.isAnyModifierKeyDown() && code == 'g')
        return RootKeyAction::generate;
    if (! mods.isAnyModifierKeyDown() && key.getKeyCode() == juce::KeyPress::spaceKey && ! syncOn)
        return RootKeyAction::playStop;
    return RootKeyAction::none;
}
} // namespace quillon
