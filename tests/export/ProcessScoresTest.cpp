/*
 * Checks the text scores that the processscore functions write, by comparing whole lines or
 * reading single columns. Scores that take a tempo get 120, so a beat lasts 0.5 seconds; starts
 * and lengths are in beats, source positions in seconds. linesOf splits a score into events and
 * field reads one number of an event. The normalisation test first writes small sound files, then
 * passes the gain found in them on to gainScore.
 */
#include <gtest/gtest.h>

#include "export/ProcessScores.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// trimEnd drops the final newline, which would otherwise count as one more, empty line. An empty
// score gives no lines, as the stutter of 0 beats expects.
juce::StringArray linesOf(const juce::String& score) { return juce::StringArray::fromLines(score.trimEnd()); }

// Columns count from 0 and include the leading "i" and "1", so 2 is the start and 3 the length. A
// column past the end reads as 0.
double field(const juce::String& line, int index)
{
    return juce::StringArray::fromTokens(line, " ", "")[index].getDoubleValue();
}
} // namespace

using namespace processscore;

TEST(ProcessScores, RearrangeSlicesFollowTheAmount)
{
    std::mt19937 random(7);
    struct Case
    {
        float amount;
        int events;
        double slice;
    };
    // 2.6 gives slices of a quarter beat, so 32 / 0.25 = 128 events. 9 and -3 land on the longest
    // and shortest slices here, 1 beat and 1/32 beat.
    for (const auto& c : { Case { 2.6f, 128, 0.25 }, Case { 9.0f, 32, 1.0 }, Case { -3.0f, 1024, 1.0 / 32 } })
    {
        const auto lines = linesOf(rearrangeScore(32, c.amount, 120.0, random));
        ASSERT_EQ(lines.size(), c.events) << c.amount;
        EXPECT_NEAR(field(lines[1], 2), c.slice, 1.0e-6);
        EXPECT_NEAR(field(lines[1], 3), c.slice, 1.0e-6);
        // Every source slice is used exactly once.
        std::set<long> sources;
        // Column 4 is the source position in seconds. A slice of 0.25 beats lasts 0.125 seconds,
        // so 0.375 rounds to slice 3. A slice used twice would leave the set smaller than the
        // event count.
        for (const auto& line : lines)
            sources.insert(std::lround(field(line, 4) / (c.slice * 0.5)));
        EXPECT_EQ((int) sources.size(), c.events);
    }
}

TEST(ProcessScores, StutterRepeatsAndLevelsFollowTheAmount)
{
    const auto three = linesOf(stutterScore(2, 1.9f, 120.0));
    ASSERT_EQ(three.size(), 6);
    EXPECT_EQ(three[1], "i 1 0.333333 0.333333 1.0000 1.0 0.000000 0");
    EXPECT_EQ(three[3], "i 1 1.000000 0.333333 1.0000 1.0 0.500000 0");

    const auto eight = linesOf(stutterScore(1, 4.0f, 120.0));
    ASSERT_EQ(eight.size(), 8);
    EXPECT_EQ(eight[0], "i 1 0.000000 0.125000 1.0000 1.0 0.000000 0");
    EXPECT_EQ(eight[7], "i 1 0.875000 0.125000 0.7000 1.0 0.000000 0");
    EXPECT_EQ(linesOf(stutterScore(0, 4.0f, 120.0)).size(), 0);
    EXPECT_EQ(linesOf(stutterScore(1, -5.0f, 120.0)).size(), 2);
}

TEST(ProcessScores, AmountFormsWriteTheirFields)
{
    EXPECT_EQ(plainScore(32), "i 1 0 32\n");
    EXPECT_EQ(amountScore(32, 0.5f), "i 1 0 32 0.5000\n");
    EXPECT_EQ(cappedAmountScore(32, 1.5f), "i 1 0 32 0.9990\n");
    EXPECT_EQ(amountAndTempoScore(16, 0.25f, 120.0), "i 1 0 16 0.2500 120.0000\n");
    EXPECT_EQ(gainScore(32, 15.849), "i 1 0 32 15.849000\n");
}

TEST(ProcessScores, NormalisationGainIsCappedAndOneForSilenceOrNoFile)
{
    TemporaryUserFolder root;
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);

    juce::AudioBuffer<float> quiet(2, 4410);
    quiet.clear();
    // The only peak is in the second channel, so both must be scanned. Reaching 0 dB would take a
    // gain of 100, and the cap of 15.849, about 24 dB, holds it back.
    quiet.setSample(1, 100, 0.01f);
    const auto quietFile = root.root().getChildFile("quiet.wav");
    ASSERT_TRUE(writeAudioFile(quietFile, quiet, 44100.0, 24));
    EXPECT_EQ(gainScore(32, normalisationGain(0.0f, formats, quietFile)), "i 1 0 32 15.849000\n");

    juce::AudioBuffer<float> half(1, 100);
    half.clear();
    // The peak counts by magnitude: 0.5012 / 0.5 gives a gain of about 1.0024.
    half.setSample(0, 3, -0.5f);
    const auto halfFile = root.root().getChildFile("half.wav");
    ASSERT_TRUE(writeAudioFile(halfFile, half, 44100.0, 24));
    EXPECT_NEAR(normalisationGain(-6.0f, formats, halfFile), std::pow(10.0, -6.0 / 20.0) / 0.5, 1.0e-4);

    juce::AudioBuffer<float> silent(2, 100);
    silent.clear();
    const auto silentFile = root.root().getChildFile("silent.wav");
    // A failed write must stop the test here, because a file that is not there also gives a gain
    // of 1.
    ASSERT_TRUE(writeAudioFile(silentFile, silent, 44100.0, 16));
    EXPECT_EQ(gainScore(32, normalisationGain(0.0f, formats, silentFile)), "i 1 0 32 1.000000\n");
    EXPECT_EQ(gainScore(32, normalisationGain(0.0f, formats, root.root().getChildFile("none.wav"))),
              "i 1 0 32 1.000000\n");
}

TEST(ProcessScores, BounceKeepsTheFirstHalfThenRepeatsShrinkingToItsEnd)
{
    const auto lines = linesOf(bounceScore(32, 120.0));
    ASSERT_EQ(lines.size(), 65);
    EXPECT_EQ(lines[0], "i 1 0.000000 16.000000 1.000000 1.000000 0.000000 0");
    double sum = 0.0, previous = 1.0e9;
    for (int i = 1; i < 65; ++i)
    {
        EXPECT_NEAR(field(lines[i], 2), 16.0 + sum, 1.0e-5);
        // A repeat sounds for 0.9 of its interval, so dividing gives the distance to the next
        // start. The 64 intervals add up to the 16 beats of the second half.
        const double interval = field(lines[i], 3) / 0.9;
        EXPECT_LE(interval, previous + 1.0e-6);
        previous = interval;
        sum += interval;
        EXPECT_EQ(lines[i].substring(lines[i].length() - 11), " 8.000000 0");
    }
    EXPECT_NEAR(sum, 16.0, 1.0e-4);

    const auto reversed = linesOf(reverseBounceScore(32, 120.0));
    ASSERT_EQ(reversed.size(), 65);
    EXPECT_LT(field(reversed[0], 3), field(reversed[63], 3));
    EXPECT_EQ(reversed[64], "i 1 16.000000 16.000000 1.000000 1.000000 8.000000 0");
}

TEST(ProcessScores, BuildUpAndComboFillThirtyTwoBeats)
{
    const auto buildUp = linesOf(buildUpScore(120.0));
    ASSERT_EQ(buildUp.size(), 1 + 16 + 16 + 16 + 32);
    EXPECT_EQ(buildUp[0], "i 1 0.000000 16.000000 0.850000 1.000000 0.000000 0");
    // The last 32 events are 0.0625 beats long and fill beats 30 to 32. The fifth column starts
    // over at 0.3 on beat 31 and is back at 0.9 on the last event.
    EXPECT_EQ(buildUp[49], "i 1 30.000000 0.062500 0.900000 1.000000 0.000000 0");
    EXPECT_EQ(buildUp[65], "i 1 31.000000 0.062500 0.300000 1.000000 0.000000 0");
    EXPECT_EQ(buildUp[80], "i 1 31.937500 0.062500 0.900000 1.000000 0.000000 0");

    const auto combo = linesOf(comboScore(120.0));
    ASSERT_EQ(combo.size(), 1 + 8 + 8 + 8 + 8 + 1);
    EXPECT_EQ(combo[1], "i 1 16.000000 0.750000 1.000000 1.000000 8.000000 1");
    EXPECT_EQ(combo[2], "i 1 17.000000 0.750000 1.000000 1.000000 8.000000 0");
    EXPECT_EQ(combo[16], "i 1 27.500000 0.500000 0.600000 1.000000 12.000000 0");
    EXPECT_EQ(combo[32], "i 1 30.875000 0.062500 0.572851 0.636501 15.000000 0");
    EXPECT_EQ(combo[33], "i 1 31.000000 1.000000 0.900000 0.500000 15.500000 1");
    for (const auto& line : combo)
        EXPECT_LE(field(line, 2) + field(line, 3), 32.0 + 1.0e-9) << line;
}

TEST(ProcessScores, TheChoosersStartTheSameSequenceEveryTime)
{
    SliceChooser a, b;
    int chosen = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const bool pick = a.choose(0.3f);
        EXPECT_EQ(pick, b.choose(0.3f));
        chosen += pick ? 1 : 0;
    }
    EXPECT_NEAR(chosen, 300, 60);

    std::mt19937 random(3);
    SliceChooser marks;
    const auto marked = linesOf(markedRearrangeScore(8, 3.0f, 120.0, random, marks));
    int halves = 0;
    // A line with neither ending adds 1000, which breaks the upper bound below.
    for (const auto& line : marked)
        halves += line.endsWith(" 0.500000") ? 1 : (line.endsWith(" 1.000000") ? 0 : 1000);
    EXPECT_GT(halves, 0);
    EXPECT_LT(halves, (int) marked.size() / 2);
}
} // namespace quillon::test
