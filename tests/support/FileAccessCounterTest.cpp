#include <gtest/gtest.h>

#include "FileAccessCounter.h"

#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <juce_core/juce_core.h>

TEST (ScopedFileOpenCount, CountsThisThreadsOpensThroughEveryEntry)
{
    quillon::test::ScopedFileOpenCount count;
    const int fd = open ("/proc/self/stat", O_RDONLY);
    ASSERT_GE (fd, 0);
    close (fd);
    FILE* file = std::fopen ("/proc/self/stat", "r");
    ASSERT_NE (file, nullptr);
    std::fclose (file);
    // Through a library, as an engine reading a sample file would.
    EXPECT_TRUE (juce::File ("/proc/self/stat").loadFileAsString().isNotEmpty());
    const int afterOwn = count.count();
    EXPECT_GE (afterOwn, 3);

    std::thread other ([] { std::fclose (std::fopen ("/proc/self/stat", "r")); });
    other.join();
    EXPECT_EQ (count.count(), afterOwn);
}
