/*
 * Checks that the samples built into the program reach the Samples folder unchanged and that later
 * runs write only what differs. factoryResources lists what should be there, and files are
 * compared byte for byte with the embedded resources. Between runs the installer keeps a record
 * beside the folder. The tests spoil samples or record and count opened files to see when the
 * record alone was enough. Others cover blocked folders, the background install that lives as long
 * as its holds, and the repair of a single file.
 */
#include <gtest/gtest.h>

#include "kits/FactorySampleInstaller.h"
#include "model/EmbeddedResources.h"
#include "model/Paths.h"
#include "support/CapturedOutput.h"
#include "support/FileAccessCounter.h"
#include "support/FileIdentity.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
namespace
{
// Resource name and path below the Samples folder of every factory sample.
std::vector<std::pair<juce::String, juce::String>> factoryResources()
{
    std::vector<std::pair<juce::String, juce::String>> all;
    for (int i = 0; i < numEmbeddedResources(); ++i)
    {
        const juce::String name(embeddedResources()[i].name);
        // An empty path means that the resource is not a factory sample. A sample name refused
        // here by mistake would be missing from the expected list too, which is why the first test
        // also asks for at least 48 entries.
        const auto path = FactorySampleInstaller::relativePathOf(name);
        if (path.isNotEmpty())
            all.emplace_back(name, path);
    }
    return all;
}

// Searches all subfolders but skips hidden files, so it can't show hidden leftovers. The first
// test lists the folder itself for that.
juce::Array<juce::File> filesBelow(const juce::File& folder)
{
    auto files = folder.findChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*");
    files.sort();
    return files;
}
} // namespace

TEST(FactorySampleInstaller, WritesEverySampleIntoItsTrackFolderOfTheSamplesFolder)
{
    test::TemporaryUserFolder temp;
    const auto resources = factoryResources();
    ASSERT_GE(resources.size(), 48u);

    const auto result = FactorySampleInstaller::install(paths::factorySamplesFolder());
    EXPECT_EQ(result.written, (int) resources.size());
    EXPECT_EQ(result.unchanged, 0);
    EXPECT_EQ(result.failed, 0);

    for (const auto& [name, path] : resources)
    {
        const auto file = paths::factorySamplesFolder().getChildFile(path);
        juce::MemoryBlock onDisk;
        ASSERT_TRUE(file.loadFileAsData(onDisk)) << path;
        EXPECT_EQ(onDisk, readEmbeddedResource(name)) << path;
    }
    // Nothing else is left behind: no temporary files, hidden or not.
    const auto all = paths::factorySamplesFolder().findChildFiles(juce::File::findFiles, true, "*");
    EXPECT_EQ(all.size(), (int) resources.size());
    EXPECT_TRUE(paths::factorySamplesFolder().getChildFile("KICK").isDirectory());
}

TEST(FactorySampleInstaller, ASecondRunRewritesNothing)
{
    test::TemporaryUserFolder temp;
    const auto folder = paths::factorySamplesFolder();
    FactorySampleInstaller::install(folder);

    // Pushed into the past so that any rewrite would show as a newer time.
    const auto past = juce::Time(2001, 0, 1, 0, 0);
    for (auto& f : filesBelow(folder))
        ASSERT_TRUE(f.setLastModificationTime(past));

    const auto again = FactorySampleInstaller::install(folder);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(again.failed, 0);
    EXPECT_EQ(again.unchanged, (int) factoryResources().size());
    // The counts above are the installer's own report. The times on disk show independently that
    // no file was touched.
    for (auto& f : filesBelow(folder))
        EXPECT_EQ(f.getLastModificationTime(), past) << f.getFullPathName();
}

TEST(FactorySampleInstaller, AnUnchangedInstallIsCheckedWithoutReadingASample)
{
    test::TemporaryUserFolder temp;
    const auto folder = paths::factorySamplesFolder();
    ASSERT_EQ(FactorySampleInstaller::install(folder).failed, 0);

    // Starts after the first install, so it counts only what the second run opens.
    test::ScopedFileOpenCount opens;
    const auto again = FactorySampleInstaller::install(folder);
    EXPECT_EQ(again.unchanged, (int) factoryResources().size());
    EXPECT_EQ(again.written, 0);
    // The record of the last install, and no sample file.
    EXPECT_EQ(opens.count(), 1);
}

// The record only spares the check of files it knows in their state for the program's own bytes:
// without it, with a damaged one, or with one made for other bytes (an older build's samples), the
// files are compared whole, and a file that differs is written again.
TEST(FactorySampleInstaller, AFileTheRecordDoesNotVouchForIsComparedWhole)
{
    test::TemporaryUserFolder temp;
    const auto folder = paths::factorySamplesFolder();
    const auto resources = factoryResources();
    // The record lies beside the folder, not in it, under a name with a leading dot: a folder
    // called Samples gets .Samples.installed. It therefore never adds to the number of files below
    // the folder.
    const auto record = folder.getSiblingFile("." + folder.getFileName() + ".installed");

    struct Case
    {
        const char* what;
        // The functions capture by reference and run inside the loop, after the install that
        // writes the record they spoil.
        std::function<void()> spoil;
        int written;
    };
    const Case cases[] = {
        { "no record", [&] { record.deleteFile(); }, 0 },
        { "damaged record", [&] { record.replaceWithText("0123 not a line\n\x01\x02"); }, 0 },
        { "other bytes",
          [&] {
              // The first sample differs, as a new build would ship it, and the record vouches for
              // the file in its state now, but for other bytes than the program's.
              const auto file = folder.getChildFile(resources.front().second);
              juce::MemoryBlock bytes;
              file.loadFileAsData(bytes);
              // Flips bits in a single byte, so the content differs while the size stays the same.
              bytes[(int) bytes.getSize() - 100] ^= 0x5a;
              file.replaceWithData(bytes.getData(), bytes.getSize());
              auto lines = juce::StringArray::fromLines(record.loadFileAsString());
              // The line of the sample is found by its ending, the full path. The new line uses
              // the identity the file has after the change, so the record agrees with the file on
              // disk and only the leading value shows that it belongs to other bytes.
              for (auto& line : lines)
                  if (line.endsWith(file.getFullPathName()))
                      line = "00000000000000ab " + juce::String(FileIdentity::of(file)->toText());
              record.replaceWithText(lines.joinIntoString("\n"));
          },
          1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Puts files and record right again after the previous case, so that each case starts from
        // a complete install.
        FactorySampleInstaller::install(folder);
        c.spoil();
        const auto result = FactorySampleInstaller::install(folder);
        EXPECT_EQ(result.written, c.written);
        // Every sample is counted exactly once: with 48 samples and one written, 47 must be
        // reported as unchanged.
        EXPECT_EQ(result.unchanged, (int) resources.size() - c.written);
        for (const auto& [name, path] : resources)
        {
            juce::MemoryBlock onDisk;
            folder.getChildFile(path).loadFileAsData(onDisk);
            EXPECT_EQ(onDisk, readEmbeddedResource(name)) << path;
        }
        // The check left a record that vouches for every file again.
        test::ScopedFileOpenCount opens;
        // The counter is made after the comparison above, whose own reads would be counted
        // otherwise. One open means that the record was read and no sample was.
        EXPECT_EQ(FactorySampleInstaller::install(folder).unchanged, (int) resources.size());
        EXPECT_EQ(opens.count(), 1);
    }
}

TEST(FactorySampleInstaller, DamagedMissingAndHalfWrittenFilesAreReplaced)
{
    test::TemporaryUserFolder temp;
    const auto folder = paths::factorySamplesFolder();
    FactorySampleInstaller::install(folder);
    const auto resources = factoryResources();
    // Each of the three cases below spoils a sample of its own, so at least three are needed.
    ASSERT_GE(resources.size(), 3u);

    struct Case
    {
        const char* what;
        std::function<void(const juce::File&)> spoil;
    };
    const Case cases[] = {
        { "cut in half",
          [](const juce::File& f) {
              juce::MemoryBlock bytes;
              f.loadFileAsData(bytes);
              bytes.setSize(bytes.getSize() / 2);
              f.replaceWithData(bytes.getData(), bytes.getSize());
          } },
        { "same size, one byte changed",
          [](const juce::File& f) {
              juce::MemoryBlock bytes;
              f.loadFileAsData(bytes);
              // Keeps the size, so comparing sizes would not find this damage.
              bytes[(int) bytes.getSize() - 100] ^= 0x5a;
              f.replaceWithData(bytes.getData(), bytes.getSize());
          } },
        { "deleted", [](const juce::File& f) { f.deleteFile(); } },
    };

    for (size_t i = 0; i < std::size(cases); ++i)
        cases[i].spoil(folder.getChildFile(resources[i].second));

    const auto result = FactorySampleInstaller::install(folder);
    // One run mends all three kinds of damage. The exact count also shows that the samples left
    // alone were not written again.
    EXPECT_EQ(result.written, (int) std::size(cases));
    EXPECT_EQ(result.failed, 0);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        juce::MemoryBlock onDisk;
        folder.getChildFile(resources[i].second).loadFileAsData(onDisk);
        EXPECT_EQ(onDisk, readEmbeddedResource(resources[i].first)) << cases[i].what;
    }
}

TEST(FactorySampleInstaller, AFolderThatCannotBeMadeGivesOneClearLineAndNoCrash)
{
    test::TemporaryUserFolder temp;
    const auto folder = paths::factorySamplesFolder();

    struct Case
    {
        const char* what;
        // A plain file placed where the installer needs a folder, which stops the folder from
        // being made.
        juce::File blocker;
        const char* expected;
    };
    const Case cases[] = {
        // A file where the Samples folder belongs: nothing can be written below it.
        { "samples folder", folder, "Cannot create the factory samples folder" },
        // A file where one track's folder belongs: only that track's samples fail.
        { "track folder", folder.getChildFile("KICK"), "Cannot write the factory sample" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left. After the first case, a plain file stands here
        // instead of a folder, and it is deleted the same way.
        folder.deleteRecursively();
        // For the track case this makes the Samples folder again, since it was just deleted and
        // the blocking file has to lie inside it.
        c.blocker.getParentDirectory().createDirectory();
        ASSERT_TRUE(c.blocker.replaceWithText("in the way"));

        // Begins only now, so the captured text holds nothing from the preparation.
        test::CapturedOutput errors;
        const auto result = FactorySampleInstaller::install(folder);
        const auto text = juce::String(errors.err());
        EXPECT_GT(result.failed, 0);
        EXPECT_TRUE(text.contains(c.expected)) << text;
        EXPECT_TRUE(text.contains(c.blocker.getFileName())) << text;
        // The installer must report the file in its way but neither delete nor overwrite it.
        EXPECT_EQ(c.blocker.loadFileAsString(), "in the way");
    }
    // With the track folder blocked, every other track still got its samples.
    EXPECT_TRUE(folder.getChildFile("SNARE").isDirectory());
    // Looks at what the last round of the loop left on disk, so the track folder case has to stay
    // last.
    EXPECT_GE(folder.getChildFile("SNARE").getNumberOfChildFiles(juce::File::findFiles, "*.wav"), 4);
}

// The background install writes each folder once per process, on a worker, and the last hold's end
// leaves no worker running (the program may be unloaded then).
TEST(FactorySampleInstaller, TheBackgroundInstallWritesAFolderOncePerProcessAndEndsWithItsLastHold)
{
    const auto count = (int) factoryResources().size();
    // The second round uses a new temporary folder and must install again, so the limit of once
    // per process applies to each folder and not to the process as a whole.
    for (int run = 0; run < 2; ++run)
    {
        test::TemporaryUserFolder temp;
        {
            // Has to stay alive until the wait is over, because the end of the last hold stops the
            // worker. The inner block then ends it before the next part begins.
            const auto hold = FactorySampleInstaller::installInBackground();
            // Called after the hold was taken here, but before it in the second loop. The install
            // has to finish either way.
            FactorySampleInstaller::startKitPlayable();
            ASSERT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(30000));
            EXPECT_EQ(filesBelow(paths::factorySamplesFolder()).size(), count) << run;
        }

        // A later instance in the same place finds the work done and starts none.
        const auto first = paths::factorySamplesFolder().getChildFile(factoryResources().front().second);
        // The deleted file serves as a marker: if the next call started another install, it would
        // come back.
        ASSERT_TRUE(first.deleteFile());
        const auto hold = FactorySampleInstaller::installInBackground();
        // A timeout of 0 leaves no time to finish anything, so true means that no work is running
        // at this moment.
        EXPECT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(0)) << run;
        EXPECT_FALSE(first.exists()) << run;
    }

    for (int run = 0; run < 3; ++run)
    {
        test::TemporaryUserFolder temp;
        FactorySampleInstaller::startKitPlayable();
        auto hold = FactorySampleInstaller::installInBackground();
        // Ends the only hold straight after the start, at whatever point the worker has reached.
        // The reset may return only when the worker has stopped, since the next line doesn't wait.
        hold.reset();
        EXPECT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(0)) << "still writing after the last hold";
        // What it left half done, the next instance finishes.
        hold = FactorySampleInstaller::installInBackground();
        ASSERT_TRUE(FactorySampleInstaller::waitForBackgroundInstall(30000));
        // An install that was cut short must not count as done for this folder, or the second hold
        // would start nothing and files would be missing.
        EXPECT_EQ(filesBelow(paths::factorySamplesFolder()).size(), count) << run;
    }
}

TEST(FactorySampleInstaller, RepairWritesOneFactorySampleOfTheFolderWhenItIsMissingOrWrong)
{
    test::TemporaryUserFolder temp;
    const auto folder = paths::factorySamplesFolder();
    // One sample stands for all. No full install runs in this test, so repair has to create the
    // folders and the file by itself.
    const auto [name, path] = factoryResources().front();
    const auto file = folder.getChildFile(path);
    const auto shipped = readEmbeddedResource(name);

    struct Case
    {
        const char* what;
        std::function<void()> before;
        juce::File file;
        // True means that the file is right after the call, even if nothing had to be written, as
        // in the third case.
        bool repaired;
    };
    // The cases build on each other: the first leaves a good file behind, which the later ones
    // damage or keep. The last one uses the same relative path, but beside the Samples folder
    // instead of below it.
    const Case cases[] = {
        { "missing, folder and all", [&] { folder.deleteRecursively(); }, file, true },
        { "damaged", [&] { file.replaceWithText("not a sample"); }, file, true },
        { "right already", [] {}, file, true },
        { "not shipped", [] {}, file.getSiblingFile("Mine.wav"), false },
        { "outside the folder", [] {}, folder.getSiblingFile(path), false },
    };
    for (const auto& c : cases)
    {
        c.before();
        EXPECT_EQ(FactorySampleInstaller::repair(folder, c.file), c.repaired) << c.what;
        // A refused file must not be created either.
        EXPECT_EQ(c.file.exists(), c.repaired) << c.what;
        juce::MemoryBlock onDisk;
        // Reads the shipped sample and not the file of the case, so the two refused requests must
        // also leave it as it was.
        file.loadFileAsData(onDisk);
        EXPECT_EQ(onDisk, shipped) << c.what;
    }
}

TEST(FactorySampleInstaller, ResourceNamesMapOnlyToPathsInsideATrackFolder)
{
    struct Case
    {
        const char* name;
        const char* path;
    };
    // A name is accepted only as "factory/", one folder, one file name and "_sealed", and the path
    // is what lies between the two fixed parts. Refused are names without the prefix or the
    // ending, with no folder, an empty one or two levels, and those with "..". Backslashes are
    // refused as well, since Windows reads them as separators. The tests join the path to the
    // Samples folder with getChildFile, which resolves "..", so such a path could lead out of it.
    const Case cases[] = {
        { "factory/KICK/Kick 01 Punch.wav_sealed", "KICK/Kick 01 Punch.wav" },
        { "factory/O_HAT/Open Hat 01.wav_sealed", "O_HAT/Open Hat 01.wav" },
        { "score_csd_sealed", "" },
        { "factory/KICK/Kick.wav", "" },
        { "factory/Kick.wav_sealed", "" },
        { "factory/KICK/sub/Kick.wav_sealed", "" },
        { "factory/../Kick.wav_sealed", "" },
        { "factory/KICK/.._sealed", "" },
        { "factory//Kick.wav_sealed", "" },
        { "factory/KICK\\..\\x/Kick.wav_sealed", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FactorySampleInstaller::relativePathOf(c.name), juce::String(c.path)) << c.name;
}
} // namespace quillon
