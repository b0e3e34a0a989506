// Switching the instrument area through twelve tracks, each with a 12-second stereo sample of its
// own: the message thread's time per switch (the track's knobs, labels and waveform), first over
// files it has not seen and then again over the same files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "BenchEnvironment.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Sizes.h"
#include "ui/instrument/InstrumentContainerView.h"
#include "ui/shell/theme/CustomLookAndFeel.h"

namespace
{
using namespace quillon;
using Clock = std::chrono::steady_clock;

constexpr int kSeconds = 12;
constexpr double kRate = 44100.0;

// Twelve 16-bit stereo WAVs of kSeconds each, one per track, different in content.
struct TrackSamples
{
    bench::BenchFolder folder;
    std::array<juce::File, kNumTracks> files;

    TrackSamples()
    {
        constexpr int chunk = 44100;
        juce::AudioBuffer<float> block(2, chunk);
        for (int t = 0; t < kNumTracks; ++t)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < chunk; ++i)
                    block.setSample(ch, i, 0.5f * std::sin((float) i * (0.01f + 0.003f * (float) t) + (float) ch));
            files[(size_t) t] = folder.root.getChildFile("track " + juce::String(t) + ".wav");
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer(
                wav.createWriterFor(new juce::FileOutputStream(files[(size_t) t]), kRate, 2, 16, {}, 0));
            for (int s = 0; writer != nullptr && s < kSeconds; ++s)
                writer->writeFromAudioSampleBuffer(block, 0, chunk);
        }
    }
};

// An instrument area whose twelve tracks play their own files.
struct Area
{
    explicit Area(const TrackSamples& samples)
    {
        for (int t = 0; t < kNumTracks; ++t)
        {
            processor->trackSamples.customKitPath[(size_t) t] = samples.files[(size_t) t].getFullPathName();
            processor->trackSamples.customKitOption[(size_t) t] = 0;
        }
        area = std::make_unique<InstrumentContainerView>(*processor, *processor->projectState, look, [] {});
        area->setSize(452, 344);
    }

    // Lets the message thread deliver what arrived, until the shown track's waveform is there.
    void settle()
    {
        const auto end = juce::Time::getMillisecondCounter() + 5000;
        while (! area->editView.waveform.isSampleShown() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor>();
    CustomLookAndFeel look;
    std::unique_ptr<InstrumentContainerView> area;
};

// Times one switch on the message thread; the settling after it is not counted.
double timedSwitch(Area& a, int track)
{
    const auto start = Clock::now();
    a.area->selectTrack(track);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    a.settle();
    return ms;
}

// A new area over files it has never shown: the first visit of each track.
void BM_TrackSwitchFirstVisit(benchmark::State& run)
{
    const TrackSamples samples;
    double worst = 0.0;
    for (auto _ : run)
    {
        run.PauseTiming();
        auto a = std::make_unique<Area>(samples);
        run.ResumeTiming();
        double total = 0.0;
        for (int t = 1; t <= kNumTracks; ++t)
        {
            const double ms = timedSwitch(*a, t % kNumTracks);
            total += ms;
            worst = std::max(worst, ms);
        }
        run.SetIterationTime(total / 1000.0 / kNumTracks);
        run.PauseTiming();
        a.reset();
        run.ResumeTiming();
    }
    run.counters["worst_ms"] = worst;
}

// Round after round through the same twelve tracks: what a user switching back and forth meets.
void BM_TrackSwitchRevisit(benchmark::State& run)
{
    const TrackSamples samples;
    Area a(samples);
    for (int t = 0; t < kNumTracks; ++t)
        timedSwitch(a, t);
    double worst = 0.0;
    int next = 0;
    for (auto _ : run)
    {
        const double ms = timedSwitch(a, next);
        next = (next + 1) % kNumTracks;
        worst = std::max(worst, ms);
        run.SetIterationTime(ms / 1000.0);
    }
    run.counters["worst_ms"] = worst;
}
} // namespace

BENCHMARK(BM_TrackSwitchFirstVisit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TrackSwitchRevisit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
