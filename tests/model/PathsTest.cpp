/*
 * Checks where user data, settings and trash are placed, first under a test root that redirects
 * them and then in the real home folder. TemporaryUserFolder sets that root for its lifetime and
 * puts back the previous one.
 */
#include <gtest/gtest.h>

#include "model/Paths.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
TEST(Paths, UserFoldersSitInMakerAndProductFolders)
{
    test::TemporaryUserFolder temp;
    const auto data = temp.root().getChildFile("data/Ostrel/Korvanta");

    struct Case
    {
        juce::File folder;
        const char* name;
    };
    const Case cases[] = {
        { paths::presetsFolder(), "Presets" },
        { paths::kitsFolder(), "Kits" },
        { paths::importedSamplesFolder(), "Imported Samples" },
        { paths::motionsFolder(), "Motions" },
        { paths::exportsFolder(), "Exports" },
        { paths::factorySamplesFolder(), "Samples" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, data.getChildFile(c.name)) << c.name;

    EXPECT_EQ(paths::settingsFile(), temp.root().getChildFile("config/Ostrel/Korvanta/Korvanta.settings"));
    EXPECT_EQ(paths::trashFolder(), temp.root().getChildFile("data/Trash"));
}

TEST(Paths, RealFoldersReturnWhenTheTestRootIsCleared)
{
    // The test process may already run under a root of its own, so it is kept here and put back at
    // the end.
    const auto processRoot = paths::rootForTesting();
    {
        test::TemporaryUserFolder temp;
        EXPECT_TRUE(paths::presetsFolder().isAChildOf(temp.root()));
    }
    EXPECT_EQ(paths::rootForTesting(), processRoot) << "a temporary folder restores the root it found";

    // An empty file clears the root, so paths now point into the real home folder. The checks use
    // EXPECT, which continues after a mismatch, so the last line still restores the root for later
    // tests.
    paths::setRootForTesting({});
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_TRUE(paths::presetsFolder().isAChildOf(home));
#if JUCE_LINUX
    EXPECT_EQ(paths::userDataFolder(), home.getChildFile(".local/share/Ostrel/Korvanta"));
    EXPECT_EQ(paths::settingsFile(), home.getChildFile(".config/Ostrel/Korvanta/Korvanta.settings"));
    EXPECT_EQ(paths::trashFolder(), home.getChildFile(".local/share/Trash"));
#endif
    paths::setRootForTesting(processRoot);
}
#if JUCE_LINUX
TEST(Paths, VolumesAreLookedForUnderTheUserFirst)
{
    const auto user = juce::SystemStats::getLogonName();
    ASSERT_TRUE(user.isNotEmpty());
    const juce::Array<juce::File> expected { juce::File("/run/media/" + user), juce::File("/media/" + user),
                                             juce::File("/media"), juce::File("/mnt") };
    // The comparison includes the order: the two folders with the user's name come before the
    // general ones.
    EXPECT_EQ(paths::volumesFolderCandidates(), expected);
}
#endif
} // namespace quillon
