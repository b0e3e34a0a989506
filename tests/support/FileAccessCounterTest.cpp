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
    const int afterOwn = count.count();
    EXPECT_GE(afterOwn, 3);

    std::thread other([] { std::fclose(std::fopen("/proc/self/stat", "r")); });
    other.join();
    EXPECT_EQ(count.count(), afterOwn);
}

TEST(ScopedFileOpenCount, CountsThisThreadsLooksAtFilesApartFromItsOpens)
{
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
        SCOPED_TRACE(c.what);
        quillon::test::ScopedFileOpenCount count;
        c.look();
        EXPECT_GE(count.looks(), 1);
        EXPECT_EQ(count.count(), 0) << "a look is no open";
        EXPECT_EQ(count.fileSystemCalls(), count.looks());

        const int own = count.looks();
        std::thread other([&] { c.look(); });
        other.join();
        EXPECT_EQ(count.looks(), own) << "another thread's look was counted";
    }
}
