#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "kits/KitListEntry.h"

namespace quillon
{
class KitActions;
}

// What the kit panel's file buttons do to the user's kit files and to the current kit,
// without the panel: each returns the message line's text. Message thread.
namespace quillon::kitfiles
{
struct Outcome
{
    bool done = false;
    juce::String message;
    bool isWarning = false;
    // Not done: this file already sits where the kit would be written. Ask, then call again with
    // it as the file the user agreed to replace.
    juce::File askToReplace;
    // Not done: the kit's own file is gone, so the kit can only be saved as a new one.
    bool offerSaveAs = false;
    // Done: the file the kit now lives in (saved as or renamed).
    juce::File file;
};

// Whether Save has something to do: the current kit is a user kit with a file, known or listed
// under its name. A file gone since is still Save's to report.
bool canSaveCurrentKit(const KitActions& kitActions, const std::vector<KitListEntry>& entries);

// Save: writes the current kit over the file it was loaded from or last saved to (its listed
// entry, see kitlist::findCurrentEntry). Nothing (not done, no message) when the current kit is
// not a user kit. When that file is not there any more (renamed or deleted outside, or a state
// named none that Save may write) it says so and offers Save as, writing nothing.
Outcome saveCurrentKit(KitActions& kitActions, const std::vector<KitListEntry>& entries);

// Save as: the current kit as a new user kit under `typedName` (trimmed), which becomes the
// current kit, unedited. A name taken in `entries` is refused. A file found at the kit's file name
// now (added since the list was read, or one that does not read as a kit) is replaced only when
// it is `agreedReplace`; otherwise nothing is written and the outcome asks about it.
Outcome saveKitAs(KitActions& kitActions, const std::vector<KitListEntry>& entries, const juce::String& typedName,
                  const juce::File& agreedReplace = {});

// Rename of the user entry `entryIndex`. The renamed kit reaches its new file before the old one
// goes; a renamed current kit keeps its edited state under the new name.
Outcome renameKit(KitActions& kitActions, const std::vector<KitListEntry>& entries, int entryIndex,
                  const juce::String& typedName);

// Delete: moves the user entry's file to the trash; a file that is already gone counts as moved.
// A deleted current kit leaves an untitled kit.
Outcome deleteKit(KitActions& kitActions, const KitListEntry& entry);
} // namespace quillon::kitfiles
