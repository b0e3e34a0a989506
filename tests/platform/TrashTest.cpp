/*
 * Moves real files, folders and links to the trash inside a temporary user folder, then checks
 * both halves of the result: the item under files and its .trashinfo record under info. Failed
 * moves must leave the item in place and no record behind. The last test checks the escaping of
 * the recorded path by itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "model/Paths.h"
#include "platform/Trash.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::platform
{
namespace
{
// The temporary user folder is declared first, so it is in place before the initialisers below ask
// for paths.
struct TrashTest : ::testing::Test
{
    test::TemporaryUserFolder user;
    juce::File work = user.root().getChildFile("work");
    juce::File files = paths::trashFolder().getChildFile("files");
    juce::File info = paths::trashFolder().getChildFile("info");

    void SetUp() override { ASSERT_TRUE(work.createDirectory()); }

    juce::File makeFile(const juce::String& relative, const juce::String& text)
    {
        const auto file = work.getChildFile(relative);
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
        return file;
    }

    // Splits each line at its first equals sign, so Path=/a=b gives /a=b. Values stay escaped as
    // written. A missing record reads as empty text and fails the header check.
    juce::StringPairArray readInfo(const juce::String& name) const
    {
        juce::StringPairArray values;
        juce::StringArray lines;
        lines.addLines(info.getChildFile(name + ".trashinfo").loadFileAsString());
        EXPECT_EQ(lines[0], "[Trash Info]") << name;
        for (const auto& line : lines)
            if (line.containsChar('='))
                values.set(line.upToFirstOccurrenceOf("=", false, false),
                           line.fromFirstOccurrenceOf("=", false, false));
        return values;
    }
};

// Checks the shape and not the calendar: 9999-99-99T99:99:99 passes.
bool isDeletionDate(const juce::String& text)
{
    // YYYY-MM-DDThh:mm:ss
    if (text.length() != 19)
        return false;
    for (int i = 0; i < 19; ++i)
    {
        const auto c = text[i];
        const bool ok = (i == 4 || i == 7)     ? c == '-'
                        : i == 10              ? c == 'T'
                        : (i == 13 || i == 16) ? c == ':'
                                               : juce::CharacterFunctions::isDigit(c);
        if (! ok)
            return false;
    }
    return true;
}
} // namespace

TEST_F(TrashTest, TwoFilesOfOneNameAreBothKeptEachWithItsRecord)
{
    const auto first = makeFile("a/Kick.kvkit", "first");
    const auto second = makeFile("b/Kick.kvkit", "second");

    EXPECT_EQ(moveToTrash(first), TrashResult::moved);
    EXPECT_EQ(moveToTrash(second), TrashResult::moved);

    EXPECT_FALSE(first.exists());
    EXPECT_FALSE(second.exists());
    EXPECT_EQ(files.getChildFile("Kick.kvkit").loadFileAsString(), "first");
    // The number goes before the extension, so the second file keeps its type, and its record
    // takes the new name too.
    EXPECT_EQ(files.getChildFile("Kick.2.kvkit").loadFileAsString(), "second");

    const auto firstInfo = readInfo("Kick.kvkit");
    const auto secondInfo = readInfo("Kick.2.kvkit");
    // Compared without unescaping, which holds while the temporary path contains nothing that
    // needs an escape.
    EXPECT_EQ(firstInfo["Path"], first.getFullPathName());
    EXPECT_EQ(secondInfo["Path"], second.getFullPathName());
    EXPECT_TRUE(isDeletionDate(firstInfo["DeletionDate"])) << firstInfo["DeletionDate"];
    EXPECT_TRUE(isDeletionDate(secondInfo["DeletionDate"])) << secondInfo["DeletionDate"];
}

TEST_F(TrashTest, TheTrashIsMadePrivateWhenMissing)
{
    // The folders must not exist yet, or the modes below would not be the ones moveToTrash() gave
    // them.
    ASSERT_FALSE(paths::trashFolder().exists());
    EXPECT_EQ(moveToTrash(makeFile("Take.kvtpreset", "x")), TrashResult::moved);

    for (const auto& folder : { paths::trashFolder(), files, info })
    {
        struct stat s;
        ASSERT_EQ(::stat(folder.getFullPathName().toRawUTF8(), &s), 0) << folder.getFullPathName();
        // The mask drops the file type bits; 0700 leaves access to the owner alone.
        EXPECT_EQ(s.st_mode & 0777, 0700u) << folder.getFullPathName();
    }
}

TEST_F(TrashTest, FoldersAndLinksMoveWholeAndTargetsStay)
{
    const auto folder = work.getChildFile("Imported Samples/Set");
    makeFile("Imported Samples/Set/snare.wav", "s");
    const auto target = makeFile("keep.wav", "keep");
    const auto link = work.getChildFile("link.wav");
    // The call is made on the target, and its argument is where the link is created.
    ASSERT_TRUE(target.createSymbolicLink(link, true));

    EXPECT_EQ(moveToTrash(folder), TrashResult::moved);
    EXPECT_EQ(moveToTrash(link), TrashResult::moved);

    // Only the folder's own name is kept in the trash; its parent, Imported Samples, is not
    // recreated there.
    EXPECT_EQ(files.getChildFile("Set/snare.wav").loadFileAsString(), "s");
    EXPECT_TRUE(files.getChildFile("link.wav").isSymbolicLink());
    // The link itself was moved and not followed, so the file it points to still has its text.
    EXPECT_EQ(target.loadFileAsString(), "keep");
    EXPECT_TRUE(info.getChildFile("Set.trashinfo").existsAsFile());
}

TEST_F(TrashTest, MissingAndRefusedItemsStayAsTheyWere)
{
    EXPECT_EQ(moveToTrash(work.getChildFile("never.kvkit")), TrashResult::missing);
    EXPECT_EQ(moveToTrash(juce::File()), TrashResult::missing);
    EXPECT_FALSE(paths::trashFolder().exists()) << "nothing to trash makes no trash";

    // Something that is not a folder where files/ belongs: the move cannot happen.
    ASSERT_TRUE(paths::trashFolder().createDirectory());
    // A plain file holds the name, so the files folder can be neither created nor used.
    ASSERT_TRUE(files.replaceWithText("in the way"));
    const auto item = makeFile("Kick.kvkit", "kept");
    EXPECT_EQ(moveToTrash(item), TrashResult::failed);
    EXPECT_EQ(item.loadFileAsString(), "kept");
    // A record without its item would list something that is not in the trash. A missing info
    // folder also counts as no records.
    EXPECT_EQ(info.findChildFiles(juce::File::findFiles, false).size(), 0);
}

TEST(TrashInfoPath, EscapesEveryByteOutsideTheUnreservedSet)
{
    struct Case
    {
        juce::String path, expected;
    };
    // Escaping works on UTF-8 bytes: the a-umlaut is the two bytes C3 A4 and becomes %C3%A4.
    // Slashes stay as separators, and a percent sign becomes %25 so that it cannot be read as an
    // escape.
    const Case cases[] = {
        { "/home/u/Kits/Kick.kvkit", "/home/u/Kits/Kick.kvkit" },
        { "/a b/100%/x#y?z", "/a%20b/100%25/x%23y%3Fz" },
        { juce::String::fromUTF8("/B\xc3\xa4sse/new\nline"), "/B%C3%A4sse/new%0Aline" },
        { "/keep-this_~.name", "/keep-this_~.name" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(trashInfoPath(juce::File(c.path)), c.expected) << c.path;
}
} // namespace quillon::platform
