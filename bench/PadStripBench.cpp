// The pad strip's 33 ms poll while a queued pad counts down: every tick moves the countdown or the
// blink, so the queued pad repaints, and a full paint of the sixteen pads. Run under xvfb-run: the
// views need a display.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportService.h"
#include "ui/beateditor/BeatThumbnailContainerView.h"

namespace
{
using namespace quillon;

struct Strip
{
    std::unique_ptr<QuillonAudioProcessor> processor = std::make_unique<QuillonAudioProcessor>();
    std::unique_ptr<AudioExportService> exports =
        std::make_unique<AudioExportService>(*processor, *processor->projectState);
    std::unique_ptr<BeatThumbnailContainerView> view;

    Strip()
    {
        auto& state = *processor->projectState;
        for (int pad = 0; pad < kNumPads; ++pad)
            state.getBeatSlot(pad).tracks[0].push_back({ pad, 0, 100, false, 2 });
        state.writeBeatsToState();
        view = std::make_unique<BeatThumbnailContainerView>(*processor, state, nullptr, *exports);
        view->setSize(452, 344);
    }
};

// Each tick the position moves by a sixteenth and the queued pad changes every bar.
void BM_PollTick(benchmark::State& run)
{
    Strip strip;
    double position = 0.0;
    for (auto _ : run)
    {
        strip.processor->player.pendingSwitch.store(((int) (position / 4.0)) % kNumPads);
        strip.processor->player.beatPosition.store(position);
        strip.view->_pollQueuedPad();
        position += 0.25;
    }
}

// A poll tick followed by a paint of the whole strip, as the repaint it triggers does.
void BM_PollTickAndPaint(benchmark::State& run)
{
    Strip strip;
    juce::Image image(juce::Image::ARGB, 452, 344, true);
    double position = 0.0;
    for (auto _ : run)
    {
        strip.processor->player.pendingSwitch.store(((int) (position / 4.0)) % kNumPads);
        strip.processor->player.beatPosition.store(position);
        strip.view->_pollQueuedPad();
        juce::Graphics g(image);
        strip.view->paintEntireComponent(g, false);
        position += 0.25;
    }
}

BENCHMARK(BM_PollTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PollTickAndPaint)->Unit(benchmark::kMicrosecond);
} // namespace
