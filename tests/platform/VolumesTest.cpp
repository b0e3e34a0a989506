/*
 * Checks that firstExistingFolder() returns the first candidate that exists and is a folder.
 */
#include <gtest/gtest.h>

#include "platform/Volumes.h"

namespace quillon::platform
{
TEST(Volumes, TheFirstCandidateThatIsAFolderWins)
{
    juce::TemporaryFile scratch;
    const auto root = scratch.getFile();
    const auto missing = root.getChildFile("run/media/user");
    const auto aFile = root.getChildFile("media-user");
    const auto media = root.getChildFile("media");
    const auto mnt = root.getChildFile("mnt");
    ASSERT_TRUE(media.createDirectory());
    ASSERT_TRUE(mnt.createDirectory());
    ASSERT_TRUE(aFile.replaceWithText("not a folder"));

    // Both media and mnt exist, so the order decides. The plain file is skipped like the missing
    // path, and with no folder left the result is an empty File.
    EXPECT_EQ(firstExistingFolder({ missing, aFile, media, mnt }), media);
    EXPECT_EQ(firstExistingFolder({ missing, aFile, mnt }), mnt);
    EXPECT_EQ(firstExistingFolder({ missing, aFile }), juce::File());
    EXPECT_EQ(firstExistingFolder({}), juce::File());
    root.deleteRecursively();
}
} // namespace quillon::platform
