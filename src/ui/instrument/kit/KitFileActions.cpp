#include "ui/instrument/kit/KitFileActions.h"

#include <optional>

#include "engine/processor/KitActions.h"
#include "kits/KitFiles.h"
#include "kits/KitList.h"
#include "kits/KitNaming.h"
#include "kits/KitPanelMessages.h"
#include "platform/Trash.h"
#include "support/UserFileWriter.h"

namespace quillon::kitfiles
{
namespace messages = kitpanelmessages;

namespace
{
// Copies of a kit share its name: the current kit is its own file's entry when the file is known.
bool isCurrentUserKit(const KitActions& kitActions, const KitListEntry& entry)
{
    if (! kitActions.kitIsUser || entry.isFactory)
        return false;
    return kitActions.kitFile != juce::File() ? kitActions.kitFile == entry.file
                                              : kitActions.kitName.equalsIgnoreCase(entry.name);
}

// A typed name that cannot be used, or nothing.
std::optional<Outcome> refuseName(const std::vector<KitListEntry>& entries, const juce::String& name, int skip)
{
    if (name.isEmpty())
        return Outcome { false, messages::typeAName(), true, {} };
    if (kitnaming::findNameClash(entries, name, skip) >= 0)
        return Outcome { false, messages::nameTaken(name), true, {} };
    return std::nullopt;
}
} // namespace

Outcome saveCurrentKit(KitActions& kitActions, const std::vector<KitListEntry>& entries)
{
    if (! kitActions.kitIsUser)
        return {};
    const int index = kitlist::findCurrentEntry(entries, kitActions.kitName, true, kitActions.kitFile);
    if (index < 0)
        return {};

    // The entry's own file, whatever its name: a file written by hand or renamed outside the
    // program must not leave a second copy of the kit under another file name.
    const auto& entry = entries[(size_t) index];
    auto kit = kitActions.makeKitXml();
    if (const auto written = saveKitFileTo(*kit, entry.name, entry.file); written.failed())
        return { false, messages::couldNotSave(entry.name, userfile::reasonOf(written)), true, {} };
    kitActions.markKitSaved(entry.name.trim(), entry.file);
    return { true, messages::saved(entry.name), false, {} };
}

Outcome saveKitAs(KitActions& kitActions, const std::vector<KitListEntry>& entries, const juce::String& typedName,
                  const juce::File& agreedReplace)
{
    const auto name = typedName.trim();
    if (auto refused = refuseName(entries, name, -1))
        return *refused;

    // The list is as old as its last reload and leaves out files that do not read as kits: what
    // is on disk now decides whether this is a new file.
    const auto existing = existingKitFile(name);
    if (existing != juce::File() && existing != agreedReplace)
        return { false, {}, false, existing };

    auto kit = kitActions.makeKitXml();
    juce::String reason;
    auto written = existing;
    if (existing == juce::File())
        written = saveKitFile(*kit, name, &reason);
    else if (const auto replaced = saveKitFileTo(*kit, name, existing); replaced.failed())
    {
        written = juce::File();
        reason = userfile::reasonOf(replaced);
    }
    if (written == juce::File())
        return { false, messages::couldNotSave(name, reason), true, {} };
    kitActions.markKitSaved(name, written);
    return { true, messages::saved(name), false, {} };
}

Outcome renameKit(KitActions& kitActions, const std::vector<KitListEntry>& entries, int entryIndex,
                  const juce::String& typedName)
{
    if (entryIndex < 0 || entryIndex >= (int) entries.size() || entries[(size_t) entryIndex].isFactory)
        return {};
    const auto& entry = entries[(size_t) entryIndex];
    const auto name = typedName.trim();
    if (auto refused = refuseName(entries, name, entryIndex))
        return *refused;
    // A file the list left out (added since, or not readable as a kit) holds the name as well.
    const auto existing = existingKitFile(name);
    if (existing != juce::File() && ! existing.getFullPathName().equalsIgnoreCase(entry.file.getFullPathName()))
        return { false, messages::nameTaken(name), true, {} };

    juce::String reason;
    const auto renamed = renameKitFile(entry.file, name, &reason);
    if (renamed == juce::File())
        return { false, messages::couldNotRename(reason), true, {} };

    if (isCurrentUserKit(kitActions, entry))
        kitActions.setKitIdentity({ name, true, kitActions.kitComparisonText, renamed });
    // Both files were left behind (neither the old nor the new one could be removed): say so.
    if (entry.file.existsAsFile() && ! entry.file.getFullPathName().equalsIgnoreCase(renamed.getFullPathName()))
        return { true, messages::renamedButOldFileKept(name, entry.file.getFileName()), true, {} };
    return { true, messages::renamed(name), false, {} };
}

Outcome deleteKit(KitActions& kitActions, const KitListEntry& entry)
{
    if (entry.isFactory)
        return {};
    if (platform::moveToTrash(entry.file) == platform::TrashResult::failed)
        return { false, messages::couldNotTrash(entry.name), true, {} };

    if (isCurrentUserKit(kitActions, entry))
        kitActions.setKitIdentity({});
    return { true, messages::movedToTrash(entry.name), false, {} };
}
} // namespace quillon::kitfiles
