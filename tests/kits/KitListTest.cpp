/*
 * Checks how the kit list is put together, from kit sources to the rows on screen. Factory kits
 * are sorted by an order number and user kits are read from a folder; both become entries in one
 * list, factory first, and makeRows adds headers and a placeholder around them. Rows refer to
 * entries by index, so they are valid only for the list they were made from. Further tests look up
 * the current kit in such a list and feed the folder reader damaged files. Tests that touch the
 * Kits folder first create a temporary user folder, so that paths::kitsFolder leads there.
 */
#include <gtest/gtest.h>

#include <string>

#include "kits/KitFiles.h"
#include "kits/KitList.h"
#include "model/Paths.h"
#include "support/OversizedFile.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Returns null if the attributes do not parse, and the factory order test dereferences the result,
// so the quotes in them must match.
std::unique_ptr<juce::XmlElement> kitXml(const juce::String& attributes)
{
    return juce::parseXML("<KorvantaKit " + attributes + "/>");
}

juce::StringArray namesOf(const std::vector<KitListEntry>& entries)
{
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add(entry.name);
    return names;
}

juce::File writeKit(const juce::File& folder, const juce::String& fileName, const juce::String& text)
{
    folder.createDirectory();
    const auto file = folder.getChildFile(fileName);
    file.replaceWithText(text);
    return file;
}
} // namespace

TEST(KitList, FactoryOrderReadsTheLeadingNumberAndPutsKitsWithoutOneLast)
{
    // Leading spaces and trailing text are ignored, and a value without a number reads as 0, so it
    // sorts first. A missing attribute gives 1000 instead, which sorts last.
    const struct
    {
        const char* attributes;
        int order;
    } cases[] = {
        { "order=\"3\"", 3 }, { "order=\" 12abc\"", 12 }, { "order=\"-2\"", -2 },     { "order=\"abc\"", 0 },
        { "order=\"\"", 0 },  { "name=\"x\"", 1000 },     { "order=\"1000\"", 1000 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kitlist::factoryOrder(*kitXml(c.attributes)), c.order) << c.attributes;

    std::vector<kitlist::FactoryKit> kits;
    kits.push_back({ "A_kvkit_sealed", kitXml("name=\"No order A\"") });
    kits.push_back({ "B_kvkit_sealed", kitXml("name=\"Second\" order=\"2\"") });
    kits.push_back({ "C_kvkit_sealed", nullptr }); // a resource that did not read as a kit
    kits.push_back({ "D_kvkit_sealed", kitXml("name=\"No order D\"") });
    kits.push_back({ "E_kvkit_sealed", kitXml("name=\"Late\" order=\"999\"") });
    kits.push_back({ "F_kvkit_sealed", kitXml("name=\"Word\" order=\"first\"") });
    kits.push_back({ "G_kvkit_sealed", kitXml("order=\"2\"") });

    const auto entries = kitlist::orderFactoryKits(kits);
    // The orders are Word 0, Second 2, the nameless G 2, Late 999, then A and D at 1000 for having
    // none. C had no kit and is dropped. Ties stay in the order given.
    EXPECT_EQ(namesOf(entries), juce::StringArray({ "Word", "Second", "", "Late", "No order A", "No order D" }));
    for (const auto& entry : entries)
    {
        // A factory entry is found by its resource name and has no file; for a user entry it is
        // the other way round.
        EXPECT_TRUE(entry.isFactory);
        EXPECT_EQ(entry.file, juce::File());
    }
    EXPECT_EQ(entries[1].resourceName, "B_kvkit_sealed");
    EXPECT_EQ(entries[2].resourceName, "G_kvkit_sealed") << "equal orders keep the resource order";
}

TEST(KitList, UserKitsAreReadableTopLevelKitFilesInNaturalOrder)
{
    TemporaryUserFolder root;
    const auto folder = paths::kitsFolder();
    // The file names differ from the kit names on purpose: the list shows the name attribute.
    // Letter case does not matter in the extension, as in two.KVKIT, nor in the root tag, as in
    // korvantakit.
    writeKit(folder, "ten.kvkit", "<KorvantaKit name=\"Kit 10\"/>");
    writeKit(folder, "two.KVKIT", "<KorvantaKit name=\"kit 2\"/>");
    writeKit(folder, "one.kvkit", "<korvantakit name=\"Kit 1\"/>");
    // Without a name attribute the file name serves as the name. An attribute that is present but
    // empty is kept as it is, which is why an empty name appears in the result.
    writeKit(folder, "Unnamed Groove.kvkit", "<KorvantaKit version=\"1\"/>");
    writeKit(folder, "blank.kvkit", "<KorvantaKit name=\"\"/>");
    // Left out: other extensions, sub-folders, and files that are not kits.
    writeKit(folder, "notes.txt", "<KorvantaKit name=\"Text file\"/>");
    writeKit(folder.getChildFile("Sub"), "deep.kvkit", "<KorvantaKit name=\"Deep\"/>");
    writeKit(folder, "garbage.kvkit", "\x01\x02 not xml <<<");
    writeKit(folder, "wrong.kvkit", "<ProjectState name=\"Wrong root\"/>");
    writeKit(folder, "empty.kvkit", "");
    // Its content is a well-formed kit, so its size, 1024 bytes over the limit, is the reason it
    // is left out.
    ASSERT_TRUE(writeOversizedFile(folder.getChildFile("huge.kvkit"), "<KorvantaKit name=\"Huge\">",
                                   kMaxKitFileBytes + 1024, "</KorvantaKit>"));
    folder.getChildFile("folder.kvkit").createDirectory();
    // A link to a device reports no size; reading it must stop at the cap.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(folder.getChildFile("zeros.kvkit"), false));

    const auto entries = kitlist::userKitEntries(folder);
    // Numbers compare by value and case is ignored, so "kit 2" comes between "Kit 1" and "Kit 10";
    // plain text order would put 10 before 2.
    EXPECT_EQ(namesOf(entries), juce::StringArray({ "", "Kit 1", "kit 2", "Kit 10", "Unnamed Groove" }));
    for (const auto& entry : entries)
    {
        EXPECT_FALSE(entry.isFactory);
        EXPECT_TRUE(entry.file.existsAsFile());
        EXPECT_TRUE(entry.resourceName.isEmpty());
    }
    EXPECT_EQ(entries[2].file.getFileName(), "two.KVKIT");

    // A missing folder gives an empty list and not an error, which a user without saved kits
    // depends on.
    EXPECT_TRUE(kitlist::userKitEntries(root.root().getChildFile("missing")).empty());
}

TEST(KitList, RowsHaveBothHeadersAndAnEmptyPlaceholder)
{
    TemporaryUserFolder root;
    // The expected numbers are built from this count, so adding factory kits does not break the
    // test.
    const auto factoryCount = factoryKitEntries().size();
    ASSERT_GT(factoryCount, 0u);

    // No Kits folder at all.
    auto entries = kitlist::allKitEntries(paths::kitsFolder());
    ASSERT_EQ(entries.size(), factoryCount);
    auto rows = kitlist::makeRows(entries);
    // The three extra rows are the two headers and the placeholder.
    ASSERT_EQ(rows.size(), factoryCount + 3);
    EXPECT_EQ(rows.front().kind, kitlist::header);
    EXPECT_EQ(rows.front().text, "FACTORY");
    EXPECT_EQ(rows[1].kind, kitlist::kit);
    // Rows and entries are numbered differently: the first header pushes entry 0 to row 1.
    EXPECT_EQ(rows[1].entry, 0);
    EXPECT_EQ(rows[factoryCount + 1].text, "USER");
    EXPECT_EQ(rows.back().kind, kitlist::placeholder);
    EXPECT_EQ(rows.back().text, "Empty");
    EXPECT_EQ(rows.back().entry, -1);

    writeKit(paths::kitsFolder(), "mine.kvkit", "<KorvantaKit name=\"Mine\"/>");
    entries = kitlist::allKitEntries(paths::kitsFolder());
    rows = kitlist::makeRows(entries);
    // The size is unchanged because the user kit takes the placeholder's row. Its entry index is
    // factoryCount, after the factory entries, while its row is factoryCount + 2.
    ASSERT_EQ(rows.size(), factoryCount + 3);
    EXPECT_EQ(rows.back().kind, kitlist::kit);
    EXPECT_EQ(rows.back().text, "Mine");
    EXPECT_EQ(rows.back().entry, (int) factoryCount);

    // Without factory kits the header stays.
    rows = kitlist::makeRows({});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "FACTORY");
    EXPECT_EQ(rows[1].text, "USER");
    EXPECT_EQ(rows[2].text, "Empty");
}

TEST(KitList, IdentityIsTheKindWithTheNameIgnoringCase)
{
    const std::vector<KitListEntry> entries = {
        { "Dusty", true, {}, "Dusty_kvkit_sealed" },
        { "Bright", true, {}, "Bright_kvkit_sealed" },
        { "dusty", false, juce::File("/tmp/a/dusty.kvkit"), {} },
    };
    // The kind is compared as well as the name, so "DUSTY" finds entry 0 among factory kits, while
    // "Dusty" among user kits finds entry 2.
    EXPECT_EQ(kitlist::findEntry(entries, true, "DUSTY"), 0);
    EXPECT_EQ(kitlist::findEntry(entries, false, "Dusty"), 2);
    EXPECT_EQ(kitlist::findEntry(entries, false, "Bright"), -1);

    // The current kit's user flag picks the section.
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Dusty", false), 0);
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Dusty", true), 2);
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "", false), -1) << "an untitled kit is no entry";
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Gone", true), -1);
}

// Copies of a kit file carry the kit's name: the current kit is the file it came from.
TEST(KitList, TheCurrentUserKitIsItsFileAmongKitsOfOneName)
{
    // The test creates none of these files; the lookup has to work from the paths alone.
    const juce::File folder("/tmp/kits");
    const std::vector<KitListEntry> entries = {
        { "Groove", true, {}, "Groove_kvkit_sealed" },
        { "Groove", false, folder.getChildFile("Groove backup.kvkit"), {} },
        { "Groove", false, folder.getChildFile("Groove.kvkit"), {} },
    };
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Groove", true, entries[1].file), 1);
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Groove", true, entries[2].file), 2);
    // A known file that is no longer listed gives no match. Falling back to the name would mark a
    // different kit as the current one.
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Groove", true, folder.getChildFile("Gone.kvkit")), -1);
    // Both user kits have this name, and the backup comes first in the list. Groove.kvkit still
    // wins because its file name matches the kit name, ignoring case.
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "groove", true), 2) << "no file known: the kit's own file name";
    // For a factory kit the file plays no part.
    EXPECT_EQ(kitlist::findCurrentEntry(entries, "Groove", false, entries[1].file), 0);
}

TEST(KitList, DamagedKitFilesAreLeftOutAndLatin1KitsRead)
{
    TemporaryUserFolder root;
    const auto folder = paths::kitsFolder();
    ASSERT_TRUE(folder.createDirectory());
    // Opens 300000 nested elements and closes none, so a reader that recurses once per level would
    // run out of stack.
    std::string deep;
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    const struct
    {
        const char* fileName;
        std::string bytes;
    } files[] = {
        // Each of these once hung the list build, read past the buffer or overflowed the stack.
        { "instruction.kvkit", "<KorvantaKit><?a?>b</KorvantaKit>" },
        { "byte.kvkit", "<i>\xff" },
        { "deep.kvkit", "<KorvantaKit>" + deep },
        { "latin1.kvkit", "<KorvantaKit name=\"Caf\xe9\"/>" },
        { "plain.kvkit", "<KorvantaKit name=\"Plain\"/>" },
    };
    // Written as raw bytes with an explicit length, so that bytes which are not valid UTF-8 reach
    // the file unchanged.
    for (const auto& f : files)
        ASSERT_TRUE(folder.getChildFile(f.fileName).replaceWithData(f.bytes.data(), f.bytes.size()));

    const auto entries = kitlist::userKitEntries(folder);
    // The file holds é as the single Latin-1 byte E9, which is not valid UTF-8 there. The expected
    // name is the same letter in UTF-8, C3 A9, so the reader must have converted it.
    const juce::String cafe(juce::CharPointer_UTF8("Caf\xc3\xa9"));
    EXPECT_EQ(namesOf(entries), juce::StringArray(cafe, "Plain"));
}
} // namespace quillon::test
