/*
 * Exercises the lookup that turns a sample name from a kit preset into a real file on disk. The
 * fixture lays small files into a temporary user folder, and the searches run against real paths
 * there. Names are matched without regard to case, first as a path and otherwise through an index
 * of a search folder. That index lives in the job context, so later searches with the same context
 * reuse it, while progress texts land in one list that shows how often a walk really happened.
 */
#include <gtest/gtest.h>

#include "kits/import/SampleSearch.h"
#include "model/Paths.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
class SampleSearchTest : public ::testing::Test
{
protected:
    juce::File home() const { return paths::userHomeFolder(); }

    // Writes a one-byte file below home and returns it. The tests make no parent folders
    // themselves, so writeBytes has to create them.
    juce::File touch(const juce::String& relative)
    {
        const auto file = home().getChildFile(relative);
        EXPECT_TRUE(writeBytes(file, "x"));
        return file;
    }

    kitimport::JobContext context()
    {
        kitimport::JobContext c;
        // The callback captures the fixture, so a context must not outlive the test that made it.
        // Texts from several contexts in one test end up in the same list, in call order.
        c.progress = [this](const juce::String& text) { progress.add(text); };
        return c;
    }

    TemporaryUserFolder folder;
    juce::StringArray progress;
};
} // namespace

TEST_F(SampleSearchTest, SearchFoldersAreThePresetsAncestorsBelowHome)
{
    const auto path = [this](const char* relative) { return home().getChildFile(relative).getFullPathName(); };
    // Folders come nearest first and stop before home itself, so only three are returned although
    // five are allowed.
    EXPECT_EQ(kitimport::presetSearchFolders(home().getChildFile("Music/Kits/A/kit.sfz"), 5),
              juce::StringArray(path("Music/Kits/A"), path("Music/Kits"), path("Music")));
    // The only parent here is home, which is excluded, so nothing is left to search.
    EXPECT_TRUE(kitimport::presetSearchFolders(home().getChildFile("kit.sfz"), 5).isEmpty());
    EXPECT_EQ(kitimport::presetSearchFolders(home().getChildFile("Music/Kits/A/kit.sfz"), 2).size(), 2);

    // A preset outside home has no home to stop at, so the limit ends the climb: f, e, d, c and b
    // are taken, which makes entry 4 "elsewhere/a/b".
    const auto outside = folder.root().getChildFile("elsewhere/a/b/c/d/e/f/kit.sfz");
    const auto folders = kitimport::presetSearchFolders(outside, 5);
    ASSERT_EQ(folders.size(), 5);
    EXPECT_EQ(folders[0], outside.getParentDirectory().getFullPathName());
    EXPECT_EQ(folders[4], folder.root().getChildFile("elsewhere/a/b").getFullPathName());

    EXPECT_TRUE(kitimport::presetSearchFolders(juce::File("/kit.sfz"), 5).isEmpty()) << "never the root";
}

TEST_F(SampleSearchTest, CaseInsensitiveResolve)
{
    const auto snare = touch("Kit/snare.wav");
    // Besides being a near miss by name, this file brings the folder Kit/Sub into being for the
    // folder check below.
    touch("Kit/Sub/SNARE.WAV.txt");
    EXPECT_EQ(kitimport::resolveCaseInsensitive(snare.getFullPathName()), snare.getFullPathName());
    EXPECT_EQ(kitimport::resolveCaseInsensitive(home().getChildFile("Kit/Snare.WAV").getFullPathName()),
              snare.getFullPathName());
    // A leading "~" stands for the home folder, and the result is the full path with the spelling
    // found on disk.
    EXPECT_EQ(kitimport::resolveCaseInsensitive("~/Kit/SNARE.wav"), snare.getFullPathName());
    EXPECT_EQ(kitimport::resolveCaseInsensitive(home().getChildFile("Kit/Sub").getFullPathName()), "")
        << "a folder is no sample";
    EXPECT_EQ(kitimport::resolveCaseInsensitive(home().getChildFile("None/snare.wav").getFullPathName()), "");
    EXPECT_EQ(kitimport::resolveCaseInsensitive(""), "");
    EXPECT_EQ(kitimport::resolveCaseInsensitive("relative/snare.wav"), "");
}

TEST_F(SampleSearchTest, FolderIndexFirstMatchWinsAndOnlySoundFilesCount)
{
    const auto first = touch("Lib/a/kick.wav");
    touch("Lib/b/kick.wav");
    touch("Lib/c/tom.aifc");
    // The mixed-case extension must still count as a sound file, whereas the .aifc file beside it
    // must not.
    const auto caf = touch("Lib/c/RIDE.Caf");
    auto c = context();
    const juce::StringArray folders(home().getChildFile("Missing").getFullPathName(),
                                    home().getChildFile("Lib").getFullPathName());

    EXPECT_EQ(kitimport::findSamplesInFolder("kick.wav", c, folders), first.getFullPathName());
    // Answered from the index built by the search before it. If this walked again, the progress
    // list at the end would hold a second text.
    EXPECT_EQ(kitimport::findSamplesInFolder("KICK.WAV", c, folders), first.getFullPathName());
    EXPECT_EQ(kitimport::findSamplesInFolder("ride.caf", c, folders), caf.getFullPathName());
    EXPECT_EQ(kitimport::findSamplesInFolder("tom.aifc", c, folders), "");
    EXPECT_EQ(kitimport::findSamplesInFolder("", c, folders), "");
    EXPECT_EQ(c.folderIndexes.size(), 1u) << "the missing folder is skipped, the library indexed once";
    EXPECT_EQ(progress, juce::StringArray("Searching the folder \"Lib\" for the samples..."));
}

TEST_F(SampleSearchTest, ALinkedFolderIsWalkedOnce)
{
    touch("Lib/a/kick.wav");
    // The link at Lib/a/loop points back to Lib, so a walk that followed links without remembering
    // visited folders would go round in a circle.
    ASSERT_TRUE(home().getChildFile("Lib").createSymbolicLink(home().getChildFile("Lib/a/loop"), true));
    auto c = context();
    EXPECT_NE(
        kitimport::findSamplesInFolder("kick.wav", c, juce::StringArray(home().getChildFile("Lib").getFullPathName())),
        "");
}

TEST_F(SampleSearchTest, ZonesNamingOneSampleAreSearchedOnce)
{
    touch("Lib/found.wav");
    auto c = context();
    kitimport::SearchCache cache;
    const juce::StringArray folders(home().getChildFile("Lib").getFullPathName());

    kitimport::Zone missing;
    missing.samplePath = missing.fileName = "gone.wav";
    // Copied before any search, so an empty foundPath afterwards shows the outcome of its own
    // lookup.
    auto again = missing;
    kitimport::Zone unplayable = missing;
    unplayable.unplayable = true;

    EXPECT_TRUE(kitimport::findZoneSample(missing, c, folders, cache, "Finding the samples: 1 of 3"));
    // The return value is true even though no file was found, so callers have to look at foundPath
    // to tell a hit from a miss.
    EXPECT_TRUE(kitimport::findZoneSample(again, c, folders, cache, "Finding the samples: 2 of 3"));
    // An unplayable zone is turned away before any progress text is sent, which is why "3 of 3" is
    // absent from the list.
    EXPECT_FALSE(kitimport::findZoneSample(unplayable, c, folders, cache, "Finding the samples: 3 of 3"));
    EXPECT_EQ(again.foundPath, "");
    EXPECT_EQ(progress,
              juce::StringArray("Finding the samples: 1 of 3", "Searching the folder \"Lib\" for the samples..."))
        << "the second zone is answered by the cache, a miss included";

    kitimport::Zone byPath;
    byPath.samplePath = "Snare.WAV";
    // No Snare.WAV exists in the folder, so the hit can only come from the absolute path, whose
    // case differs from the file on disk.
    byPath.absolutePath = home().getChildFile("Lib/FOUND.wav").getFullPathName();
    EXPECT_TRUE(kitimport::findZoneSample(byPath, c, folders, cache, "x"));
    EXPECT_EQ(byPath.foundPath, home().getChildFile("Lib/found.wav").getFullPathName());
}

TEST_F(SampleSearchTest, ALargeWalkReportsItsCountAndStopsOnCancel)
{
    const auto lib = home().getChildFile("Big");
    // 4100 files pass the 2000 mark twice, giving reports at 2000 and 4000 but none at the end.
    for (int i = 0; i < 4100; ++i)
        ASSERT_TRUE(writeBytes(lib.getChildFile("f" + juce::String(i).paddedLeft('0', 5) + ".wav"), ""));

    auto whole = context();
    kitimport::findSamplesInFolder("x.wav", whole, juce::StringArray(lib.getFullPathName()));
    EXPECT_EQ(whole.folderIndexes.begin()->second.size(), 4100u);
    EXPECT_TRUE(progress.contains("Searching the folder \"Big\" for the samples...\n2000 files checked"));
    EXPECT_TRUE(progress.contains("Searching the folder \"Big\" for the samples...\n4000 files checked"));

    int asked = 0;
    auto cancelled = context();
    // Calls 1 to 100 answer no and call 101 answers yes, so exactly 100 entries get indexed before
    // the walk ends, and the file asked for is not among them.
    cancelled.shouldCancel = [&asked] { return ++asked > 100; };
    EXPECT_EQ(kitimport::findSamplesInFolder("f04000.wav", cancelled, juce::StringArray(lib.getFullPathName())), "");
    EXPECT_EQ(asked, 101) << "asked before each entry, and the walk stops at the first yes";
    EXPECT_EQ(cancelled.folderIndexes.begin()->second.size(), 100u) << "the partial index is kept";
}
} // namespace quillon::test
