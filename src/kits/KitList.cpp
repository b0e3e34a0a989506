/*
 * Turns factory kits and user kit files into one flat list of entries, then into display rows that
 * point back into it. allKitEntries puts the factory kits first; makeRows splits the entries into
 * two sections and stores each kit's position in the list. The find functions also answer with
 * such positions, so rows and answers hold only for the very list they were made from and must be
 * made again once it changes.
 */
#include "kits/KitList.h"

#include <algorithm>

#include "kits/KitFiles.h"

namespace quillon::kitlist
{
int factoryOrder(const juce::XmlElement& kit)
{
    if (! kit.hasAttribute("order"))
        return 1000;
    return kit.getStringAttribute("order").getIntValue();
}

std::vector<KitListEntry> orderFactoryKits(const std::vector<FactoryKit>& kits)
{
    struct Ordered
    {
        int order;
        KitListEntry entry;
    };
    std::vector<Ordered> found;
    for (const auto& source : kits)
        if (source.kit != nullptr)
            found.push_back({ factoryOrder(*source.kit),
                              { source.kit->getStringAttribute("name"), true, {}, source.resourceName } });

    // Kits without an order all share 1000, so the sort must be stable to keep them as given:
    // orders 2, 1000, 1, 1000 become 1, 2, then the two unordered kits in their first sequence.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    std::vector<KitListEntry> entries;
    entries.reserve(found.size());
    for (auto& item : found)
        entries.push_back(std::move(item.entry));
    return entries;
}

std::vector<KitListEntry> userKitEntries(const juce::File& folder)
{
    std::vector<KitListEntry> entries;
    if (! folder.isDirectory())
        return entries;

    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
    {
        if (! file.getFileExtension().equalsIgnoreCase(kitFileExtension()))
            continue;
        // loadKitXml takes an entry, so one with only the file set is made first; its name is
        // filled in once the kit has been read.
        KitListEntry entry { {}, false, file, {} };
        const auto kit = loadKitXml(entry);
        if (kit == nullptr)
            continue;
        entry.name = kit->hasAttribute("name") ? kit->getStringAttribute("name") : file.getFileNameWithoutExtension();
        entries.push_back(std::move(entry));
    }

    // Directory order differs between file systems: ties fall back to the file name.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int byName = a.name.compareNatural(b.name, false);
        return byName != 0 ? byName < 0 : a.file.getFileName() < b.file.getFileName();
    });
    return entries;
}

std::vector<KitListEntry> allKitEntries(const juce::File& folder)
{
    auto entries = factoryKitEntries();
    for (auto& user : userKitEntries(folder))
        entries.push_back(std::move(user));
    return entries;
}

// The index is the place in `entries`, not the row: factory A, user B, factory C give A with 0 and
// C with 2 under FACTORY, then B with 1 under USER.
std::vector<Row> makeRows(const std::vector<KitListEntry>& entries)
{
    std::vector<Row> rows;
    rows.push_back({ header, "FACTORY", -1 });
    for (int i = 0; i < (int) entries.size(); ++i)
        if (entries[(size_t) i].isFactory)
            rows.push_back({ kit, entries[(size_t) i].name, i });

    rows.push_back({ header, "USER", -1 });
    const auto before = rows.size();
    for (int i = 0; i < (int) entries.size(); ++i)
        if (! entries[(size_t) i].isFactory)
            rows.push_back({ kit, entries[(size_t) i].name, i });
    if (rows.size() == before)
        rows.push_back({ placeholder, "Empty", -1 });
    return rows;
}

bool hasIdentity(const KitListEntry& entry, bool isFactory, const juce::String& name)
{
    // The flag keeps a factory kit and a user kit of the same name apart.
    return entry.isFactory == isFactory && entry.name.equalsIgnoreCase(name);
}

int findEntry(const std::vector<KitListEntry>& entries, bool isFactory, const juce::String& name)
{
    for (int i = 0; i < (int) entries.size(); ++i)
        if (hasIdentity(entries[(size_t) i], isFactory, name))
            return i;
    return -1;
}

int findUserEntry(const std::vector<KitListEntry>& entries, const juce::File& file)
{
    for (int i = 0; i < (int) entries.size(); ++i)
        if (! entries[(size_t) i].isFactory && entries[(size_t) i].file == file)
            return i;
    return -1;
}

int findCurrentEntry(const std::vector<KitListEntry>& entries, const juce::String& kitName, bool kitIsUser,
                     const juce::File& kitFile)
{
    if (kitName.isEmpty())
        return -1;
    if (! kitIsUser)
        return findEntry(entries, true, kitName);
    if (kitFile != juce::File())
        return findUserEntry(entries, kitFile);
    const auto ownFileName = kitFileName(kitName) + kitFileExtension();
    for (int i = 0; i < (int) entries.size(); ++i)
        if (hasIdentity(entries[(size_t) i], false, kitName)
            && entries[(size_t) i].file.getFileName().equalsIgnoreCase(ownFileName))
            return i;
    // Reached when no listed file carries the name, for example a file renamed outside whose kit
    // still holds its old name attribute.
    return findEntry(entries, false, kitName);
}
} // namespace quillon::kitlist
