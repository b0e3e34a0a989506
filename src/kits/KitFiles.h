#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/KitListEntry.h"

// Kit files: where they live, how a kit name becomes a file name, saving, renaming and reading a
// kit of the kit list back. Message thread.
namespace quillon
{
const juce::String& kitRootTag(); // "KorvantaKit"
const juce::String& kitFileExtension(); // ".kvkit"

// A kit file is a few kilobytes; anything far larger is not one of ours and is never read whole.
inline constexpr juce::int64 kMaxKitFileBytes = 4 * 1024 * 1024;

// The Kits folder of the user data (not created).
juce::File getKitsFolder();

// The kit file a saved state names, taken only when it is a ".kvkit" file directly inside the Kits
// folder (it need not exist); an empty File otherwise. The path comes from outside and decides
// what Save writes over.
juce::File storedKitFile(const juce::String& storedPath);

// The file name stem of a kit name: no path separators, reserved characters, control characters
// or leading and trailing dots, at most 100 characters, never empty, never a reserved device name.
juce::String kitFileName(const juce::String& name);

// Sets the kit's "name" (trimmed) and "version", removes "order", and writes it into the Kits
// folder as <kitFileName>.kvkit, through a hidden temporary file beside the target that then
// replaces it. Returns the written file, or an empty File when anything failed (an older file of
// that name is then left as it was, and `failureReason`, when given, says why).
juce::File saveKitFile(juce::XmlElement& kit, const juce::String& name, juce::String* failureReason = nullptr);

// The file already at the name saveKitFile would write for a kit called `name` (in any letter
// case), whether or not it reads as a kit; an empty File when there is none.
juce::File existingKitFile(const juce::String& name);

// Save of a kit that already has its file: the same changes to the element as saveKitFile, then
// written over `kitFile` itself, whatever its file name.
juce::Result saveKitFileTo(juce::XmlElement& kit, const juce::String& name, const juce::File& kitFile);

// Writes `kit` as a kit file at `target` through a hidden temporary file beside it; a failure, with
// `target` unchanged, says why.
juce::Result writeKitFile(const juce::XmlElement& kit, const juce::File& target);

// Gives the user kit in `kitFile` a new name: the kit, renamed, is written to its new file before
// the old file is removed, so a failure at any point leaves the kit under one of its names.
// Returns the new file, or an empty File when the kit could not be read, another kit already has
// the target file, or writing, moving or removing the old file failed (the new file is then
// removed again). When even that removal fails, both files exist and the new one is returned: the
// caller finds the old file still there. `failureReason`, when given, says why a write failed.
juce::File renameKitFile(const juce::File& kitFile, const juce::String& newName, juce::String* failureReason = nullptr);

// The kit of a list entry, or null for a missing, unreadable, oversized or malformed user file,
// an unknown or damaged factory resource, or a document whose root is not a kit.
std::unique_ptr<juce::XmlElement> loadKitXml(const KitListEntry& entry);

// The factory kits built into the program, in their list order.
std::vector<KitListEntry> factoryKitEntries();

// What the kit panel shows when an entry cannot be read: "Couldn't read " + name + ".".
juce::String kitReadFailedText(const juce::String& name);
} // namespace quillon
