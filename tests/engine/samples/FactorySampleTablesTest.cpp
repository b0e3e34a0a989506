#include <gtest/gtest.h>

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/samples/FactorySampleTables.h"
#include "engine/samples/FactorySamples.h"
#include "kits/FactorySampleBytes.h"
#include "kits/FactorySampleInstaller.h"
#include "model/Paths.h"
#include "model/Sizes.h"
#include "support/FileAccessCounter.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
std::shared_ptr<const juce::MemoryBlock> wavBytes(double rate, int channels, int bits, int frames = 64)
{
    auto block = std::make_shared<juce::MemoryBlock>();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::MemoryOutputStream(*block, false), rate, (unsigned) channels, bits, {}, 0));
    if (writer == nullptr)
        return nullptr;
    juce::AudioBuffer<float> audio(channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int f = 0; f < frames; ++f)
            audio.setSample(c, f, 0.25f * (float) (c + 1));
    writer->writeFromAudioSampleBuffer(audio, 0, frames);
    writer.reset();
    return block;
}

bool inside(const void* p, const juce::MemoryBlock& block)
{
    const auto* start = static_cast<const char*>(block.getData());
    return p >= start && p < start + block.getSize();
}
} // namespace

// Every factory sample plays from its bytes in memory, not copied, and each value is the double
// the file reader makes of the same file: the sound is the one the files gave.
TEST(FactorySampleTables, EveryShippedSampleIsViewedInPlaceWithTheValuesAFileReaderGives)
{
    ASSERT_GE(FactorySampleBytes::relativePaths().size(), 48);
    for (const auto& path : FactorySampleBytes::relativePaths())
    {
        SCOPED_TRACE(path);
        const auto bytes = FactorySampleBytes::of(path);
        ASSERT_NE(bytes, nullptr);
        const auto table = factorytables::viewWav(bytes);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->format, SampleFormat::int16);
        EXPECT_TRUE(inside(table->data, *bytes));

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader(
            wav.createReaderFor(new juce::MemoryInputStream(*bytes, false), true));
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(table->frames, (int) reader->lengthInSamples);
        ASSERT_EQ(table->channels, 2);
        juce::AudioBuffer<float> audio(2, table->frames);
        ASSERT_TRUE(reader->read(&audio, 0, table->frames, 0, true, true));
        int differing = 0;
        for (int f = 0; f < table->frames; ++f)
            for (int c = 0; c < 2; ++c)
                differing += table->valueAt((size_t) f * 2 + (size_t) c) != (double) audio.getSample(c, f);
        EXPECT_EQ(differing, 0);
    }
}

// Anything but what a file read as it is would give (16-bit PCM stereo at the engine's rate) is
// left to the file path, which converts it.
TEST(FactorySampleTables, OnlySixteenBitStereoAtTheEngineRateIsViewed)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<const juce::MemoryBlock> bytes;
        bool viewed;
    };
    auto cut = std::make_shared<juce::MemoryBlock>(*wavBytes(44100.0, 2, 16));
    cut->setSize(40);
    auto notRiff = std::make_shared<juce::MemoryBlock>(*wavBytes(44100.0, 2, 16));
    static_cast<char*>(notRiff->getData())[0] = 'X';
    const Case cases[] = {
        { "16-bit stereo 44.1 kHz", wavBytes(44100.0, 2, 16), true },
        { "mono", wavBytes(44100.0, 1, 16), false },
        { "24-bit", wavBytes(44100.0, 2, 24), false },
        { "32-bit float", wavBytes(44100.0, 2, 32), false },
        { "48 kHz", wavBytes(48000.0, 2, 16), false },
        { "no audio", wavBytes(44100.0, 2, 16, 0), false },
        { "cut inside its header", cut, false },
        { "not RIFF", notRiff, false },
        { "nothing", nullptr, false },
    };
    for (const auto& c : cases)
    {
        const auto table = factorytables::viewWav(c.bytes);
        EXPECT_EQ(table != nullptr, c.viewed) << c.what;
        if (table != nullptr)
        {
            EXPECT_EQ(table->frames, 64) << c.what;
            EXPECT_EQ(table->valueAt(0), 0.25) << c.what;
            EXPECT_EQ(table->valueAt(1), 0.5) << c.what;
        }
    }
}

// A factory sample is found by its place in the factory folder, on disk or not, with no look at
// the disk; any other file is not.
TEST(FactorySampleTables, AFactorySampleIsFoundByItsPlaceWithoutTheDisk)
{
    TemporaryUserFolder root;
    const auto folder = paths::factorySamplesFolder();
    const auto shipped = folder.getChildFile(FactorySampleBytes::relativePaths()[0]);
    ASSERT_FALSE(shipped.exists());
    {
        ScopedFileOpenCount counted;
        EXPECT_NE(factorytables::find(folder, shipped), nullptr);
        EXPECT_EQ(counted.fileSystemCalls(), 0);
    }
    const juce::File others[] = {
        shipped.getSiblingFile("Mine.wav"),
        root.root().getChildFile(FactorySampleBytes::relativePaths()[0]),
        folder.getChildFile(shipped.getFileName()),
        shipped,
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(factorytables::find(folder, others[i]), nullptr) << others[i].getFullPathName();
    EXPECT_EQ(factorytables::find({}, others[3]), nullptr) << "no factory folder";
}

// Stored kit options pick the n-th factory sample: the list known from the program is the one
// the folder lists once the files are written.
TEST(FactorySampleTables, TheShippedListIsTheWrittenFoldersListing)
{
    TemporaryUserFolder root;
    const auto folder = paths::factorySamplesFolder();
    ASSERT_EQ(FactorySampleInstaller::install(folder).failed, 0);
    int total = 0;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto shipped = shippedFactorySamples(folder, t);
        EXPECT_EQ(shipped, listFactorySamples(folder.getChildFile(factoryTrackFolderName(t)))) << t;
        EXPECT_FALSE(shipped.isEmpty()) << t;
        total += shipped.size();
    }
    EXPECT_EQ(total, FactorySampleBytes::relativePaths().size());
    EXPECT_TRUE(shippedFactorySamples(folder, kNumTracks).isEmpty());
}
} // namespace quillon::test
