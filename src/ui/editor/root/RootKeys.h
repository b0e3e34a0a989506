#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// What a key press in the root view does. Cmd is the framework's command modifier (Ctrl here).
enum class RootKeyAction
{
    none, // not consumed: the key goes on to the host
    copyPad,
    pastePad,
    undo,
    redo,
    generate,
    playStop
};

// The key table; `syncOn` leaves Space to the host, since the host's transport runs the pads then.
RootKeyAction rootKeyAction(const juce::KeyPress& key, bool syncOn);
} // namespace quillon
