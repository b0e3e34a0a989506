/*
 * Makes sounds by calculation, writes them to audio files and checks what DrumSoundAnalysis finds
 * when it reads them back: whether the sound can be used, its category and its tone. A usable
 * sound may still have no category, which shows as a negative number. Only the last two checks
 * skip the file and pass an empty block of samples directly.
 */
#include <gtest/gtest.h>

#include "kits/DrumSoundAnalysis.h"
#include "support/DrumSounds.h"
#include "support/SoundFormats.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// The rate must be the one the audio was made with, or pitch and length in the file would be
// wrong. The checks here are EXPECT because ASSERT can't be used in a function that returns a
// value, so a missing reader gives a default result instead of a null access.
DrumSoundAnalysis analyseThroughFile(const juce::File& file, const juce::AudioBuffer<float>& audio,
                                     double rate = 44100.0)
{
    EXPECT_TRUE(writeAudioFile(file, audio, rate));
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    EXPECT_NE(reader, nullptr);
    return reader != nullptr ? DrumSoundAnalysis::ofReader(*reader) : DrumSoundAnalysis {};
}
} // namespace

TEST(DrumSoundAnalysis, TellsHitsApartByDecayCrossingsAndBands)
{
    TemporaryUserFolder root;
    namespace ds = drumsounds;
    const double rate = 44100.0;
    // A sine crosses zero twice in each cycle, so the kick at 55 Hz has about 110 crossings per
    // second and the tom at 300 Hz about 600. Rim and snare share one pitch, and the hats and the
    // crash are all noise, so within these groups only the length tells them apart.
    const struct
    {
        const char* name;
        juce::AudioBuffer<float> audio;
        int category;
    } cases[] = {
        { "rim", ds::sine(rate, 2000.0, 0.05), 1 }, // 4000 crossings per second, 50 ms
        { "snare", ds::sine(rate, 2000.0, 0.3), 2 }, // the same, longer
        { "kick", ds::sine(rate, 55.0, 0.6, 6.0), 0 }, // a low thump
        { "tom", ds::sine(rate, 300.0, 0.5, 6.0), 12 }, // low crossings, not low enough for a kick
        { "hat", ds::noise(rate, 0.08), 4 }, // short bright noise
        { "open hat", ds::noise(rate, 0.3), 5 }, // longer
        { "crash", ds::noise(rate, 1.5), 10 }, // longer still
        { "cabasa", ds::sine(rate, 1000.0, 0.2), 11 }, // 2000 crossings per second
    };

    for (const auto& c : cases)
    {
        const auto result = analyseThroughFile(root.root().getChildFile(juce::String(c.name) + ".wav"), c.audio);
        EXPECT_TRUE(result.usable) << c.name;
        EXPECT_EQ(result.category, c.category)
            << c.name << ": decay " << result.decaySeconds << " s, " << result.crossingsPerSecond
            << " crossings/s, low " << result.lowShare << ", high " << result.highShare;
    }

    // Darker sounds have a lower tone.
    const auto low = analyseThroughFile(root.root().getChildFile("low.wav"), ds::sine(rate, 90.0, 0.4, 5.0));
    const auto high = analyseThroughFile(root.root().getChildFile("high.wav"), ds::sine(rate, 400.0, 0.4, 5.0));
    EXPECT_LT(low.tone, high.tone);
}

TEST(DrumSoundAnalysis, SkipsLongFilesAndSaysNothingAboutSilence)
{
    TemporaryUserFolder root;
    namespace ds = drumsounds;

    const auto tooLong = analyseThroughFile(root.root().getChildFile("long.wav"), ds::sine(44100.0, 2000.0, 10.0));
    EXPECT_FALSE(tooLong.usable);
    const auto nineSeconds = analyseThroughFile(root.root().getChildFile("nine.wav"), ds::sine(44100.0, 80.0, 9.0));
    EXPECT_FALSE(nineSeconds.usable);
    // Exactly at the limit still counts.
    const auto eight =
        analyseThroughFile(root.root().getChildFile("eight.wav"), ds::sine(8000.0, 60.0, 8.0, 8.0), 8000.0);
    // The file has to carry the 8000 Hz rate. Its 64,000 samples would last only about 1.45
    // seconds at the default of 44,100 Hz, far from the limit.
    EXPECT_TRUE(eight.usable);

    const auto silent = analyseThroughFile(root.root().getChildFile("zero.wav"), ds::silence(44100.0, 0.5));
    EXPECT_TRUE(silent.usable);
    EXPECT_LT(silent.category, 0);
    // NaN is not equal to 0.0, so this also fails if the tone comes from a division by the zero
    // energy of silence.
    EXPECT_EQ(silent.tone, 0.0);

    EXPECT_FALSE(DrumSoundAnalysis::ofSamples(nullptr, 0, 0.0, 0).usable) << "no sample rate";
    EXPECT_LT(DrumSoundAnalysis::ofSamples(nullptr, 0, 44100.0, 0).category, 0) << "no samples";
}
} // namespace quillon::test
