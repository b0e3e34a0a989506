/*
 * Checks the file access counter against real calls, made directly and through JUCE. The first
 * test covers opens in general, the second tells writing opens from reading ones, and the third
 * covers looks at files. The latter two run tables of cases with a fresh counter for each, and the
 * first and third repeat an access on another thread to show that it is left out.
 */
#include <gtest/gtest.h>

#include "FileAccessCounter.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <vector>
#include <thread>
#include <unistd.h>

#include <juce_core/juce_core.h>

TEST(ScopedFileOpenCount, CountsThisThreadsOpensThroughEveryEntry)
{
    quillon::test::ScopedFileOpenCount count;
    const int fd = open("/proc/self/stat", O_RDONLY);
    ASSERT_GE(fd, 0);
    close(fd);
    FILE* file = std::fopen("/proc/self/stat", "r");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // Through a library, as an engine reading a sample file would.
    EXPECT_TRUE(juce::File("/proc/self/stat").loadFileAsString().isNotEmpty());
    // At least three, one for each way of opening above, as JUCE may open the file more than once.
    // The exact number is kept for the comparison below.
    const int afterOwn = count.count();
    EXPECT_GE(afterOwn, 3);

    std::thread other([] { std::fclose(std::fopen("/proc/self/stat", "r")); });
    // Joined before the check, so the other thread's open has surely happened by then.
    other.join();
    EXPECT_EQ(count.count(), afterOwn);
}

TEST(ScopedFileOpenCount, CountsTheOpensThatMayWriteApartFromReads)
{
    // Only picks an unused name and creates nothing, so the folder can be made under it.
    const auto folder = juce::File::createTempFile("counted");
    ASSERT_TRUE(folder.createDirectory());
    const auto path = folder.getChildFile("f").getFullPathName().toStdString();
    // The reading cases need an existing file; writing it here, before a counter exists, keeps it
    // out of the counts.
    ASSERT_TRUE(juce::File(path).replaceWithText("x"));
    struct Case
    {
        const char* what;
        std::function<void()> open;
        // Compared only as zero or more than zero, so 1 stands for at least one writing open.
        int writes;
    };
    const std::vector<Case> cases {
        { "open for reading", [&] { close(open(path.c_str(), O_RDONLY)); }, 0 },
        { "fopen r", [&] { std::fclose(std::fopen(path.c_str(), "r")); }, 0 },
        { "juce read", [&] { juce::File(path).loadFileAsString(); }, 0 },
        { "open for writing", [&] { close(open(path.c_str(), O_WRONLY)); }, 1 },
        { "open to create", [&] { close(open((path + "2").c_str(), O_RDONLY | O_CREAT, 0600)); }, 1 },
        { "fopen w", [&] { std::fclose(std::fopen(path.c_str(), "w")); }, 1 },
        { "fopen a", [&] { std::fclose(std::fopen(path.c_str(), "a")); }, 1 },
        { "fopen r+", [&] { std::fclose(std::fopen(path.c_str(), "r+")); }, 1 },
        { "juce write", [&] { juce::File(path).replaceWithText("y"); }, 1 },
    };
    for (const auto& c : cases)
    {
        // Created inside the loop, so every case starts from zero and cannot pass on the counts of
        // an earlier one.
        quillon::test::ScopedFileOpenCount count;
        c.open();
        EXPECT_GE(count.count(), 1) << c.what;
        EXPECT_EQ(count.writes() > 0, c.writes > 0) << c.what;
    }
    folder.deleteRecursively();
}

TEST(ScopedFileOpenCount, CountsThisThreadsLooksAtFilesApartFromItsOpens)
{
    // A folder that Linux provides for the running process, so the looks need no set-up or
    // cleaning up.
    const juce::File folder("/proc/self");
    struct Case
    {
        const char* what;
        std::function<void()> look;
    };
    const std::vector<Case> cases {
        { "exists", [&] { EXPECT_TRUE(folder.exists()); } },
        { "isDirectory", [&] { EXPECT_TRUE(folder.isDirectory()); } },
        { "getSize", [&] { folder.getChildFile("stat").getSize(); } },
        { "getLastModificationTime", [&] { folder.getLastModificationTime(); } },
        { "stat",
          [] {
              struct stat info
              {};
              EXPECT_EQ(stat("/proc/self", &info), 0);
          } },
        { "lstat",
          [] {
              struct stat info
              {};
              EXPECT_EQ(lstat("/proc/self", &info), 0);
          } },
    };
    for (const auto& c : cases)
    {
        // Names the case in a failure message, including failures of the expectations inside the
        // lambdas.
        SCOPED_TRACE(c.what);
        quillon::test::ScopedFileOpenCount count;
        c.look();
        // A lower bound, since one JUCE call may look at the file more than once.
        EXPECT_GE(count.looks(), 1);
        EXPECT_EQ(count.count(), 0) << "a look is no open";
        EXPECT_EQ(count.fileSystemCalls(), count.looks());

        // The same look then runs on a thread without a scope of its own, so this number must not
        // move.
        const int own = count.looks();
        std::thread other([&] { c.look(); });
        other.join();
        EXPECT_EQ(count.looks(), own) << "another thread's look was counted";
    }
}
