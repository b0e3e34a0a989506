// The folder scan behind the sample list, on real WAV and AIFF files in a temporary folder: what it
// keeps, leaves out and never sees, in which order, in batches of 100, and how it stops.
#include <gtest/gtest.h>

#include <vector>

#include "support/SampleFolderFiles.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"
#include "ui/browsers/samplebrowser/BrowserTexts.h"
#include "ui/browsers/samplebrowser/FolderScan.h"

namespace quillon::test
{
namespace
{
// One call of the scan's callback, with the entries copied out of the batch so they can be checked
// after the scan has returned.
struct PostedBatch
{
    std::vector<samplebrowser::Entry> entries;
    int leftOut;
    bool isFinal;
};

// Runs a whole scan and returns its batches in the order posted. The optional finished receives
// the scan's own result, which is false when it was stopped.
std::vector<PostedBatch> scan(
    const juce::File& folder, std::function<bool()> shouldStop = [] { return false; }, bool* finished = nullptr)
{
    std::vector<PostedBatch> posted;
    const bool done =
        samplebrowser::scanFolder(folder, shouldStop, [&](samplebrowser::Batch batch, int leftOut, bool isFinal) {
            posted.push_back({ *batch, leftOut, isFinal });
        });
    if (finished != nullptr)
        *finished = done;
    return posted;
}

// Joins the names across batches without sorting, so a comparison also checks the order of the
// scan.
juce::StringArray names(const std::vector<PostedBatch>& batches)
{
    juce::StringArray all;
    for (const auto& batch : batches)
        for (const auto& entry : batch.entries)
            all.add(entry.file.getFileName());
    return all;
}
} // namespace

TEST(SampleBrowserFolderScan, TwoHundredFiftySamplesArriveAsOneHundredOneHundredAndFifty)
{
    TemporaryUserFolder temp;
    const auto folder = temp.root().getChildFile("many");
    ASSERT_TRUE(writeShortWavs(folder, 250));

    const auto batches = scan(folder);
    // Asserted because the lines below index all three batches.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].entries.size(), 100u);
    EXPECT_EQ(batches[1].entries.size(), 100u);
    EXPECT_EQ(batches[2].entries.size(), 50u);
    EXPECT_FALSE(batches[0].isFinal);
    EXPECT_FALSE(batches[1].isFinal);
    EXPECT_TRUE(batches[2].isFinal);
    EXPECT_EQ(names(batches)[0], "Hit 1.wav");
    // A plain text comparison would put "Hit 99.wav" last, since 9 sorts after 2.
    EXPECT_EQ(names(batches)[249], "Hit 250.wav") << "digit runs compare by value";
    EXPECT_EQ(samplebrowser::scanStatusText(250, batches[2].leftOut, false), "250 samples");

    // Exactly one hundred: the full batch goes out, then an empty final one.
    const auto hundred = temp.root().getChildFile("hundred");
    ASSERT_TRUE(writeShortWavs(hundred, 100));
    const auto exact = scan(hundred);
    // A batch is posted as soon as it holds 100 entries, before the scan knows whether more will
    // follow. A receiver therefore has to wait for the final flag and accept that batch being
    // empty.
    ASSERT_EQ(exact.size(), 2u);
    EXPECT_EQ(exact[0].entries.size(), 100u);
    EXPECT_TRUE(exact[1].entries.empty());
    EXPECT_TRUE(exact[1].isFinal);
}

TEST(SampleBrowserFolderScan, KeepsWhatATrackCanPlayCountsTheRestAndNeverSeesHiddenFilesOrSubfolders)
{
    TemporaryUserFolder temp;
    const auto folder = temp.root().getChildFile("mixed");
    folder.createDirectory();
    const double rate = 44100.0;
    // Kept: 20 s mono, exactly 30 s stereo AIFF, an upper-case extension at 96 kHz.
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Long 20.wav"), rate, 1, (int) (20 * rate)));
    // The limit is inclusive: 30 * 44100 = 1323000 frames make exactly 30 s, and the file is kept.
    // The 31 s file below falls on the other side.
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Edge 30.aif"), rate, 2, (int) (30 * rate)));
    ASSERT_TRUE(writeSineWav(folder.getChildFile("LOUD.WAV"), 96000.0, 1, 100));
    // Left out and counted.
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Long 31.wav"), rate, 1, (int) (31 * rate)));
    // These files fail for different reasons: the rate, four channels, no frames, and content that
    // is not audio despite the extension.
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Low rate.wav"), 22050.0, 1, 100));
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Quad.wav"), rate, 4, 100));
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Empty.wav"), rate, 1, 0));
    ASSERT_TRUE(folder.getChildFile("Notes.wav").replaceWithText("not audio at all"));
    ASSERT_TRUE(makeFifo(folder.getChildFile("Pipe.wav"))) << "a reader would block on it for good";
    // Neither listed nor counted.
    ASSERT_TRUE(writeSineWav(folder.getChildFile(".kick.wav"), rate, 1, 100));
    ASSERT_TRUE(writeShortWavs(folder.getChildFile("Sub"), 3));
    ASSERT_TRUE(folder.getChildFile("Readme.txt").replaceWithText("text"));
    // Not even counted as left out, just like the text file: names without a WAV or AIFF extension
    // are passed over.
    ASSERT_TRUE(writeSineWav(folder.getChildFile("Other.flac"), rate, 1, 100));

    const auto batches = scan(folder);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(batches[0].isFinal);
    EXPECT_EQ(names(batches), juce::StringArray({ "Edge 30.aif", "Long 20.wav", "LOUD.WAV" }));
    // The six are Long 31, Low rate, Quad, Empty, Notes and Pipe. The hidden file, the subfolder,
    // the text file and the FLAC name add nothing.
    EXPECT_EQ(batches[0].leftOut, 6);
    // Indices follow the sorted names: 0 is Edge 30, 1 is Long 20 and 2 is LOUD, as "n" comes
    // before "u" when case is ignored.
    const auto& kept = batches[0].entries;
    EXPECT_DOUBLE_EQ(kept[0].duration, 30.0);
    EXPECT_EQ(kept[0].numChannels, 2);
    EXPECT_DOUBLE_EQ(kept[1].duration, 20.0);
    EXPECT_EQ(kept[1].numChannels, 1);
    EXPECT_DOUBLE_EQ(kept[2].sampleRate, 96000.0);
    EXPECT_EQ(samplebrowser::scanStatusText(3, batches[0].leftOut, false),
              "3 samples, 6 left out (over 30 s, or a format a track can't load)");
}

TEST(SampleBrowserFolderScan, NaturalCaseInsensitiveOrder)
{
    TemporaryUserFolder temp;
    const auto folder = temp.root().getChildFile("order");
    folder.createDirectory();
    // Written out of order on purpose. Comparing with case would put "B.aif" before "a.wav", and
    // comparing digits as text would put 10 before 2.
    for (const auto* name : { "snare 10.wav", "B.aif", "Snare 2.wav", "a.wav", "kick.AIFF" })
        ASSERT_TRUE(writeSineWav(folder.getChildFile(name), 44100.0, 1, 50));
    EXPECT_EQ(names(scan(folder)), juce::StringArray({ "a.wav", "B.aif", "kick.AIFF", "Snare 2.wav", "snare 10.wav" }));
}

TEST(SampleBrowserFolderScan, AnEmptyOrMissingFolderPostsOneEmptyFinalBatch)
{
    TemporaryUserFolder temp;
    const auto empty = temp.root().getChildFile("empty");
    empty.createDirectory();
    // A missing folder is not reported as an error. The single final batch tells the receiver that
    // the scan is over in both cases.
    for (const auto& folder : { empty, temp.root().getChildFile("missing") })
    {
        const auto batches = scan(folder);
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_TRUE(batches[0].entries.empty());
        EXPECT_TRUE(batches[0].isFinal);
        EXPECT_EQ(batches[0].leftOut, 0);
    }
}

TEST(SampleBrowserFolderScan, AStopBetweenFilesPostsNothingMore)
{
    TemporaryUserFolder temp;
    const auto folder = temp.root().getChildFile("many");
    // More than one batch's worth, so 50 files are still unread when the stop is requested.
    ASSERT_TRUE(writeShortWavs(folder, 150));

    // A newer scan starts as soon as the first batch is out: the next file is not read.
    int posted = 0;
    int checksAfterFirstBatch = 0;
    const bool finished = samplebrowser::scanFolder(
        folder,
        [&] {
            // Counts only the questions asked after the first batch. Exactly one means that the
            // scan asked, got true and ended without asking again.
            if (posted > 0)
                ++checksAfterFirstBatch;
            return posted > 0;
        },
        [&](samplebrowser::Batch batch, int, bool isFinal) {
            ++posted;
            EXPECT_EQ(batch->size(), 100u);
            EXPECT_FALSE(isFinal);
        });
    // A stopped scan returns false and posts no final batch, so the receiver can't rely on the
    // final flag alone to learn that it ended.
    EXPECT_FALSE(finished);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(checksAfterFirstBatch, 1);

    // Told to stop while listing: nothing at all.
    bool listed = true;
    // The flag starts as true, so the false checked below must have come from the scan.
    EXPECT_TRUE(scan(
                    folder, [] { return true; }, &listed)
                    .empty());
    EXPECT_FALSE(listed);
}

TEST(SampleBrowserTexts, DurationsRatesAndStatusLines)
{
    struct Duration
    {
        double seconds;
        const char* text;
    };
    // The number of decimals depends on the value before rounding: 9.996 is below 10 and keeps
    // two, giving 10.00, while 10.0 itself gets one.
    for (const auto& c : { Duration { 9.994, "9.99 s" }, Duration { 9.996, "10.00 s" }, Duration { 10.0, "10.0 s" },
                           Duration { 0.05, "0.05 s" }, Duration { 29.96, "30.0 s" } })
        EXPECT_EQ(samplebrowser::durationText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(samplebrowser::rateText(44100.0), "44.1");
    EXPECT_EQ(samplebrowser::rateText(48000.0), "48.0");
    EXPECT_EQ(samplebrowser::rateText(96000.0), "96.0");

    // The fields are file, seconds, sample rate and channel count, in that order.
    const samplebrowser::Entry mono { juce::File("/tmp/Kick 1.wav"), 0.5, 44100.0, 1 };
    const samplebrowser::Entry stereo { juce::File("/tmp/Pad.aif"), 12.34, 88200.0, 2 };
    // The bytes c2 b7 are a middle dot in UTF-8, so the text has to go through fromUTF8; a plain
    // literal is taken as ASCII.
    EXPECT_EQ(samplebrowser::rowStatusText(mono),
              juce::String::fromUTF8("Kick 1.wav  \xc2\xb7  0.50 s  \xc2\xb7  44.1 kHz  \xc2\xb7  mono"));
    EXPECT_EQ(samplebrowser::rowStatusText(stereo),
              juce::String::fromUTF8("Pad.aif  \xc2\xb7  12.3 s  \xc2\xb7  88.2 kHz  \xc2\xb7  stereo"));

    // One sample takes the singular, and the part about left out files appears only when their
    // count is above zero.
    EXPECT_EQ(samplebrowser::scanStatusText(1, 1, false),
              "1 sample, 1 left out (over 30 s, or a format a track can't load)");
    EXPECT_EQ(samplebrowser::scanStatusText(0, 0, false), "No samples in this folder");
    // The last argument adds the hint about subfolders, and the left out count still follows it.
    EXPECT_EQ(samplebrowser::scanStatusText(0, 2, true),
              "No samples at the top of this folder; its subfolders count too, 2 left out (over 30 s, or a format a "
              "track can't load)");
}
} // namespace quillon::test
