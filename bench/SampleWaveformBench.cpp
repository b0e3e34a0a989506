// Reading the longest sample the waveform still snaps on into its summary: 4,194,304 stereo frames
// read whole (on the waveform's reader thread), their peaks and the sides of zero of their sum.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "ui/instrument/RegionGestures.h"
#include "ui/instrument/SampleSummary.h"

namespace
{
using namespace quillon;

// The file lives in the system's temporary folder for the run and goes with it.
struct LongStereoFile
{
    juce::TemporaryFile temporary { ".wav" };

    LongStereoFile()
    {
        constexpr int frames = 4194304, chunk = 65536;
        juce::AudioBuffer<float> block(2, chunk);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < chunk; ++i)
                block.setSample(ch, i, 0.5f * std::sin((float) i * 0.0628f + (float) ch));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(temporary.getFile()), 44100.0, 2, 16, {}, 0));
        for (int written = 0; writer != nullptr && written < frames; written += chunk)
            writer->writeFromAudioSampleBuffer(block, 0, chunk);
    }
};

void BM_LoadLongestSnappedFile(benchmark::State& run)
{
    LongStereoFile file;
    std::shared_ptr<const SampleSummary> summary;
    for (auto _ : run)
    {
        summary = readSampleSummary(file.temporary.getFile(), nullptr);
        benchmark::DoNotOptimize(summary.get());
    }
    if (summary == nullptr || summary->zeroSides.count() != regiongestures::kMaxSnapFrames)
        run.SkipWithError("the file was not read whole");
}

BENCHMARK(BM_LoadLongestSnappedFile)->Unit(benchmark::kMillisecond);
} // namespace
