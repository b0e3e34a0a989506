/*
 * Tests that user files are written, replaced and copied whole or not at all, and that leftover
 * temporary files are cleared away. Each UserFileWriter test works in a folder of its own: it
 * prepares a target, runs a userfile call, in some tests under a FileSizeLimit that makes it fail,
 * then checks the result, the target's bytes and which names remain in the folder. The last test
 * drives CheckedFileOutputStream directly and makes and deletes its own folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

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
    // TemporaryFile only picks an unused name; the constructor makes a folder there instead of a
    // file. The members depend on each other in this order: scratch, folder, target.
    juce::File folder = scratch.getFile();
    juce::File target = folder.getChildFile("Keep.kvtpreset");

    UserFileWriter() { folder.createDirectory(); }
    // TemporaryFile can remove a file or an empty folder but not one with files in it, so the
    // contents have to go first.
    ~UserFileWriter() override { folder.deleteRecursively(); }
};

// Sets the time a file (or a link itself) was last written.
void setWrittenAgo(const juce::File& file, juce::RelativeTime age)
{
    const auto when = juce::Time::getCurrentTime() - age;
    // The first entry is the access time and the second the modification time, both cut to whole
    // seconds. The no-follow flag below makes a link's own time change instead of its target's.
    const timespec times[2] { { (time_t) (when.toMilliseconds() / 1000), 0 },
                              { (time_t) (when.toMilliseconds() / 1000), 0 } };
    ::utimensat(AT_FDCWD, file.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW);
}

// The pattern repeats after 61 bytes, which divides no power of two, so a block written at the
// wrong buffer offset shows: 4096 bytes further on, the pattern is 9 steps along.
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
    // The count includes hidden files, so a temporary file left behind would make it 2.
    EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

// A short write in the last buffer is what the system reports as success; every other failure
// point must be seen as well.
TEST_F(UserFileWriter, ARunOutOfRoomFailsAndLeavesTheOldFileAsItWas)
{
    // Differs from the new document in both seed and length, so a partly replaced file cannot pass
    // for the old one.
    const auto old = document(1000, 'A');
    ASSERT_TRUE(target.replaceWithData(old.getData(), old.getSize()));
    const auto text = document(100000, 'a');
    for (const auto limit : shortWriteLimits((juce::int64) text.getSize()))
    {
        // Result has no public default constructor, so it starts as ok and is assigned inside the
        // block.
        juce::Result result = juce::Result::ok();
        {
            // The limit object lives only for the write; the checks after the block run once it is
            // gone.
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
        // After the new header the position is 4, so the producer moves it back to the end, 4 +
        // 70000 = 70004, before it returns.
        return out.setPosition(0) && out.write("head", 4) && out.setPosition(70004);
    });
    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    ASSERT_EQ(target.getSize(), 70004);
    // The four rewritten bytes, then the first two of the filler.
    EXPECT_EQ(target.loadFileAsString().substring(0, 6), "headbb");
}

TEST_F(UserFileWriter, AProducerThatGivesUpLeavesTheOldFile)
{
    ASSERT_TRUE(target.replaceWithText("old"));
    // The write itself succeeds and only the returned false says to give up, so the failure must
    // come from the producer's answer.
    const auto result = userfile::write(target, [](juce::OutputStream& out) { return out.write("new", 3) && false; });
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(target.loadFileAsString(), "old");
    EXPECT_TRUE(temporaryFilesIn(folder).isEmpty());
}

TEST_F(UserFileWriter, AReplacedFileKeepsItsPermissions)
{
    ASSERT_TRUE(target.replaceWithText("old"));
    // A new file under the common umask 022 would get 0640's neighbour 0644, so finding 0640
    // afterwards shows that the old mode was carried over.
    ASSERT_EQ(::chmod(target.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_TRUE(userfile::writeText(target, "new").wasOk());
    struct stat info
    {};
    ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The temporary name is short: a target whose own name has the longest length a name may have
// can be written.
TEST_F(UserFileWriter, ANameOfTheLongestLengthCanBeWritten)
{
    // 245 letters and the 10 characters of the extension make 255 bytes. The 256 letters tried
    // further down are one byte too many.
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
    // The producer lists the folder while the save is under way, the one moment at which the
    // temporary file can be seen.
    ASSERT_TRUE(userfile::write(target, [&](juce::OutputStream& out) {
                    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, "*"))
                        whileWriting.add(file.getFileName());
                    return out.write("x", 1);
                }).wasOk());
    // Just one name: the temporary file is there and the target is not yet.
    ASSERT_EQ(whileWriting.size(), 1);
    const auto& name = whileWriting[0];
    EXPECT_TRUE(name.startsWithChar('.')) << name;
    // 17 bytes is the length of a name such as .kvt-0000abcd.tmp.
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
    // The writer does not create a missing parent folder; it fails.
    EXPECT_TRUE(userfile::writeText(folder.getChildFile("missing/file.txt"), "x").failed());
    // A default File has an empty path, which must be refused as well.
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
    // Neither an absent source nor a folder as source may disturb the target, which still holds
    // the copy made just before.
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
    // A taken name is reported as a failure, not passed over in silence as if the copy had been
    // made.
    EXPECT_TRUE(userfile::copyWithoutReplacing(source, target).failed());
    EXPECT_EQ(target.loadFileAsString(), "old");

    const auto fresh = folder.getChildFile("fresh.wav");
    ASSERT_TRUE(userfile::copyWithoutReplacing(source, fresh).wasOk());
    EXPECT_EQ(fresh.loadFileAsString(), "new");
    EXPECT_TRUE(temporaryFilesIn(folder).isEmpty());
}

// The user reads why: each failure ends with its reason in words, which reasonOf gives back alone
// even where the path itself holds ": ".
TEST_F(UserFileWriter, EveryFailureEndsWithItsReasonInWords)
{
    // The folder's own name holds the separator that stands before the reason, so cutting a
    // message at its first ": " would return part of the path.
    const auto odd = folder.getChildFile("Takes: Monday");
    ASSERT_TRUE(odd.createDirectory());
    const auto text = document(100000, 'a');
    struct Case
    {
        const char* name;
        juce::File target;
        std::function<void(const juce::File&)> prepare;
        // 5000 bytes is well short of the 100000 byte document; RLIM_INFINITY leaves the size
        // free, so those cases fail for their own reason.
        rlim_t sizeLimit;
        const char* reason;
    };
    // The folder stays writable, and the system would let a rename replace a read-only file there,
    // so the refusal has to come from looking at the file itself. A failed ASSERT in this lambda
    // leaves only the lambda.
    const auto readOnly = [](const juce::File& file) {
        ASSERT_TRUE(file.replaceWithText("mine"));
        ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0444), 0);
    };
    const auto nothing = [](const juce::File&) {};
    const std::vector<Case> cases {
        { "out of room", odd.getChildFile("Full.kvtpreset"), nothing, 5000,
          "the file is larger than the system allows" },
        { "a name too long", odd.getChildFile(juce::String::repeatedString("k", 256)), nothing, RLIM_INFINITY,
          "the name is too long" },
        { "a read-only file", odd.getChildFile("Mine.kvtpreset"), readOnly, RLIM_INFINITY, "the file is read-only" },
        { "a missing folder", odd.getChildFile("gone/Lost.kvtpreset"), nothing, RLIM_INFINITY,
          "its folder does not exist" },
        { "a folder at the name", odd, nothing, RLIM_INFINITY, "a folder has that name" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare(c.target);
        // Read after prepare, so the read-only case is compared with the text that prepare put
        // there.
        const auto before = fileBytes(c.target);
        juce::Result result = juce::Result::ok();
        {
            const FileSizeLimit limited(c.sizeLimit);
            result = userfile::writeBytes(c.target, text.getData(), text.getSize());
        }
        ASSERT_TRUE(result.failed());
        EXPECT_EQ(result.getErrorMessage(), "Cannot write " + c.target.getFullPathName() + ": " + c.reason);
        EXPECT_EQ(userfile::reasonOf(result), c.reason);
        EXPECT_TRUE(fileBytes(c.target) == before);
        EXPECT_TRUE(temporaryFilesIn(odd).isEmpty());
    }
    // A message without the separator comes back unchanged.
    EXPECT_EQ(userfile::reasonOf(juce::Result::fail("plain words")), "plain words");
}

// What a save killed midway left goes at the next start; a save still writing, anything else of
// the same look and whatever a link points at stay.
TEST_F(UserFileWriter, StaleTemporaryFilesGoAndEverythingElseStays)
{
    const auto hour = juce::RelativeTime::hours(1.0);
    // The age is set after the text is written, since writing would set the time to now. The check
    // is an EXPECT because ASSERT needs a function that returns nothing, and this one returns the
    // file.
    const auto make = [&](const juce::String& name, juce::RelativeTime age) {
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithText("part"));
        setWrittenAgo(file, age);
        return file;
    };
    // Two hours is past the one hour limit and the name fits, so this is the one file to go; the
    // next has a fitting name but is only a minute old.
    const auto stale = make(".kvt-0000abcd.tmp", juce::RelativeTime::hours(2.0));
    const auto writing = make(".kvt-1111abcd.tmp", juce::RelativeTime::minutes(1.0));
    // Old enough, but it has only the prefix of a temporary name; the file after it has only the
    // extension.
    const auto notOurs = make(".kvt-notes.txt", juce::RelativeTime::hours(2.0));
    const auto plain = make("kick.tmp", juce::RelativeTime::hours(2.0));
    const auto pointedAt = make("Keep.kvtpreset", juce::RelativeTime::hours(2.0));
    // Both the link and the file it points at are old, and the link's name fits, so only its being
    // a link can spare it.
    const auto link = folder.getChildFile(".kvt-2222abcd.tmp");
    ASSERT_EQ(::symlink(pointedAt.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    setWrittenAgo(link, juce::RelativeTime::hours(2.0));
    const auto aFolder = folder.getChildFile(".kvt-3333abcd.tmp");
    ASSERT_TRUE(aFolder.createDirectory());
    // Aged like the link, so that its being a folder is what keeps it.
    setWrittenAgo(aFolder, juce::RelativeTime::hours(2.0));

    EXPECT_EQ(userfile::removeStaleTemporaryFiles(folder, hour), 1);
    EXPECT_FALSE(stale.exists());
    for (const auto& kept : { writing, notOurs, plain, pointedAt, aFolder })
        EXPECT_TRUE(kept.exists()) << kept.getFileName();
    // Checked apart from the others because exists() follows a link and would answer for the file
    // behind it.
    EXPECT_TRUE(link.isSymbolicLink());
    EXPECT_EQ(pointedAt.loadFileAsString(), "part");
}

TEST(CheckedFileOutputStream, NeverOpensAnExistingFileOrALink)
{
    juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE(folder.createDirectory());
    const auto existing = folder.getChildFile("existing");
    ASSERT_TRUE(existing.replaceWithText("keep"));
    {
        // Opening fails because the name is taken, and the later write and finish must report
        // failure too.
        CheckedFileOutputStream stream(existing);
        EXPECT_FALSE(stream.openedOk());
        EXPECT_FALSE(stream.write("x", 1));
        EXPECT_TRUE(stream.finish().failed());
    }
    EXPECT_EQ(existing.loadFileAsString(), "keep");
    // No fixture cleans up here, and scratch cannot remove a folder that still holds a file.
    folder.deleteRecursively();
}
} // namespace quillon::test
