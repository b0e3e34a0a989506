#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/KitListEntry.h"

// The kit panel's list: the factory kits in their order, then the user kit files of the Kits
// folder in natural name order, as rows under the headers "FACTORY" and "USER". Kits are known
// by their identity (factory flag and name ignoring case), never by their row.
namespace quillon::kitlist
{
enum RowKind
{
    header = 0,
    kit = 1,
    placeholder = 2 // "Empty" under a section without kits
};

struct Row
{
    int kind = header;
    juce::String text;
    int entry = -1; // index into the entry list for kit rows
};

// The list position of a factory kit: its "order" attribute's leading integer, 1000 when the
// attribute is missing (so such kits come after the ordered ones), 0 when it is not a number.
int factoryOrder(const juce::XmlElement& kit);

// One factory kit as read from the program's resources; a null kit is left out.
struct FactoryKit
{
    juce::String resourceName;
    std::unique_ptr<juce::XmlElement> kit;
};

// Factory entries named by their kits' "name", sorted by factoryOrder; equal orders keep the
// given order.
std::vector<KitListEntry> orderFactoryKits(const std::vector<FactoryKit>& kits);

// The user kits: every "*.kvkit" file (extension in any case) directly inside `folder` that reads
// as a kit; a missing folder gives none. Named by the root's "name" attribute when it has one
// (even an empty one), else by the file name; natural order ignoring case ("Kit 2" before
// "Kit 10").
std::vector<KitListEntry> userKitEntries(const juce::File& folder);

// The factory kits followed by the user kits of `folder`.
std::vector<KitListEntry> allKitEntries(const juce::File& folder);

// "FACTORY" always, its kits, then "USER" and its kits, or "USER" and "Empty" when there are none.
std::vector<Row> makeRows(const std::vector<KitListEntry>& entries);

bool hasIdentity(const KitListEntry& entry, bool isFactory, const juce::String& name);
// The first entry of that identity, or -1.
int findEntry(const std::vector<KitListEntry>& entries, bool isFactory, const juce::String& name);
// The user entry of that file, or -1.
int findUserEntry(const std::vector<KitListEntry>& entries, const juce::File& file);
// The entry of the processor's current kit (a user entry for a user kit, a factory entry
// otherwise), or -1 for an untitled kit or one that is no longer listed. A user kit whose file is
// known is that file's entry only: copies of a kit share its name. Without a file, the user entry
// of that name whose file carries the name comes first.
int findCurrentEntry(const std::vector<KitListEntry>& entries, const juce::String& kitName, bool kitIsUser,
                     const juce::File& kitFile = {});
} // namespace quillon::kitlist
