#include <gtest/gtest.h>

#include "model/Paths.h"
#include "support/TemporaryUserFolder.h"

namespace quillon
{
TEST(Paths, UserFoldersSitInMakerAndProductFolders)
{
    test::TemporaryUserFolder temp;
    const auto data = temp.root().getChildFile("data/Ostrel/Korvanta");

    struct Case { juce::File folder; const char* name; };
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
}

TEST(Paths, RealFoldersReturnWhenTheTestRootIsCleared)
{
    const auto processRoot = paths::rootForTesting();
    {
        test::TemporaryUserFolder temp;
        EXPECT_TRUE(paths::presetsFolder().isAChildOf(temp.root()));
    }
    EXPECT_EQ(paths::rootForTesting(), processRoot) << "a temporary folder restores the root it found";

    paths::setRootForTesting({});
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_TRUE(paths::presetsFolder().isAChildOf(home));
#if JUCE_LINUX
    EXPECT_EQ(paths::userDataFolder(), home.getChildFile(".local/share/Ostrel/Korvanta"));
    EXPECT_EQ(paths::settingsFile(), home.getChildFile(".config/Ostrel/Korvanta/Korvanta.settings"));
#endif
    paths::setRootForTesting(processRoot);
}
} // namespace quillon
