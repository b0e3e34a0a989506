#pragma once

#include <juce_core/juce_core.h>

namespace quillon::platform
{
enum class TrashResult
{
    moved,
    missing, // nothing was at the path
    failed // the item is still where it was
};

// Moves a file or folder into the user's trash (quillon::paths::trashFolder) in the XDG layout:
// the item under files/ and a record of where it came from and when under
// info/<name>.trashinfo, so the desktop can list and restore it. An item whose name is already in
// the trash gets a numbered name; nothing in the trash is ever replaced.
TrashResult moveToTrash(const juce::File& item);

// The Path= value of a .trashinfo record: the absolute path with every byte outside the
// unreserved characters and "/" written as %XX.
juce::String trashInfoPath(const juce::File& item);
} // namespace quillon::platform
