// The sample browser listing a folder of 10,000 short WAV files: the time until the first batch
// shows, until the whole list is in, and the longest turn of the message loop meanwhile (an upper
// bound of the longest handler the list's filling runs there). Reported as counters in ms.
#include <benchmark/benchmark.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/TemporaryUserFolder.h"
#include "ui/browsers/SampleFileBrowserView.h"

namespace
{
constexpr int kFiles = 10000;

juce::MemoryBlock shortWav()
{
    juce::AudioBuffer<float> audio(1, 441);
    audio.clear();
    juce::MemoryBlock block;
    {
        auto* stream = new juce::MemoryOutputStream(block, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream, 44100.0, 1, 16, {}, 0));
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    }
    return block;
}

void listTenThousandFiles(benchmark::State& state)
{
    quillon::test::TemporaryUserFolder userFolder;
    const auto folder = userFolder.root().getChildFile("Many");
    folder.createDirectory();
    const auto wav = shortWav();
    for (int i = 0; i < kFiles; ++i)
        folder.getChildFile("Hit " + juce::String(i) + ".wav").replaceWithData(wav.getData(), wav.getSize());

    QuillonAudioProcessor processor;
    auto* messages = juce::MessageManager::getInstance();
    double firstBatch = 0.0, fullList = 0.0, longestTurn = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        quillon::SampleFileBrowserView view(processor, 0, {}, {}, {}, {}, folder);
        view.setSize(900, 500);
        double first = -1.0, longest = 0.0;
        while (view.statusText == "Reading the folder..."
               && juce::Time::getMillisecondCounterHiRes() - start < 120000.0)
        {
            const auto turn = juce::Time::getMillisecondCounterHiRes();
            messages->runDispatchLoopUntil(1);
            longest = std::max(longest, juce::Time::getMillisecondCounterHiRes() - turn);
            if (first < 0.0 && ! view.entries.empty())
                first = juce::Time::getMillisecondCounterHiRes() - start;
        }
        fullList = juce::Time::getMillisecondCounterHiRes() - start;
        firstBatch = first;
        longestTurn = longest;
        if ((int) view.entries.size() != kFiles)
            state.SkipWithError("the list is not complete");
    }
    state.counters["first_batch_ms"] = firstBatch;
    state.counters["full_list_ms"] = fullList;
    state.counters["longest_turn_ms"] = longestTurn;
    folder.deleteRecursively();
}
BENCHMARK(listTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
