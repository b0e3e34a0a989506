/*
 * Builds the panel's short texts from the arguments alone, with names and reasons put in as given,
 * so callers must pass them ready for display. The functions are inline, so several source files
 * can include them without clashing definitions.
 */
#pragma once

#include <juce_core/juce_core.h>

// The kit panel's texts about kit files and naming (the texts about generating kits are in
// KitSourceMessages.h, reading a kit in KitFiles.h).
namespace quillon::kitpanelmessages
{
inline juce::String nameNewKit() { return "Name the new kit."; }
inline juce::String renameKit() { return "Rename the kit."; }
inline juce::String typeAName() { return "Type a name."; }
inline juce::String nameTaken(const juce::String& name) { return "There is already a kit called " + name + "."; }
inline juce::String couldNotSave(const juce::String& name, const juce::String& reason)
{
    // The full stop is added here, so `reason` should come without one: "disk full" for Bop gives
    // "Couldn't save Bop: disk full.", and an empty reason gives "Couldn't save Bop."
    return "Couldn't save " + name + (reason.isNotEmpty() ? ": " + reason : juce::String()) + ".";
}
inline juce::String kitFileGone(const juce::String& name)
{
    return "The file of " + name + " was renamed or deleted outside. Save it as a new kit.";
}
// Callers without a reason can leave it out and get "Couldn't rename the kit."
inline juce::String couldNotRename(const juce::String& reason = {})
{
    return "Couldn't rename the kit" + (reason.isNotEmpty() ? ": " + reason : juce::String()) + ".";
}
inline juce::String saved(const juce::String& name) { return "Saved " + name + "."; }
inline juce::String renamed(const juce::String& name) { return "Renamed to " + name + "."; }
inline juce::String renamedButOldFileKept(const juce::String& name, const juce::String& oldFileName)
{
    return "Renamed to " + name + ", but couldn't remove the old file " + oldFileName + ".";
}
inline juce::String movedToTrash(const juce::String& name) { return name + " was moved to the Trash."; }
inline juce::String couldNotTrash(const juce::String& name) { return "Couldn't move " + name + " to the Trash."; }
inline juce::String noFolder() { return "None chosen"; }
inline juce::String hint() { return "Double-click to load"; }
} // namespace quillon::kitpanelmessages
