#include <gtest/gtest.h>

#include <cmath>

#include "support/DrumSounds.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::sample
{
// MPEG-1 (32 to 48 kHz) holds 1152 frames in each MPEG frame, MPEG-2 (16 to 24 kHz) 576: both read
// whole, with the length that was encoded, give or take one MPEG frame of padding.
TEST(Mp3FileFormat, ReadsMpeg1AndMpeg2FilesWholeAtTheLengthThatWasEncoded)
{
    test::TemporaryUserFolder user;
    juce::AudioFormatManager formats;
    registerSoundFormats(formats);

    struct Case
    {
        double rate;
        int channels;
        double seconds;
    };
    const Case cases[] = { { 44100.0, 2, 0.5 }, { 48000.0, 1, 0.2 }, { 22050.0, 1, 0.15 }, { 16000.0, 2, 0.3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.rate) + " Hz, " + juce::String(c.channels) + " channels");
        auto sound = test::drumsounds::sine(c.rate, 220.0, c.seconds, 4.0);
        sound.setSize(c.channels, sound.getNumSamples(), true);
        if (c.channels == 2)
            sound.copyFrom(1, 0, sound, 0, 0, sound.getNumSamples());
        const auto file = user.root().getChildFile("hit.mp3");
        ASSERT_TRUE(test::writeAudioFile(file, sound, c.rate));

        std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->getFormatName(), "MP3 file");
        EXPECT_EQ(reader->sampleRate, c.rate);
        EXPECT_EQ((int) reader->numChannels, c.channels);
        EXPECT_NEAR((double) reader->lengthInSamples, (double) sound.getNumSamples(), 1152.0);

        juce::AudioBuffer<float> read(c.channels, (int) reader->lengthInSamples);
        ASSERT_TRUE(reader->read(&read, 0, read.getNumSamples(), 0, true, true));
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR(read.getMagnitude(ch, 0, read.getNumSamples()), 0.8f, 0.1f) << "channel " << ch;
        // It decays as written: the last quarter is far quieter than the first.
        const int quarter = read.getNumSamples() / 4;
        EXPECT_LT(read.getRMSLevel(0, 3 * quarter, quarter), read.getRMSLevel(0, 0, quarter) * 0.7f);

        // Reads from the middle, backwards and forwards, give what the whole read gave there.
        for (const int from : { quarter, 2 * quarter, quarter / 2 })
        {
            juce::AudioBuffer<float> middle(c.channels, 256);
            ASSERT_TRUE(reader->read(&middle, 0, 256, from, true, true));
            for (int i = 0; i < 256; i += 51)
                EXPECT_NEAR(middle.getSample(0, i), read.getSample(0, from + i), 1.0e-4f) << "frame " << from + i;
        }
    }
}

TEST(Mp3FileFormat, AFileNamedMp3ThatHoldsNoMpegAudioIsNotRead)
{
    test::TemporaryUserFolder user;
    juce::AudioFormatManager formats;
    registerSoundFormats(formats);

    const auto text = user.root().getChildFile("text.mp3");
    ASSERT_TRUE(text.replaceWithText("ID3 but nothing after it"));
    // A WAV under an MP3 name: JUCE's readers go by the name, and this one reads MPEG audio only.
    const auto wav = user.root().getChildFile("wave.mp3");
    const auto written = user.root().getChildFile("wave.wav");
    ASSERT_TRUE(test::writeSineWav(written, 44100.0, 2, 4410));
    ASSERT_TRUE(written.moveFileTo(wav));
    for (const auto& file : { text, wav })
        EXPECT_EQ(std::unique_ptr<juce::AudioFormatReader>(formats.createReaderFor(file)), nullptr)
            << file.getFileName();
}
} // namespace quillon::sample
