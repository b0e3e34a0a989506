/*
 * Decodes the factory samples embedded in the program and measures them against fixed limits on
 * format, length, level, fades, stereo width, spectrum and pitch. Resources are grouped by the
 * first part of their relative path, and the decoded result is cached on first use, so the tests
 * share one read-only map. The spectral tests mix a sound down to mono, take its power spectrum
 * and compare a band's share or the strongest bin with a table of limits.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include "engine/samples/SampleTablePaths.h"
#include "kits/FactorySampleInstaller.h"
#include "model/EmbeddedResources.h"

#include <cmath>
#include <map>

namespace quillon
{
namespace
{
// The first test looks up each of these and then compares the number of groups, so a new track
// folder needs an entry here.
const char* const trackFolders[] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O_HAT",
                                     "L_TOM", "M_TOM", "H_TOM", "RIDE", "CRASH", "CABASA" };

// A resource that does not open as WAV keeps these zero defaults and an empty buffer. It is still
// stored, so it fails the sample rate check under its own path instead of vanishing.
struct Sound
{
    juce::String path;
    double sampleRate = 0;
    int channels = 0;
    int bits = 0;
    juce::AudioBuffer<float> audio;
};

// Every factory sample built into the program, decoded, by track folder.
std::map<juce::String, std::vector<Sound>> factorySounds()
{
    std::map<juce::String, std::vector<Sound>> sounds;
    juce::WavAudioFormat wav;
    for (int i = 0; i < numEmbeddedResources(); ++i)
    {
        const auto path = FactorySampleInstaller::relativePathOf(embeddedResources()[i].name);
        if (path.isEmpty())
            continue;
        Sound sound;
        sound.path = path;
        const auto bytes = readEmbeddedResource(embeddedResources()[i].name);
        // The last argument makes createReaderFor delete the stream if opening fails; on success
        // the reader owns it.
        std::unique_ptr<juce::AudioFormatReader> reader(
            wav.createReaderFor(new juce::MemoryInputStream(bytes, true), true));
        if (reader != nullptr)
        {
            sound.sampleRate = reader->sampleRate;
            sound.channels = (int) reader->numChannels;
            sound.bits = (int) reader->bitsPerSample;
            sound.audio.setSize((int) reader->numChannels, (int) reader->lengthInSamples);
            reader->read(&sound.audio, 0, (int) reader->lengthInSamples, 0, true, true);
        }
        // "KICK/a.wav" goes under "KICK". A path without a slash is returned whole and so becomes
        // a group of its own, which the count in the first test catches.
        sounds[path.upToFirstOccurrenceOf("/", false, false)].push_back(std::move(sound));
    }
    return sounds;
}

const std::map<juce::String, std::vector<Sound>>& sounds()
{
    static const auto all = factorySounds();
    return all;
}

std::vector<float> mono(const Sound& s)
{
    // The elements start at zero and each channel adds its share, so 0.5 left and 0.3 right give
    // 0.4.
    std::vector<float> m((size_t) s.audio.getNumSamples());
    for (int c = 0; c < s.audio.getNumChannels(); ++c)
        for (int i = 0; i < s.audio.getNumSamples(); ++i)
            m[(size_t) i] += s.audio.getSample(c, i) / (float) s.audio.getNumChannels();
    return m;
}

// Power spectrum of the first `maxSamples` of a signal (zero padded), with its bin width.
std::vector<float> powerSpectrum(const std::vector<float>& signal, size_t maxSamples, double sampleRate, double& binHz)
{
    const auto used = std::min(signal.size(), maxSamples);
    int order = 1;
    // Picks the smallest power of two that holds the samples: 13230 samples need order 14, which
    // is 16384 points.
    while ((size_t) (1 << order) < used)
        ++order;
    juce::dsp::FFT fft(order);
    // The transform works in place and needs room for twice the FFT size, though the input fills
    // at most the first half.
    std::vector<float> data((size_t) fft.getSize() * 2, 0.0f);
    std::copy(signal.begin(), signal.begin() + (std::ptrdiff_t) used, data.begin());
    fft.performFrequencyOnlyForwardTransform(data.data());
    binHz = sampleRate / fft.getSize();
    // A real signal's spectrum mirrors above half the sample rate, so bins 0 to size / 2 hold all
    // of it.
    std::vector<float> power((size_t) fft.getSize() / 2 + 1);
    for (size_t i = 0; i < power.size(); ++i)
        power[i] = data[i] * data[i];
    return power;
}

// Share of the signal's energy below (or above) `edgeHz`.
double energyShare(const Sound& s, double edgeHz, bool below)
{
    double binHz = 0;
    const auto power = powerSpectrum(mono(s), (size_t) s.audio.getNumSamples(), s.sampleRate, binHz);
    double total = 0, inBand = 0;
    // Bin 0 is skipped, so a constant offset does not count as low-frequency energy.
    for (size_t i = 1; i < power.size(); ++i)
    {
        total += power[i];
        if ((i * binHz < edgeHz) == below)
            inBand += power[i];
    }
    // Silence gives 0, which fails each minimum share in the table, instead of a division by zero.
    return total > 0 ? inBand / total : 0;
}

// The strongest frequency between 40 and 400 Hz in the first 300 ms: the pitch of a drum.
double drumPitch(const Sound& s)
{
    double binHz = 0;
    const auto power = powerSpectrum(mono(s), (size_t) (0.3 * s.sampleRate), s.sampleRate, binHz);
    size_t best = 0;
    // Index 0 means that no bin has been chosen yet. With 16384 points at 44.1 kHz a bin is about
    // 2.69 Hz wide, so the search starts at bin 14, near 37.7 Hz.
    for (size_t i = (size_t) (40 / binHz); i * binHz < 400; ++i)
        if (best == 0 || power[i] > power[best])
            best = i;
    return best * binHz;
}
} // namespace

TEST(FactorySamples, EveryTrackHasAtLeastFourOneShots)
{
    for (const auto* track : trackFolders)
    {
        const auto found = sounds().find(track);
        ASSERT_NE(found, sounds().end()) << track;
        EXPECT_GE(found->second.size(), 4u) << track;
        for (const auto& s : found->second)
            EXPECT_TRUE(s.path.endsWith(".wav")) << s.path;
    }
    // Each listed folder was found above, so equal counts mean there is no other group.
    EXPECT_EQ(sounds().size(), std::size(trackFolders)) << "a factory sample outside the track folders";
}

TEST(FactorySamples, NamesReachTheEngineWithoutAStandIn)
{
    // A name the score cannot carry would send every load of that sound through an alias file.
    for (const auto& [track, list] : sounds())
        for (const auto& s : list)
            EXPECT_TRUE(quillon::isSafeScorePath("/factory/" + juce::String(s.path))) << s.path;
}

TEST(FactorySamples, EachIsA44kStereoWavThatIsLoudCleanAndFaded)
{
    // The peak has to lie between about 0.501 (-6 dB) and 0.966 (-0.3 dB).
    const auto ceiling = juce::Decibels::decibelsToGain(-0.3f);
    const auto quiet = juce::Decibels::decibelsToGain(-6.0f);
    for (const auto& [track, list] : sounds())
    {
        for (const auto& s : list)
        {
            SCOPED_TRACE(s.path.toStdString());
            // These are ASSERTs because the code below reads channels 0 and 1 and the last 32
            // samples. The minimum length of 2205 samples keeps that tail window inside the
            // buffer.
            ASSERT_EQ(s.sampleRate, 44100.0);
            ASSERT_EQ(s.channels, 2);
            EXPECT_TRUE(s.bits == 16 || s.bits == 24) << s.bits;
            const auto n = s.audio.getNumSamples();
            ASSERT_GT(n, (int) (0.05 * s.sampleRate));
            EXPECT_LT(n, (int) (5 * s.sampleRate));

            float peak = 0;
            double sum = 0;
            for (int c = 0; c < 2; ++c)
            {
                peak = std::max(peak, s.audio.getMagnitude(c, 0, n));
                for (int i = 0; i < n; ++i)
                    sum += s.audio.getSample(c, i);
                // Starts from silence and ends at it: no click at either end.
                EXPECT_LT(std::abs(s.audio.getSample(c, 0)), 0.01f);
                EXPECT_LT(s.audio.getMagnitude(c, n - 32, 32), 0.002f);
            }
            EXPECT_LT(peak, ceiling);
            EXPECT_GT(peak, quiet);
            EXPECT_LT(std::abs(sum / (2.0 * n)), 0.002) << "DC offset";
        }
    }
}

TEST(FactorySamples, StereoWidthStaysSubtleAndKicksStayCentred)
{
    for (const auto& [track, list] : sounds())
    {
        for (const auto& s : list)
        {
            double mid = 0, side = 0;
            for (int i = 0; i < s.audio.getNumSamples(); ++i)
            {
                // The root of side over mid energy does not depend on level. Equal channels give
                // 0; a steady 1.0 against 0.9 gives 0.1 / 1.9, about 0.05.
                const auto l = s.audio.getSample(0, i), r = s.audio.getSample(1, i);
                mid += (l + r) * (l + r);
                side += (l - r) * (l - r);
            }
            const auto width = std::sqrt(side / mid);
            EXPECT_LT(width, track == "KICK" ? 0.02 : 0.4) << s.path;
        }
    }
}

TEST(FactorySamples, EnergySitsWhereEachKindHasIt)
{
    struct Case
    {
        const char* track;
        double edgeHz;
        bool below;
        double minShare;
    };
    // With below set, the share under the edge must reach the minimum, otherwise the share from
    // the edge upwards. A kick needs half its energy under 150 Hz, a snare nine tenths at or above
    // it.
    const Case cases[] = {
        { "KICK", 150, true, 0.5 },
        { "HAT", 5000, false, 0.5 },
        { "O_HAT", 5000, false, 0.5 },
        { "CRASH", 5000, false, 0.5 },
        // A ride's stick ping and bell sit lower than the wash of a crash.
        { "RIDE", 2500, false, 0.6 },
        { "CABASA", 4000, false, 0.5 },
        { "SNARE", 150, false, 0.9 },
        { "CLAP", 500, false, 0.8 },
    };
    for (const auto& c : cases)
    {
        const auto found = sounds().find(c.track);
        ASSERT_NE(found, sounds().end()) << c.track;
        for (const auto& s : found->second)
            EXPECT_GE(energyShare(s, c.edgeHz, c.below), c.minShare) << s.path;
    }
}

TEST(FactorySamples, TomsAreTunedLowMidHigh)
{
    struct Case
    {
        const char* track;
        double lowestHz, highestHz;
    };
    // The ranges do not overlap, so passing also puts each low tom under each mid tom, and those
    // under the high ones. The 5 Hz gaps are nearly two bins wide at 16384 points.
    const Case cases[] = {
        { "L_TOM", 60, 105 },
        { "M_TOM", 110, 160 },
        { "H_TOM", 165, 260 },
    };
    for (const auto& c : cases)
    {
        const auto found = sounds().find(c.track);
        ASSERT_NE(found, sounds().end()) << c.track;
        for (const auto& s : found->second)
        {
            const auto pitch = drumPitch(s);
            EXPECT_GE(pitch, c.lowestHz) << s.path;
            EXPECT_LE(pitch, c.highestHz) << s.path;
        }
    }
}
} // namespace quillon
