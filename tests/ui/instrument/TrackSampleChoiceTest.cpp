/*
 * Tests how a track's chosen sample is stepped, labelled, reported and listed. A TrackSampleChoice
 * holds the option, the own file's path and the factory samples; option 0 stands for the own file
 * and 1 to n for the factory samples. The fixture writes real files because the functions tell a
 * file from a folder and from a path that has gone. The tests build their choices from it and
 * compare the results case by case.
 */
#include <gtest/gtest.h>

#include "ui/instrument/TrackSampleChoice.h"

namespace quillon
{
namespace
{
// A temporary folder with an own sample file, a folder where a sample is expected and three
// factory sample names (only two of them on disk).
struct SampleFiles
{
    SampleFiles()
    {
        root.createDirectory();
        // Text is enough here: isValidOwnSample accepts this file in the tests below, so its
        // content is not judged.
        own.replaceWithText("not audio, but a file");
        folder.createDirectory();
        for (auto* name : { "kick a.wav", "kick b.wav" })
            root.getChildFile(name).replaceWithText("x");
    }
    ~SampleFiles() { root.deleteRecursively(); }

    // Lists the first of the three names, as many as factory asks for, and sets the count to the
    // same number. It does not look whether they exist, so kick c.wav can be listed without a
    // file. A test that needs list and count to differ changes the count afterwards.
    TrackSampleChoice choice(int option, const juce::String& path, int factory) const
    {
        TrackSampleChoice c;
        c.option = option;
        c.customPath = path;
        for (auto* name : { "kick a.wav", "kick b.wav", "kick c.wav" })
            if (c.factorySamples.size() < factory)
                c.factorySamples.add(root.getChildFile(name));
        c.factoryCount = factory;
        return c;
    }

    // The random name keeps test runs that overlap out of each other's folder. own and folder are
    // built from root, so root must stay declared before them.
    juce::File root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("KorvantaSampleChoice_" + juce::Uuid().toString());
    juce::File own = root.getChildFile("my snare.wav");
    juce::File folder = root.getChildFile("folder.wav");
};
} // namespace

TEST(TrackSampleChoice, StepsCycleThroughTheOwnFileOnlyWhileItIsAFileAndWrapBothWays)
{
    SampleFiles files;
    const auto own = files.own.getFullPathName();
    const auto gone = files.root.getChildFile("vanished.wav").getFullPathName();
    const auto folder = files.folder.getFullPathName();
    struct Case
    {
        const char* what;
        int option;
        juce::String path;
        int factory;
        std::optional<int> back, forward;
    };
    // A valid own file joins the cycle as option 0, which gives n + 1 places; otherwise the cycle
    // runs over 1 to n. With three samples and an own file, option 0 steps back to 3 and on to 1.
    // With that file gone, option 0 stands at the first place, which is now option 1, so it steps
    // back to 3 and on to 2.
    const std::vector<Case> cases {
        { "no option at all", 0, {}, 0, std::nullopt, std::nullopt },
        { "a vanished own file and nothing else", 0, gone, 0, std::nullopt, std::nullopt },
        { "one option keeps itself", 1, {}, 1, 1, 1 },
        { "only the own file", 0, own, 0, 0, 0 },
        { "own file first, wrapping", 0, own, 3, 3, 1 },
        { "last factory sample wraps to the own file", 3, own, 3, 2, 0 },
        { "first factory sample back to the own file", 1, own, 3, 0, 2 },
        { "without an own file the factory list wraps", 1, {}, 3, 3, 2 },
        { "an own file that vanished counts as place 0", 0, gone, 3, 3, 2 },
        { "a folder is no own file", 0, folder, 3, 3, 2 },
        { "an option above n counts as place 0", 7, own, 3, 3, 1 },
        { "a negative option counts as place 0", -1, {}, 2, 2, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto choice = files.choice(c.option, c.path, c.factory);
        EXPECT_EQ(steppedSampleOption(choice, -1), c.back);
        EXPECT_EQ(steppedSampleOption(choice, +1), c.forward);
    }
}

TEST(TrackSampleChoice, LabelPathAndStatusTexts)
{
    SampleFiles files;
    const auto own = files.own.getFullPathName();
    const auto gone = files.root.getChildFile("kick.wav").getFullPathName();
    struct Case
    {
        const char* what;
        int option;
        juce::String path;
        int factory;
        juce::String label, status;
    };
    const std::vector<Case> cases {
        { "own file", 0, own, 3, "my snare", "" },
        { "own file not set", 0, {}, 3, "Custom (empty)", "No sample loaded" },
        { "own file gone", 0, gone, 3, "kick", "kick.wav not found" },
        { "own path is a folder", 0, files.folder.getFullPathName(), 0, "folder", "folder.wav not found" },
        { "factory sample", 2, own, 3, "kick b", "" },
        { "factory sample no longer on disk", 3, {}, 3, "kick c", "kick c.wav not found" },
        { "option beyond the list", 7, own, 3, "Option 7", "No sample loaded" },
        { "negative option", -2, {}, 3, "Option -2", "No sample loaded" },
        { "factory sample named by a state, gone from the list", -1, own, 2, "kick d", "kick d.wav not found" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto choice = files.choice(c.option, c.path, c.factory);
        // Option -1 marks the case whose factory sample is known only by its path. The label then
        // comes from that path, while -2 without one reads "Option -2".
        if (c.option == -1)
            choice.missingFactoryPath = files.root.getChildFile("kick d.wav").getFullPathName();
        EXPECT_EQ(sampleLabelText(choice), c.label);
        const auto path = chosenSamplePath(choice);
        EXPECT_EQ(sampleStatusText(path, isValidOwnSample(path)), c.status);
    }

    // A count larger than the list (files lost since the list was made) names nothing for the
    // missing entries; a relative path from an old state is no own file and does not trip.
    auto shortList = files.choice(3, {}, 2);
    // Option 3 is now within the count but has no entry in the list of two, so label and path come
    // out empty instead of reading past the end.
    shortList.factoryCount = 3;
    EXPECT_EQ(sampleLabelText(shortList), "");
    EXPECT_EQ(chosenSamplePath(shortList), "");
    EXPECT_FALSE(isValidOwnSample("samples/kick.wav"));
    EXPECT_EQ(sampleLabelText(files.choice(0, "samples/kick.wav", 0)), "kick");
    // While the look at the file is on its way, nothing is said yet.
    EXPECT_EQ(sampleStatusText(files.own.getFullPathName(), std::nullopt), "");
}

TEST(TrackSampleChoice, ListRowsPutTheOwnFileFirstAndSkipAnythingThatIsNoFile)
{
    SampleFiles files;
    const auto rows = sampleListRows(files.choice(2, files.own.getFullPathName(), 3));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "my snare  (user)");
    EXPECT_EQ(rows[0].option, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(rows[(size_t) i].option, i);
    EXPECT_EQ(rows[1].name, "kick a");
    EXPECT_EQ(rows[3].name, "kick c") << "a factory sample gone from disk is still listed";

    // The folder gives no row of its own, so only the two factory samples remain.
    EXPECT_EQ(sampleListRows(files.choice(0, files.folder.getFullPathName(), 2)).size(), 2u);
    EXPECT_TRUE(sampleListRows(files.choice(0, {}, 0)).empty());
}
} // namespace quillon
