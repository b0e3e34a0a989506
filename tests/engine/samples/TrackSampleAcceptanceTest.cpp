/*
 * Writes real files to a temporary folder and asks whether a track may use them, going by name,
 * content, sample rate, channel count and length. The first test walks the limits of the format
 * rules and then reads one file's details back; the second offers things that carry a .wav name
 * but are no ordinary sound file, plus a link to a good one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/samples/TrackSampleAcceptance.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::sample
{
TEST(TrackSampleAcceptance, RealFilesPassOnlyInTheFormatsATrackPlays)
{
    test::TemporaryUserFolder temp;
    const auto folder = temp.root();

    struct Case
    {
        const char* name;
        double rate;
        int channels;
        double seconds;
        bool accepted;
    };
    // The rows sit on both sides of each limit: exactly 30 seconds passes and 31 does not, two
    // channels pass and three do not, and a valid file without frames is refused. Upper-case
    // extensions count as their lower-case forms.
    const Case cases[] = {
        { "stereo 48k 12s.wav", 48000.0, 2, 12.0, true }, { "mono 44k exactly 30s.wav", 44100.0, 1, 30.0, true },
        { "KICK 96k.WAV", 96000.0, 2, 0.5, true },        { "hat 88k.aiff", 88200.0, 1, 0.5, true },
        { "snare.aif", 44100.0, 2, 0.5, true },           { "22k.wav", 22050.0, 1, 1.0, false },
        { "three channels.wav", 44100.0, 3, 1.0, false }, { "31s.wav", 44100.0, 1, 31.0, false },
        { "empty.wav", 44100.0, 1, 0.0, false },          { "right format, wrong name.flac", 44100.0, 1, 0.5, false },
    };
    for (const auto& c : cases)
    {
        // The .flac case is WAV content under a name a track does not play: written as WAV, then
        // renamed, since the writer picks its format from the name.
        const auto file = folder.getChildFile(c.name);
        const auto written = file.hasFileExtension(".flac") ? file.withFileExtension(".wav") : file;
        // Seconds become whole frames, so 0.5 s at 88200 Hz is 44100 frames and 0 s writes a
        // header with no audio.
        ASSERT_TRUE(test::writeSineWav(written, c.rate, c.channels, (int) std::lround(c.seconds * c.rate), 440.0, 8))
            << c.name;
        ASSERT_TRUE(written == file || written.moveFileTo(file)) << c.name;
        EXPECT_EQ(isAcceptedTrackSample(file), c.accepted) << c.name;
    }

    // This file is left over from the loop above; 12 s at 48000 Hz is 576000 frames.
    const auto info = readTrackSampleInfo(folder.getChildFile("stereo 48k 12s.wav"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->sampleRate, 48000.0);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->frames, 576000);
}

TEST(TrackSampleAcceptance, ThingsThatAreNotSoundFilesAreRefusedWithoutBlocking)
{
    test::TemporaryUserFolder temp;
    const auto folder = temp.root();

    const auto text = folder.getChildFile("notes.wav");
    ASSERT_TRUE(text.replaceWithText("this is not audio"));
    EXPECT_FALSE(isAcceptedTrackSample(text));

    const auto fifo = folder.getChildFile("pipe.wav");
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does, so a check that opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE(isRegularFile(fifo));
    EXPECT_FALSE(isAcceptedTrackSample(fifo)) << "opening it would wait for a writer";

    const auto folderNamedLikeAFile = folder.getChildFile("folder.wav");
    ASSERT_TRUE(folderNamedLikeAFile.createDirectory());
    EXPECT_FALSE(isAcceptedTrackSample(folderNamedLikeAFile));

    EXPECT_FALSE(isAcceptedTrackSample(folder.getChildFile("missing.wav")));

    const auto good = folder.getChildFile("good.wav");
    ASSERT_TRUE(test::writeSineWav(good, 44100.0, 1, 4410));
    // The link is judged by the file it points to, unlike the pipe and the folder, which are
    // refused for what they are.
    const auto link = folder.getChildFile("link to good.wav");
    ASSERT_TRUE(good.createSymbolicLink(link, true));
    EXPECT_TRUE(isAcceptedTrackSample(link)) << "a link to a sample is the sample";
}
} // namespace quillon::sample
