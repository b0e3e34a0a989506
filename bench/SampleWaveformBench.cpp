// Loading the longest sample the waveform still snaps on: 4,194,304 stereo frames read whole on the
// message thread and summed for zero-crossing snapping, plus the thumbnail's header read.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "ui/instrument/SampleWaveformView.h"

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
    SampleWaveformView view;
    view.setSize(444, 70);
    const auto path = file.temporary.getFile().getFullPathName();
    for (auto _ : run)
    {
        view.loadFile(path);
        benchmark::DoNotOptimize(view.snapSamples.data());
    }
    if (view.snapSamples.size() != 4194304u)
        run.SkipWithError("the file was not read whole");
}

BENCHMARK(BM_LoadLongestSnappedFile)->Unit(benchmark::kMillisecond);
} // namespace
