#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/CheckedFileOutputStream.h"
#include "support/FileSizeLimit.h"
#include "support/SaveFailures.h"
#include "support/UserFileWriter.h"

namespace quillon::test
{
namespace
{
struct UserFileWriter : testing::Test
{
    juce::TemporaryFile scratch;
    juce::File folder = scratch.getFile();
    juce::File target = folder.getChildFile("Keep.kvtpreset");

    UserFileWriter() { folder.createDirectory(); }
    ~UserFileWriter() override { folder.deleteRecursively(); }
};

juce::MemoryBlock document(size_t bytes, char seed)
{
    juce::MemoryBlock block(bytes);
    for (size_t i = 0; i < bytes; ++i)
        block[i] = (char) (seed + (char) (i % 61));
    return block;
}
} // namespace

TEST_F(UserFileWriter, WritesTheWholeDocumentAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(target.replaceWithText("old"));
    const auto text = document(200000, 'a');
    const auto result = userfile::writeBytes(target, text.getData(), text.getSize());
    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE(fileBytes(target) == text);
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

// A short write in the last buffer is what the system reports as success; every other failure
// point must be seen as well.
TEST_F(UserFileWriter, ARunOutOfRoomFailsAndLeavesTheOldFileAsItWas)
{
    const auto old = document(1000, 'A');
    ASSERT_TRUE(target.replaceWithData(old.getData(), old.getSize()));
    const auto text = document(100000, 'a');
    for (const auto limit : shortWriteLimits((juce::int64) text.getSize()))
    {
        juce::Result result = juce::Result::ok();
        {
            const FileSizeLimit limited(limit);
            result = userfile::writeBytes(target, text.getData(), text.getSize());
        }
        EXPECT_TRUE(result.failed()) << limit;
        EXPECT_TRUE(result.getErrorMessage().startsWith("Cannot write " + target.getFullPathName())) << limit;
        EXPECT_TRUE(fileBytes(target) == old) << limit;
        EXPECT_TRUE(temporaryFilesIn(folder).isEmpty()) << limit;
    }
}

// The WAV writer goes back to its header at the end: the size check counts the furthest byte.
TEST_F(UserFileWriter, AStreamThatRewritesItsStartIsCheckedByItsFurthestByte)
{
    const auto result = userfile::write(target, [](juce::OutputStream& out) {
        out.write("xxxx", 4);
        out.writeRepeatedByte('b', 70000);
        return out.setPosition(0) && out.write("head", 4) && out.setPosition(70004);
    });
    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    ASSERT_EQ(target.getSize(), 70004);
    EXPECT_EQ(target.loadFileAsString().substring(0, 6), "headbb");
}

TEST_F(UserFileWriter, AProducerThatGivesUpLeavesTheOldFile)
{
    ASSERT_TRUE(target.replaceWithText("old"));
    const auto result = userfile::write(target, [](juce::OutputStream& out) { return out.write("new", 3) && false; });
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(target.loadFileAsString(), "old");
    EXPECT_TRUE(temporaryFilesIn(folder).isEmpty());
}

TEST_F(UserFileWriter, AReplacedFileKeepsItsPermissions)
{
    ASSERT_TRUE(target.replaceWithText("old"));
    ASSERT_EQ(::chmod(target.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE(userfile::writeText(target, "new").wasOk());
    struct stat info
    {};
    ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The temporary name is short: a target whose own name has the longest length a name may have
// can be written.
TEST_F(UserFileWriter, ANameOfTheLongestLengthCanBeWritten)
{
    const auto longest = folder.getChildFile(juce::String::repeatedString("k", 245) + ".kvtpreset");
    ASSERT_EQ(longest.getFileName().getNumBytesAsUTF8(), 255u);
    const auto result = userfile::writeText(longest, "text");
    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ(longest.loadFileAsString(), "text");
    EXPECT_TRUE(userfile::writeText(folder.getChildFile(juce::String::repeatedString("k", 256)), "text").failed());
    EXPECT_TRUE(temporaryFilesIn(folder).isEmpty());
}

// A save killed midway leaves its temporary file: hidden, short and with no extension that any
// list of presets, kits or motions reads.
TEST_F(UserFileWriter, TheTemporaryFileIsHiddenAndShort)
{
    juce::StringArray whileWriting;
    ASSERT_TRUE(userfile::write(target, [&](juce::OutputStream& out) {
                    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
                        whileWriting.add(file.getFileName());
                    return out.write("x", 1);
                }).wasOk());
    ASSERT_EQ(whileWriting.size(), 1);
    const auto& name = whileWriting[0];
    EXPECT_TRUE(name.startsWithChar('.')) << name;
    EXPECT_LE(name.getNumBytesAsUTF8(), 17u) << name;
    EXPECT_TRUE(userfile::isTemporaryName(name)) << name;
    EXPECT_FALSE(juce::File(name).hasFileExtension("kvtpreset;kvkit;kvmotion")) << name;
}

TEST_F(UserFileWriter, RefusesAFolderOrAMissingFolderAsTarget)
{
    const auto sub = folder.getChildFile("sub");
    ASSERT_TRUE(sub.createDirectory());
    EXPECT_TRUE(userfile::writeText(sub, "x").failed());
    EXPECT_TRUE(sub.isDirectory());
    EXPECT_TRUE(userfile::writeText(folder.getChildFile("missing/file.txt"), "x").failed());
    EXPECT_TRUE(userfile::writeText(juce::File(), "x").failed());
}

TEST_F(UserFileWriter, ACopyIsWholeOrFailsLeavingTheOldTarget)
{
    const auto source = folder.getChildFile("source.wav");
    const auto text = document(300000, 'a');
    ASSERT_TRUE(source.replaceWithData(text.getData(), text.getSize()));
    ASSERT_TRUE(target.replaceWithText("old"));
    for (const auto limit : shortWriteLimits((juce::int64) text.getSize()))
    {
        juce::Result result = juce::Result::ok();
        {
            const FileSizeLimit limited(limit);
            result = userfile::copy(source, target);
        }
        EXPECT_TRUE(result.failed()) << limit;
        EXPECT_EQ(target.loadFileAsString(), "old") << limit;
    }
    ASSERT_TRUE(userfile::copy(source, target).wasOk());
    EXPECT_TRUE(fileBytes(target) == text);
    EXPECT_TRUE(userfile::copy(folder.getChildFile("absent"), target).failed());
    EXPECT_TRUE(userfile::copy(folder, target).failed());
    EXPECT_TRUE(fileBytes(target) == text);
    EXPECT_TRUE(temporaryFilesIn(folder).isEmpty());
}

TEST_F(UserFileWriter, ACopyWithoutReplacingLeavesWhatIsThere)
{
    const auto source = folder.getChildFile("source.wav");
    ASSERT_TRUE(source.replaceWithText("new"));
    ASSERT_TRUE(target.replaceWithText("old"));
    EXPECT_TRUE(userfile::copyWithoutReplacing(source, target).failed());
    EXPECT_EQ(target.loadFileAsString(), "old");

    const auto fresh = folder.getChildFile("fresh.wav");
    ASSERT_TRUE(userfile::copyWithoutReplacing(source, fresh).wasOk());
    EXPECT_EQ(fresh.loadFileAsString(), "new");
    EXPECT_TRUE(temporaryFilesIn(folder).isEmpty());
}

TEST(CheckedFileOutputStream, NeverOpensAnExistingFileOrALink)
{
    juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE(folder.createDirectory());
    const auto existing = folder.getChildFile("existing");
    ASSERT_TRUE(existing.replaceWithText("keep"));
    {
        CheckedFileOutputStream stream(existing);
        EXPECT_FALSE(stream.openedOk());
        EXPECT_FALSE(stream.write("x", 1));
        EXPECT_TRUE(stream.finish().failed());
    }
    EXPECT_EQ(existing.loadFileAsString(), "keep");
    folder.deleteRecursively();
}
} // namespace quillon::test
