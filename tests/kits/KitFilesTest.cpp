/*
 * Checks how a kit's name becomes a file stem, and how kits are written to, read from and renamed
 * in the Kits folder. Tests that touch the disk first create a temporary user folder, and their
 * file counts rely on the Kits folder starting empty. Most of them save a small sample kit, read
 * it back through a user entry and compare names, child counts or volumes. Failure cases check
 * both the empty result and that the files already there stay as they were.
 */
#include <gtest/gtest.h>

#include "kits/KitFiles.h"
#include "model/Paths.h"
#include "support/FileSizeLimit.h"
#include "support/OversizedFile.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Twelve tracks and one SendBuses element make the 13 children that later tests count after a
// reload. The volume serves as a marker that tells two kits apart once they are on disk.
juce::XmlElement sampleKit(const juce::String& volume = "-3")
{
    juce::XmlElement kit(kitRootTag());
    kit.setAttribute("version", 1);
    for (int t = 0; t < 12; ++t)
    {
        auto* track = kit.createNewChildElement("Track");
        track->setAttribute("index", t);
        track->setAttribute("sample", "Sound " + juce::String(t));
        track->setAttribute("volume", volume);
        track->setAttribute("pan", "0.25");
    }
    kit.createNewChildElement("SendBuses")->setAttribute("send1Effect", 0);
    return kit;
}

// A user entry carries a file and no resource name; the entries built for embedded resources
// further down do the opposite and set the flag to true.
KitListEntry userEntry(const juce::File& file) { return { file.getFileNameWithoutExtension(), false, file, {} }; }
} // namespace

TEST(KitFileName, FollowsTheNamingRules)
{
    // Each forbidden or control character becomes one dash, and blanks and dots are stripped from
    // both ends. In "..  /x" the slash turns into a dash and the leading dots and blanks go,
    // leaving "-x". A name with nothing left becomes "Kit". Reserved device names get an
    // underscore at the very end, even after an extension, but lower-case "con" and "COM10" are
    // not treated as reserved.
    const struct
    {
        juce::String name, stem;
    } cases[] = {
        { "  My Kit  ", "My Kit" },
        { "a/b:c", "a-b-c" },
        { "back\\slash*?\"<>|", "back-slash------" },
        { juce::String::fromUTF8("\x01\x02\x1f"), "---" },
        { "...", "Kit" },
        { ". hidden.", "hidden" },
        { "", "Kit" },
        { "   ", "Kit" },
        { "CON", "CON_" },
        { "con", "con" },
        { "COM1.old", "COM1.old_" },
        { "LPT9", "LPT9_" },
        { "COM10", "COM10" },
        { juce::String::fromUTF8("K\xc3\xbc"
                                 "che"),
          juce::String::fromUTF8("K\xc3\xbc"
                                 "che") },
        { "..  /x", "-x" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(kitFileName(c.name), c.stem) << c.name;

    // 150 plain letters, so the limit of 100 characters applies before any limit on bytes.
    const auto longName = juce::String::repeatedString("ab", 75);
    EXPECT_EQ(kitFileName(longName), longName.substring(0, 100));
    EXPECT_EQ(kitFileName(longName).length(), 100);
}

// A hundred letters of a script with three-byte letters are more than a file name holds: the cap
// counts bytes too, and such a kit can be saved.
TEST(KitFileName, TheCapCountsBytes)
{
    TemporaryUserFolder root;
    const auto wide = juce::String::fromUTF8("\xe6\x97\xa5");
    // Each letter takes three bytes, so 83 of them take 249, and the six of ".kvkit" bring the
    // name to 255; one more letter would make 258. In the mixed name further down, 82 letters and
    // the blank take 247 bytes and the next letter does not fit, so the cut falls right after the
    // blank.
    const auto stem = kitFileName(juce::String::repeatedString(wide, 100));
    EXPECT_EQ(stem, juce::String::repeatedString(wide, 83));
    EXPECT_EQ((stem + kitFileExtension()).getNumBytesAsUTF8(), 255u);

    // A cut that ends on a blank or a dot loses it, as a name's own end does.
    EXPECT_EQ(kitFileName(juce::String::repeatedString(wide, 82) + " " + juce::String::repeatedString(wide, 20)),
              juce::String::repeatedString(wide, 82));

    auto kit = sampleKit();
    const auto file = saveKitFile(kit, juce::String::repeatedString(wide, 100));
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(file.getFileNameWithoutExtension(), stem);
}

TEST(KitFiles, SaveWritesATrimmedNameWithCrlfAndNoOrderIntoTheKitsFolder)
{
    TemporaryUserFolder root;
    auto kit = sampleKit();
    // Both values are wrong on purpose: saving has to drop the order and set the version back to
    // 1.
    kit.setAttribute("order", 2);
    kit.setAttribute("version", 7);

    const auto file = saveKitFile(kit, "  My Kit  ");
    EXPECT_EQ(file, paths::kitsFolder().getChildFile("My Kit.kvkit"));
    ASSERT_TRUE(file.existsAsFile());

    // The element itself is changed too.
    EXPECT_EQ(kit.getStringAttribute("name"), "My Kit");
    EXPECT_EQ(kit.getIntAttribute("version"), 1);
    EXPECT_FALSE(kit.hasAttribute("order"));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With each CRLF pair taken out, a remaining line feed would be one written without its
    // carriage return.
    EXPECT_FALSE(text.replace("\r\n", "").containsChar('\n'));
    EXPECT_FALSE(text.contains("order="));
    for (const auto& line : juce::StringArray::fromLines(text))
        EXPECT_LE(line.length(), 100) << line; // wrapped at 60 where attributes allow

    // The kit was changed by the save, so it can be compared directly with what was read. Passing
    // false makes the order of attributes count too.
    const auto loaded = loadKitXml(userEntry(file));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->isEquivalentTo(&kit, false));

    // No temporary file is left beside it.
    EXPECT_EQ(paths::kitsFolder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST(KitFiles, AFactoryKitSavedUnderANewNameLosesItsOrder)
{
    TemporaryUserFolder root;
    const auto factory = factoryKitEntries();
    ASSERT_FALSE(factory.empty());
    auto kit = loadKitXml(factory.back());
    ASSERT_NE(kit, nullptr);
    // Without an order to begin with, its absence after the save would prove nothing.
    ASSERT_TRUE(kit->hasAttribute("order"));

    const auto file = saveKitFile(*kit, "My Copy");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_FALSE(kit->hasAttribute("order"));
    const auto saved = loadKitXml(userEntry(file));
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->hasAttribute("order"));
    EXPECT_EQ(saved->getStringAttribute("name"), "My Copy");
}

TEST(KitFiles, SaveOfAnExistingKitWritesItsOwnFile)
{
    TemporaryUserFolder root;
    // The file is placed by hand before any save, so the folder has to be made here.
    ASSERT_TRUE(paths::kitsFolder().createDirectory());
    const auto own = paths::kitsFolder().getChildFile("handmade name.kvkit");
    // The file name differs from the stem that "Brass" would give, which shows whether the save
    // keeps to the file it was handed.
    own.replaceWithText("<KorvantaKit name=\"Brass\"/>");

    auto kit = sampleKit("-4");
    ASSERT_TRUE(saveKitFileTo(kit, "Brass", own));
    EXPECT_FALSE(paths::kitsFolder().getChildFile("Brass.kvkit").exists());
    const auto saved = loadKitXml(userEntry(own));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getStringAttribute("name"), "Brass");
    // The handmade file had no children, so 13 shows that its content was replaced.
    EXPECT_EQ(saved->getNumChildElements(), 13);
    // A folder as the target has to be reported as a failure.
    EXPECT_FALSE(saveKitFileTo(kit, "Brass", paths::kitsFolder()));
}

TEST(KitFiles, TwoNamesWithOneStemShareOneFile)
{
    TemporaryUserFolder root;
    auto first = sampleKit("-1");
    auto second = sampleKit("-2");
    // The slash becomes a dash, so both names lead to "Dark-Room.kvkit" and the later save
    // replaces the earlier one. The name attribute and the volume show whose content survived.
    const auto a = saveKitFile(first, "Dark/Room");
    const auto b = saveKitFile(second, "Dark-Room");
    EXPECT_EQ(a, b);
    EXPECT_EQ(paths::kitsFolder().getNumberOfChildFiles(juce::File::findFiles), 1);
    const auto loaded = loadKitXml(userEntry(b));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getStringAttribute("name"), "Dark-Room");
    EXPECT_EQ(loaded->getChildElement(0)->getStringAttribute("volume"), "-2");
}

TEST(KitFiles, AFailedWriteReturnsNoFileAndLeavesTheOldFileWhole)
{
    TemporaryUserFolder root;
    auto kit = sampleKit("-1");
    const auto file = saveKitFile(kit, "Keeper");
    ASSERT_TRUE(file.existsAsFile());
    const auto before = file.loadFileAsString();

    // 200 elements with 100 letters each come to over 20000 bytes, far past the 2048 allowed
    // below.
    auto bigger = sampleKit("-2");
    for (int i = 0; i < 200; ++i)
        bigger.createNewChildElement("Padding")->setAttribute("text", juce::String::repeatedString("x", 100));
    {
        // The limit lives in its own block, so it is gone before the old file is read and the
        // folder listed.
        const FileSizeLimit limit(2048);
        EXPECT_EQ(saveKitFile(bigger, "Keeper"), juce::File());
    }

    EXPECT_EQ(file.loadFileAsString(), before);
    juce::Array<juce::File> left;
    paths::kitsFolder().findChildFiles(left, juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ(left.size(), 1) << "the temporary file must go";

    // A folder where the Kits folder should be cannot be written into.
    TemporaryUserFolder other;
    // The parent has to exist before a plain file can take the place of the Kits folder. The
    // ASSERTs make sure the obstacle is really there, so that the failed save has the intended
    // cause.
    ASSERT_TRUE(paths::kitsFolder().getParentDirectory().createDirectory());
    ASSERT_TRUE(paths::kitsFolder().replaceWithText("not a folder"));
    EXPECT_EQ(saveKitFile(kit, "Anything"), juce::File());
}

TEST(KitFiles, BadUserFilesReadAsNothing)
{
    TemporaryUserFolder root;
    const auto folder = root.root().getChildFile("bad");
    ASSERT_TRUE(folder.createDirectory());

    const auto garbage = folder.getChildFile("garbage.kvkit");
    garbage.replaceWithText("\x01\x02 not xml <<<");
    const auto wrongRoot = folder.getChildFile("wrong.kvkit");
    // Well-formed XML with a Track inside, so the root tag alone has to rule it out.
    wrongRoot.replaceWithText("<ProjectState><Track index=\"0\" volume=\"-30\"/></ProjectState>");
    // The root tag is right here, which leaves the document type and its nested entities as the
    // reason for refusal. The name would expand to three times eight letters.
    const auto entities = folder.getChildFile("entities.kvkit");
    entities.replaceWithText("<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                             "<KorvantaKit name=\"&b;\"/>");
    const auto huge = folder.getChildFile("huge.kvkit");
    ASSERT_TRUE(writeOversizedFile(huge, "<KorvantaKit>", 100 * 1024 * 1024, "</KorvantaKit>"));
    // Confirms that the file really exceeds 104857600 bytes; otherwise a null result might have
    // another cause.
    ASSERT_GT(huge.getSize(), 100 * 1024 * 1024);

    for (const auto& file : { garbage, wrongRoot, entities, huge, folder.getChildFile("missing.kvkit"), folder })
        EXPECT_EQ(loadKitXml(userEntry(file)), nullptr) << file.getFileName();

    // Entries for embedded resources must fail in the same way, both for an unknown resource and
    // for an existing one that holds something else.
    EXPECT_EQ(loadKitXml({ "Nope", true, {}, "Nope_kvkit_sealed" }), nullptr);
    EXPECT_EQ(loadKitXml({ "Score", true, {}, "score_csd_sealed" }), nullptr) << "a resource that is not a kit";
    EXPECT_EQ(kitReadFailedText("Dusty"), "Couldn't read Dusty.");
}

TEST(KitFiles, RenameWritesTheNewFileAndThenRemovesTheOld)
{
    TemporaryUserFolder root;
    auto kit = sampleKit();
    const auto old = saveKitFile(kit, "Old Name");

    // The attribute keeps the trimmed name with its colon, while the file stem gets a dash in its
    // place.
    const auto renamed = renameKitFile(old, "  New: Name ");
    EXPECT_EQ(renamed, paths::kitsFolder().getChildFile("New- Name.kvkit"));
    EXPECT_FALSE(old.exists());
    const auto loaded = loadKitXml(userEntry(renamed));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getStringAttribute("name"), "New: Name");
    EXPECT_EQ(loaded->getNumChildElements(), 13);

    // Letter case only: the file takes the new case and keeps its contents.
    const auto recased = renameKitFile(renamed, "new- name");
    EXPECT_EQ(recased.getFileName(), "new- name.kvkit");
    juce::Array<juce::File> files;
    // Listing the folder gives the name as stored on disk. A path built from the new name would
    // look right even if a case-insensitive file system had kept the old case.
    paths::kitsFolder().findChildFiles(files, juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].getFileName(), "new- name.kvkit");
    EXPECT_EQ(loadKitXml(userEntry(recased))->getNumChildElements(), 13);

    // The same name again rewrites the one file.
    EXPECT_EQ(renameKitFile(recased, "new- name"), recased);
}

TEST(KitFiles, ARenameOntoAnotherKitOrOfAnUnreadableKitChangesNothing)
{
    TemporaryUserFolder root;
    auto a = sampleKit("-1");
    auto b = sampleKit("-2");
    const auto first = saveKitFile(a, "First");
    const auto second = saveKitFile(b, "Second");
    // The contents are kept so that a refused rename can be shown to leave both kits untouched,
    // not merely present.
    const auto firstText = first.loadFileAsString();
    const auto secondText = second.loadFileAsString();

    EXPECT_EQ(renameKitFile(first, "Second"), juce::File());
    EXPECT_EQ(first.loadFileAsString(), firstText);
    EXPECT_EQ(second.loadFileAsString(), secondText);

    // Renaming carries the kit's contents over under the new name, so a kit that cannot be read
    // must leave no new file and keep the old one.
    const auto broken = paths::kitsFolder().getChildFile("Broken.kvkit");
    broken.replaceWithText("nonsense");
    EXPECT_EQ(renameKitFile(broken, "Fixed"), juce::File());
    EXPECT_TRUE(broken.existsAsFile());
    EXPECT_FALSE(paths::kitsFolder().getChildFile("Fixed.kvkit").exists());
}
} // namespace quillon::test
