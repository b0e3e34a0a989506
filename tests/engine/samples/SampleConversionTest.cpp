/*
 * Checks how a sample is made ready for the engine: taken as it is, converted to a 16-bit stereo
 * file at 44100 Hz, or refused. Most tests write a source file, open a reader on it, pass that to
 * sampleconversion and read the result back from disk. The length and refusal tables pin the
 * rounding and the limits, and one test compares the copy with a separate resampling. The last two
 * cover makeAlias, which puts a link to the source at another name.
 */
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/samples/SampleConversion.h"
#include "support/HostileFiles.h"
#include "support/OutsideAudio.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// The manager is local and gone on return, while the reader belongs to the caller. This goes
// straight to the registered formats and not through openOutsideAudio, so a header with forged
// numbers can reach the code under test. The result is null when no format accepts the file.
std::unique_ptr<juce::AudioFormatReader> open(const juce::File& file)
{
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    return std::unique_ptr<juce::AudioFormatReader>(formats.createReaderFor(file));
}

juce::String linkTarget(const juce::File& link)
{
    char buffer[4096] = {};
    // readlink adds no terminator and returns -1 on failure, so the text is built from the
    // returned count, and a failure gives an empty string.
    const auto n = ::readlink(link.getFullPathName().toRawUTF8(), buffer, sizeof(buffer) - 1);
    return n > 0 ? juce::String::fromUTF8(buffer, (int) n) : juce::String();
}
} // namespace

TEST(SampleConversion, ConvertedLengthRoundsHalvesToEven)
{
    struct Case
    {
        juce::int64 frames;
        double rate;
        juce::int64 length;
    };
    // The length is frames * 44100 / rate. At 88200 Hz that halves the count: 1, 3, 5 and 7 frames
    // give 0.5, 1.5, 2.5 and 3.5, which become 0, 2, 2 and 4. A rate of 0 gives length 0.
    const Case cases[] = {
        { 48000, 48000.0, 44100 }, { 11025, 22050.0, 22050 }, { 1000, 44100.0, 1000 },
        { 1, 88200.0, 0 },         { 3, 88200.0, 2 },         { 5, 88200.0, 2 },
        { 7, 88200.0, 4 },         { 0, 48000.0, 0 },         { 10, 0.0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampleconversion::convertedLength(c.frames, c.rate), c.length) << c.frames << " at " << c.rate;
}

TEST(SampleConversion, OnlyFilesAt44100WithTwoOrMoreChannelsAreTakenAsTheyAre)
{
    TemporaryUserFolder root;
    // An MP3 is always converted: decoders differ in how much of the encoder's padding they keep,
    // and the engine's table and an export's must hold the same frames.
    struct Case
    {
        double rate;
        int channels;
        bool ready;
        const char* name;
    };
    // The MP3 has the same rate and channel count as the first case, so only its format can make
    // the answer differ. Four channels count as ready, one does not.
    const Case cases[] = { { 44100.0, 2, true, "ready.wav" },
                           { 44100.0, 4, true, "ready.wav" },
                           { 44100.0, 1, false, "ready.wav" },
                           { 48000.0, 2, false, "ready.wav" },
                           { 44100.0, 2, false, "ready.mp3" } };
    for (const auto& c : cases)
    {
        const auto file = root.root().getChildFile(c.name);
        ASSERT_TRUE(writeSineWav(file, c.rate, c.channels, 4410));
        const auto reader = open(file);
        ASSERT_NE(reader, nullptr) << c.name;
        EXPECT_EQ(sampleconversion::isEngineReady(*reader), c.ready) << c.rate << " " << c.channels << " " << c.name;
    }
}

TEST(SampleConversion, WritesA16BitStereoFileAt44100KeepingPitchAndLevel)
{
    TemporaryUserFolder root;
    struct Case
    {
        double rate;
        int channels;
        int frames;
        int expectedFrames;
    };
    // The third case already has the right rate, so its frame count stays and only the channel
    // count and bit depth change. The last one has more channels than the copy may have.
    const Case cases[] = {
        { 48000.0, 1, 48000, 44100 },
        { 22050.0, 2, 11025, 22050 },
        { 44100.0, 1, 4410, 4410 },
        { 96000.0, 3, 48000, 22050 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.rate) + " Hz, " + juce::String(c.channels) + " channels");
        const auto source = root.root().getChildFile("source.wav");
        const auto target = root.root().getChildFile("target_conv.wav");
        ASSERT_TRUE(writeSineWav(source, c.rate, c.channels, c.frames, 1000.0, 24));
        // Text that is no WAV sits at the target first, so the read below succeeds only if the
        // conversion replaced it.
        ASSERT_TRUE(target.replaceWithText("an older conversion"));

        const auto reader = open(source);
        ASSERT_NE(reader, nullptr);
        const auto written = sampleconversion::writeEngineCopy(*reader, target);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*written, c.expectedFrames);

        const auto out = readWav(target);
        ASSERT_TRUE(out.readable);
        EXPECT_EQ(out.sampleRate, 44100.0);
        EXPECT_EQ(out.channels, 2);
        EXPECT_EQ(out.bitsPerSample, 16);
        EXPECT_EQ(out.frames, c.expectedFrames);
        EXPECT_EQ(out.left, out.right);

        // Away from the ends the tone is the same tone at the same level.
        const auto n = out.left.size();
        // A tenth is left out at each end, where the resampler has silence on one side of the
        // tone. In the shortest case, 4410 frames, 3528 remain, or 0.08 s. One cycle more or less
        // there moves the rate by 12.5 Hz, which the tolerance of 15 allows.
        EXPECT_NEAR(zeroCrossingRate(out.left, n / 10, n - n / 10, 44100.0), 1000.0, 15.0);
        float peak = 0.0f;
        for (auto i = n / 10; i < n - n / 10; ++i)
            peak = std::max(peak, std::abs(out.left[i]));
        EXPECT_NEAR(peak, 0.5f, 0.01f);
    }
}

TEST(SampleConversion, RefusesRatesNoDrumSampleHasAndCopiesLongerThanATableMayBe)
{
    TemporaryUserFolder root;
    const char* const badRate = "the sample rate is outside 4 kHz to 384 kHz";
    const char* const tooLong = "the file is too long";
    struct Case
    {
        juce::uint32 rate;
        juce::uint64 frames;
        const char* refusal; // null: converted
    };
    // The rate limits are inclusive at both ends. At 8 kHz each frame becomes 5.5125: 2,089,796
    // frames give 11,520,000.45, which rounds down to the limit, and one more gives 11,520,005.96,
    // which is past it. The last case is one frame over the limit on the source's own length.
    const Case cases[] = {
        { 1, 48000, badRate },
        { 64, 48000, badRate },
        { 3999, 48000, badRate },
        { 4000, 48000, nullptr },
        { 384000, 48000, nullptr },
        { 384001, 48000, badRate },
        // A table holds 11,520,000 frames: 2,089,796 frames at 8 kHz convert to exactly that.
        { 8000, 2089796, nullptr },
        { 8000, 2089797, tooLong },
        { 96000, (juce::uint64) sample::kMaxWholeFileFrames + 1, tooLong },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.frames) + " frames at " + juce::String(c.rate) + " Hz");
        const auto source = root.root().getChildFile("header.flac");
        // The rate and length are read from the header, so a forged one can claim millions of
        // frames without a file of that size on disk.
        const auto bytes = forgedFlacBytes(c.rate, c.frames);
        ASSERT_TRUE(source.replaceWithData(bytes.getData(), bytes.getSize()));
        const auto reader = open(source);
        ASSERT_NE(reader, nullptr);

        const auto refusal = sampleconversion::refusal(*reader);
        // EXPECT_STREQ takes two nulls as equal and null as different from any text, so the
        // accepted cases are checked by the same line.
        EXPECT_STREQ(refusal, c.refusal);
        if (c.refusal != nullptr)
        {
            const auto target = root.root().getChildFile("refused_conv.wav");
            // A refused source must also be refused by the writer itself, and before a file is
            // left at the target.
            EXPECT_FALSE(sampleconversion::writeEngineCopy(*reader, target).has_value());
            EXPECT_FALSE(target.exists());
        }
    }
}

// The copy is resampled and written a block at a time: across the blocks it holds exactly the
// frames of one resampling of the whole file, written at once.
TEST(SampleConversion, AResampledCopyHoldsTheFramesOfOneWholeResampling)
{
    TemporaryUserFolder root;
    const auto source = root.root().getChildFile("long.wav");
    // The count does not divide evenly: 200003 * 44100 / 48000 = 183,752.76, so the copy has
    // 183,753 frames and its last one falls at the very end of the source.
    const int frames = 200003;
    ASSERT_TRUE(writeSineWav(source, 48000.0, 1, frames, 997.0, 24));
    const auto reader = open(source);
    ASSERT_NE(reader, nullptr);
    const auto written = sampleconversion::writeEngineCopy(*reader, root.root().getChildFile("copy_conv.wav"));
    ASSERT_TRUE(written.has_value());
    const int length = (int) sampleconversion::convertedLength(frames, 48000.0);
    EXPECT_EQ(*written, length);

    juce::AudioBuffer<float> whole(1, frames), resampled(2, length);
    ASSERT_TRUE(reader->read(&whole, 0, frames, 0, true, false));
    // The interpolator keeps its recent input between calls. A copy made in blocks matches this
    // single call only if that state and the read position carry over from block to block.
    juce::LagrangeInterpolator interpolator;
    // The ratio is input frames per output frame. 183,753 outputs ask for about 200,003.3 inputs,
    // slightly more than there are; passing the input count with a wrap of 0 makes the
    // interpolator use silence past the end.
    interpolator.process(48000.0 / 44100.0, whole.getReadPointer(0), resampled.getWritePointer(0), length, frames, 0);
    resampled.copyFrom(1, 0, resampled, 0, 0, length);
    const auto expectedFile = root.root().getChildFile("expected.wav");
    {
        // The inner block destroys the writer, which completes the header and flushes the stream,
        // before the file is read back.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(expectedFile), 44100.0, 2, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->writeFromAudioSampleBuffer(resampled, 0, length));
    }

    const auto copy = readWav(root.root().getChildFile("copy_conv.wav"));
    const auto expected = readWav(expectedFile);
    ASSERT_EQ(copy.frames, length);
    // Both files went through the same rounding to 16 bits, so the samples must be equal, not just
    // close.
    EXPECT_TRUE(copy.left == expected.left);
    EXPECT_TRUE(copy.right == expected.right);
}

TEST(SampleConversion, AFileThatCannotBeWrittenLeavesNothingBehind)
{
    TemporaryUserFolder root;
    const auto source = root.root().getChildFile("source.wav");
    ASSERT_TRUE(writeSineWav(source, 48000.0, 1, 480));

    struct Case
    {
        const char* name;
        juce::File target;
    };
    const Case cases[] = {
        { "missing folder", root.root().getChildFile("no/such/folder/t0_s1_x_conv.wav") },
        { "a folder in the way", root.root().getChildFile("busy_conv.wav") },
    };
    // Creating the inner file also creates busy_conv.wav as its parent folder. With something in
    // it, the folder cannot simply be removed to make room.
    ASSERT_TRUE(root.root().getChildFile("busy_conv.wav/inside.txt").create().wasOk());

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto reader = open(source);
        ASSERT_NE(reader, nullptr);
        EXPECT_FALSE(sampleconversion::writeEngineCopy(*reader, c.target).has_value());
        // This asks for a file and not for mere existence, since in the second case the folder is
        // still there.
        EXPECT_FALSE(c.target.existsAsFile());
    }
}

TEST(SampleConversion, AStandInIsALinkToTheSourceWhateverSatAtItsName)
{
    TemporaryUserFolder root;
    // The quotes and the line break are part of the real file name; the link gets a plain name,
    // and its target must keep these characters unchanged.
    const auto source = root.root().getChildFile("say \"hi\"\n.wav");
    const auto elsewhere = root.root().getChildFile("elsewhere.wav");
    ASSERT_TRUE(writeSineWav(source, 44100.0, 2, 100));
    ASSERT_TRUE(elsewhere.replaceWithText("other"));

    struct Case
    {
        const char* name;
        std::function<void(const juce::File&)> plant;
    };
    // Each action puts something at the link's name before makeAlias runs. An empty folder gives
    // way, while the next test shows that one with a file in it does not.
    const Case cases[] = {
        { "nothing", [](const juce::File&) {} },
        { "an old copy", [](const juce::File& f) { f.replaceWithText("old"); } },
        { "a link elsewhere",
          [&](const juce::File& f) {
              ::symlink(elsewhere.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8());
          } },
        { "an empty folder", [](const juce::File& f) { f.createDirectory(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto alias = root.root().getChildFile("t0_s1_say__hi___src.wav");
        c.plant(alias);

        ASSERT_TRUE(sampleconversion::makeAlias(source.getFullPathName(), alias));
        EXPECT_TRUE(alias.isSymbolicLink());
        EXPECT_EQ(linkTarget(alias), source.getFullPathName());
        EXPECT_EQ(readWav(alias).frames, 100);
        // Writing through the planted link would have changed this file; the link itself has to be
        // replaced.
        EXPECT_EQ(elsewhere.loadFileAsString(), "other");
        // Deleting a link leaves its target alone, so the source is there for the next case and
        // the name is free again.
        alias.deleteFile();
    }
}

TEST(SampleConversion, NoStandInWhenNeitherALinkNorACopyCanBeMade)
{
    TemporaryUserFolder root;
    const auto source = root.root().getChildFile("kick (1).wav");
    ASSERT_TRUE(writeSineWav(source, 44100.0, 2, 100));

    // The folder holds a file, so making room would destroy somebody's data: the call has to fail
    // and keep.txt has to survive.
    const auto busy = root.root().getChildFile("t0_s1_kick__1__src.wav");
    ASSERT_TRUE(busy.getChildFile("keep.txt").create().wasOk());
    EXPECT_FALSE(sampleconversion::makeAlias(source.getFullPathName(), busy));
    EXPECT_TRUE(busy.getChildFile("keep.txt").existsAsFile());

    // The parent folder does not exist, so neither a link nor a copy can be created, and makeAlias
    // must report that by returning false.
    const auto inMissingFolder = root.root().getChildFile("gone/t0_s1_kick__1__src.wav");
    EXPECT_FALSE(sampleconversion::makeAlias(source.getFullPathName(), inMissingFolder));
}
} // namespace quillon::test
