// The beat editor's 33 ms timer tick while a dense pad plays, and a full repaint of its twelve rows
// of sixteen steps. Both must stay far below one frame. Run under xvfb-run: the views need a display.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/beateditor/BeatEditorContainerView.h"

namespace
{
using namespace quillon;

struct PlayingEditor
{
    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor>();
    std::unique_ptr<BeatEditorContainerView> view;

    PlayingEditor()
    {
        auto& state = *processor->projectState;
        auto& slot = state.getBeatSlot(0);
        for (int t = 0; t < kNumTracks; ++t)
            for (int s = 0; s < kNumSteps; ++s)
                slot.tracks[(size_t) t].push_back({ s, 0, 100, s % 4 == 0, 2 });
        state.writeBeatsToState();
        view = std::make_unique<BeatEditorContainerView>(*processor, state, nullptr);
        view->setSize(538, 344);
        processor->isPlaying.store(true);
    }
};

// Every tick the playing step moves on, crossing into the next bar every sixteenth tick, so the
// marks move and the follow rule reconfigures the rows as it does while playing.
void timerTickWhilePlaying(benchmark::State& run, BeatEditorTab tab)
{
    PlayingEditor editor;
    editor.view->selectTab(tab);
    int step = 0;
    for (auto _ : run)
    {
        editor.processor->player.playhead.store(1 | ((step + 1) << 8));
        editor.processor->player.loopProgress.store((float) step / 128.0f);
        editor.view->timerCallback();
        step = (step + 1) % 128;
    }
}

void BM_TimerTickStep(benchmark::State& run) { timerTickWhilePlaying(run, BeatEditorTab::step); }
void BM_TimerTickLock(benchmark::State& run) { timerTickWhilePlaying(run, BeatEditorTab::lock); }

void BM_FullRepaint(benchmark::State& run)
{
    PlayingEditor editor;
    juce::Image image(juce::Image::ARGB, 538, 344, true);
    for (auto _ : run)
    {
        juce::Graphics g(image);
        editor.view->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(100, 100));
    }
}

BENCHMARK(BM_TimerTickStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerTickLock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);
} // namespace
