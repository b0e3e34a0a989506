/*
 * Checks how factory samples are found on disk and which folder name belongs to each track. The
 * listing tests build real files under a temporary folder, hand that folder to listFactorySamples
 * and compare the names that come back, order included. The name test needs no disk.
 */
#include <gtest/gtest.h>

#include "engine/samples/FactorySamples.h"
#include "support/GTestPrinters.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
TEST(FactorySamples, ListsWavFilesOfTheFolderInCaseBlindPathOrder)
{
    struct Case
    {
        juce::StringArray files;
        juce::StringArray listed;
    };
    // Letter case is ignored, but digits are compared one character at a time: "kick 1.Wav" comes
    // before "Kick 10.wav" because '.' sorts below '0', and "KICK 2.wav" comes last because '1'
    // sorts below '2'.
    const Case cases[] = {
        { { "b.wav", "A.wav", "c.WAV", "d.aif" }, { "A.wav", "b.wav", "c.WAV" } },
        { { "Kick 10.wav", "kick 1.Wav", "KICK 2.wav" }, { "kick 1.Wav", "Kick 10.wav", "KICK 2.wav" } },
        // Names that differ only in case keep one fixed order.
        { { "snare.wav", "Snare.wav", "SNARE.WAV" }, { "SNARE.WAV", "Snare.wav", "snare.wav" } },
        { { "sub/deep.wav", ".hidden.wav", "notes.txt", "wav", "x.wav.bak" }, {} },
        { {}, {} },
    };
    for (const auto& c : cases)
    {
        // A new root for each case keeps the files of one case out of the next listing.
        TemporaryUserFolder root;
        const auto folder = root.root().getChildFile("KICK");
        ASSERT_TRUE(folder.createDirectory());
        for (const auto& name : c.files)
        {
            const auto file = folder.getChildFile(name);
            ASSERT_TRUE(file.getParentDirectory().createDirectory());
            ASSERT_TRUE(file.replaceWithText("x"));
        }

        juce::StringArray listed;
        for (const auto& file : listFactorySamples(folder))
        {
            EXPECT_EQ(file.getParentDirectory(), folder);
            listed.add(file.getFileName());
        }
        EXPECT_EQ(listed, c.listed) << c.files.joinIntoString(",");
    }
}

TEST(FactorySamples, AMissingFolderOrAFileListsNothing)
{
    TemporaryUserFolder root;
    const auto file = root.root().getChildFile("RIM");
    ASSERT_TRUE(file.replaceWithText("not a folder"));
    EXPECT_TRUE(listFactorySamples(file).isEmpty());
    EXPECT_TRUE(listFactorySamples(root.root().getChildFile("missing")).isEmpty());
    EXPECT_TRUE(listFactorySamples({}).isEmpty());
}

TEST(FactorySamples, TrackFolderNames)
{
    const char* names[] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O_HAT",
                            "L_TOM", "M_TOM", "H_TOM", "RIDE", "CRASH", "CABASA" };
    for (int t = 0; t < 12; ++t)
        EXPECT_STREQ(factoryTrackFolderName(t), names[t]);
    // An index outside 0 to 11 gives an empty string, not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(factoryTrackFolderName(12), "");
    EXPECT_STREQ(factoryTrackFolderName(-1), "");
}
} // namespace quillon::test
