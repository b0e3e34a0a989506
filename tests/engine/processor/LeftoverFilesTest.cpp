#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/processor/LeftoverFiles.h"
#include "model/Paths.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
// Saves killed midway leave their temporary files in whichever folder they were saving into; the
// next start finds them in every one of those folders.
TEST(LeftoverFiles, StaleTemporaryFilesGoFromEveryFolderTheProgramSavesInto)
{
    TemporaryUserFolder user;
    const juce::Array<juce::File> folders {
        paths::settingsFolder(),
        paths::standaloneSessionFolder(),
        paths::presetsFolder(),
        paths::kitsFolder(),
        paths::motionsFolder(),
        paths::exportsFolder(),
        paths::importedSamplesFolder().getChildFile("Some Preset"),
        paths::factorySamplesFolder().getChildFile("KICK"),
    };
    const auto twoHoursAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours(2.0);
    juce::Array<juce::File> stale, fresh;
    for (const auto& folder : folders)
    {
        ASSERT_TRUE(folder.createDirectory());
        const auto old = folder.getChildFile(".kvt-0a0b0c0d.tmp");
        if (! old.existsAsFile())
        {
            ASSERT_TRUE(old.replaceWithText("cut off"));
            ASSERT_TRUE(old.setLastModificationTime(twoHoursAgo));
            stale.add(old);
        }
        const auto running = folder.getChildFile(".kvt-1a1b1c1d.tmp");
        ASSERT_TRUE(running.replaceWithText("being written"));
        fresh.add(running);
    }
    // Not a folder the program saves into: the user's own files stay whatever they are called.
    const auto elsewhere = paths::userHomeFolder().getChildFile(".kvt-0a0b0c0d.tmp");
    ASSERT_TRUE(elsewhere.getParentDirectory().createDirectory());
    ASSERT_TRUE(elsewhere.replaceWithText("someone else's"));
    ASSERT_TRUE(elsewhere.setLastModificationTime(twoHoursAgo));

    EXPECT_EQ(leftovers::removeStaleTemporaryFiles(leftovers::savedFileFolders()), stale.size());
    for (const auto& file : stale)
        EXPECT_FALSE(file.exists()) << file.getFullPathName();
    for (const auto& file : fresh)
        EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE(elsewhere.existsAsFile());
}
} // namespace quillon::test
