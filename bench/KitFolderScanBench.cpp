// Scanning a sound folder of 6,000 short files in 20 packs: half are decided by their names
// (never opened), half are named "Hit" and analysed from their audio. Reported in files per
// second. The tree is written once into a temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <cmath>

#include <juce_audio_formats/juce_audio_formats.h>

#include "kits/KitFolderService.h"
#include "kits/SoundFolderScan.h"
#include "support/SoundFormats.h"

namespace
{
constexpr int kFiles = 6000;
constexpr double kRate = 44100.0;

// 80 ms of a decaying sine, 16-bit mono: a short hit the analysis has to read.
juce::MemoryBlock shortHitWav(double frequency)
{
    juce::AudioBuffer<float> audio(1, (int) (0.08 * kRate));
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample(0, i,
                        0.7f * (float) (std::exp(-30.0 * i / kRate) * std::sin(2.0 * M_PI * frequency * i / kRate)));

    juce::MemoryBlock block;
    {
        auto* stream = new juce::MemoryOutputStream(block, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream, kRate, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    }
    return block;
}

struct SoundTree
{
    juce::TemporaryFile folder;

    SoundTree()
    {
        const auto root = folder.getFile();
        const char* const named[] = { "Kick", "Snare", "Clap", "Hat", "Ride", "Crash" };
        const auto hit = shortHitWav(180.0);
        for (int i = 0; i < kFiles; ++i)
        {
            const auto pack = root.getChildFile("Pack " + juce::String(i % 20));
            pack.createDirectory();
            const auto name =
                i % 2 == 0 ? juce::String(named[(i / 2) % 6]) + " " + juce::String(i) : "Hit " + juce::String(i);
            pack.getChildFile(name + ".wav").replaceWithData(hit.getData(), hit.getSize());
        }
    }

    ~SoundTree() { folder.getFile().deleteRecursively(); }
};

void scanSixThousandFiles(benchmark::State& state)
{
    static const SoundTree tree;
    juce::AudioFormatManager formats;
    quillon::sample::registerSoundFormats(formats);

    int found = 0;
    for (auto _ : state)
    {
        const auto pool = quillon::scanSoundFolder(
            tree.folder.getFile(), formats, [] { return false; }, quillon::KitFolderService::kMaxExaminedFiles);
        found = pool.has_value() ? pool->numEntries() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["sounds"] = found;
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(scanSixThousandFiles)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
