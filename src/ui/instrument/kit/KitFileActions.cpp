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
    if (! kitActions.kitIsUser || kitActions.kitFileUnknown || entry.isFactory)
        return false;
    return kitActions.kitFile != juce::File() ? kitActions.kitFile == entry.file
                                              : kitActions.kitName.equalsIgnoreCase(entry.name);
}

Outcome refusal(const juce::String& message) { return { false, message, true, {}, false, {} }; }

Outcome askToReplace(const juce::File& existing) { return { false, {}, false, existing, false, {} }; }

// A typed name that cannot be used, or nothing.
std::optional<Outcome> refuseName(const std::vector<KitListEntry>& entries, const juce::String& name, int skip)
{
    if (name.isEmpty())
        return refusal(messages::typeAName());
    if (kitnaming::findNameClash(entries, name, skip) >= 0)
        return refusal(messages::nameTaken(name));
    return std::nullopt;
}
} // namespace

bool canSaveCurrentKit(const KitActions& kitActions, const std::vector<KitListEntry>& entries)
{
    if (! kitActions.kitIsUser)
        return false;
    return kitActions.kitFile != juce::File() || kitActions.kitFileUnknown
           || kitlist::findEntry(entries, false, kitActions.kitName) >= 0;
}

Outcome saveCurrentKit(KitActions& kitActions, const std::vector<KitListEntry>& entries)
{
    if (! kitActions.kitIsUser)
        return {};
    Outcome gone { false, messages::kitFileGone(kitActions.kitName), true, {}, true, {} };
    if (kitActions.kitFileUnknown)
        return gone;
    const int index = kitlist::findCurrentEntry(entries, kitActions.kitName, true, kitActions.kitFile);
    if (index < 0)
        return kitActions.kitFile != juce::File() ? gone : Outcome {};

    // The entry's own file, whatever its name: a file written by hand or renamed outside the
    // program must not leave a second copy of the kit under another file name. One that went
    // since the list was read is not brought back under its old name.
    const auto& entry = entries[(size_t) index];
    if (! entry.file.existsAsFile())
        return gone;
    auto kit = kitActions.makeKitXml();
    if (const auto written = saveKitFileTo(*kit, entry.name, entry.file); written.failed())
        return refusal(messages::couldNotSave(entry.name, userfile::reasonOf(written)));
    kitActions.markKitSaved(entry.name.trim(), entry.file);
    return { true, messages::saved(entry.name), false, {}, false, entry.file };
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
        return askToReplace(existing);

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
        return refusal(messages::couldNotSave(name, reason));
    kitActions.markKitSaved(name, written);
    return { true, messages::saved(name), false, {}, false, written };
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
        return refusal(messages::nameTaken(name));

    juce::String reason;
    const auto renamed = renameKitFile(entry.file, name, &reason);
    if (renamed == juce::File())
        return refusal(messages::couldNotRename(reason));

    if (isCurrentUserKit(kitActions, entry))
        kitActions.setKitIdentity({ name, true, kitActions.kitComparisonText, renamed });
    // Both files were left behind (neither the old nor the new one could be removed): say so.
    if (entry.file.existsAsFile() && ! entry.file.getFullPathName().equalsIgnoreCase(renamed.getFullPathName()))
        return { true, messages::renamedButOldFileKept(name, entry.file.getFileName()), true, {}, false, renamed };
    return { true, messages::renamed(name), false, {}, false, renamed };
}

Outcome deleteKit(KitActions& kitActions, const KitListEntry& entry)
{
    if (entry.isFactory)
        return {};
    if (platform::moveToTrash(entry.file) == platform::TrashResult::failed)
        return refusal(messages::couldNotTrash(entry.name));

    if (isCurrentUserKit(kitActions, entry))
        kitActions.setKitIdentity({});
    return { true, messages::movedToTrash(entry.name), false, {}, false, {} };
}
} // namespace quillon::kitfiles
