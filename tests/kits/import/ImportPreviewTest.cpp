/*
 * Checks what is played when a sound is previewed before the import. previewSpan turns a
 * normalised region into a start and a count of frames, and readPreviewClip reads such a region
 * from the file into two channels, reversed if the sound asks for it. A file that can't be read
 * gives no clip.
 */
#include <gtest/gtest.h>

#include "kits/import/ImportPreview.h"
#include "support/PresetFixtures.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
using kitimport::previewSpan;

TEST(ImportPreview, TheSpanIsTheRegionCutAt30Seconds)
{
    struct Case
    {
        const char* name;
        juce::int64 length;
        double rate, startNorm, endNorm;
        juce::int64 start, count;
    };
    // Thirty seconds are 30 * 44100 = 1323000 frames, counted from the region's start. Negative
    // bounds mean that no region is set. A start of 1.0 in 1000 frames would be frame 1000, one
    // past the end, so it is pulled back to 999, and the count is at least 1.
    const Case cases[] = {
        { "a quarter of a 10 s file from 2.5 s", 441000, 44100.0, 0.25, 0.5, 110250, 110250 },
        { "no region given: the whole file", 1000, 8000.0, -1.0, -1.0, 0, 1000 },
        { "a 60 s region is cut at 30 s", 2880000, 48000.0, 0.0, 1.0, 0, 1440000 },
        { "a region longer than 30 s from its start", 4410000, 44100.0, 0.5, 1.0, 2205000, 1323000 },
        { "an end before the start still reads one frame", 1000, 44100.0, 0.6, 0.2, 600, 1 },
        { "a start at the very end reads the last frame", 1000, 44100.0, 1.0, 1.0, 999, 1 },
        { "a one-frame file", 1, 44100.0, 0.5, 0.75, 0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto span = previewSpan(c.length, c.rate, c.startNorm, c.endNorm);
        EXPECT_EQ(span.start, c.start);
        EXPECT_EQ(span.count, c.count);
    }
}

TEST(ImportPreview, AClipHoldsTheRegionOnBothChannelsReversedWhenTheSoundIs)
{
    TemporaryUserFolder folder;
    const auto wav = folder.root().getChildFile("ramp.wav");
    juce::AudioBuffer<float> ramp(1, 100);
    // Each frame holds its own number divided by 128, so a sample value tells which frame it was
    // read from.
    for (int i = 0; i < 100; ++i)
        ramp.setSample(0, i, static_cast<float>(i) / 128.0f);
    ASSERT_TRUE(writeAudioFile(wav, ramp, 22050.0));

    kitimport::Sound sound;
    sound.foundPath = wav.getFullPathName();
    // Of 100 frames this is 10 to 19, so the reversed clip starts with frame 19.
    sound.startNorm = 0.1;
    sound.endNorm = 0.2;
    for (const bool reverse : { false, true })
    {
        SCOPED_TRACE(reverse ? "reversed" : "forwards");
        sound.reverse = reverse;
        const auto clip = kitimport::readPreviewClip(sound);
        ASSERT_NE(clip, nullptr);
        // The clip keeps the file's rate and is not resampled.
        EXPECT_EQ(clip->sampleRate, 22050.0);
        ASSERT_EQ(clip->left.size(), 10u);
        EXPECT_EQ(clip->left, clip->right) << "a mono file fills both channels";
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(clip->left[static_cast<std::size_t>(i)], static_cast<float>(reverse ? 19 - i : 10 + i) / 128.0f,
                        1e-6f);
    }

    const auto text = folder.root().getChildFile("notes.wav");
    ASSERT_TRUE(writeBytes(text, "not a sound at all"));
    // Three ways to fail: a file that holds no audio, a missing file and a folder.
    for (const auto& path : { text.getFullPathName(), folder.root().getChildFile("gone.wav").getFullPathName(),
                              folder.root().getFullPathName() })
    {
        sound.foundPath = path;
        EXPECT_EQ(kitimport::readPreviewClip(sound), nullptr) << path;
    }
}
} // namespace quillon::test
