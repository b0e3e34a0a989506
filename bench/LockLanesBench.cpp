// A full repaint of the four lock lanes with locks of every kind, and one of a zoomed lane. Run
// under xvfb-run: the views need a display.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/LockLaneContent.h"
#include "ui/lanes/StepLocksView.h"

namespace
{
using namespace quillon;

void repaintLanes(benchmark::State& run, int zoomedParameter)
{
    auto processor = std::make_unique<QuillonAudioProcessor>();
    test::fillLockLaneContent(*processor->projectState);
    processor->selectedInstrument = 4;
    StepLocksView view(*processor, *processor->projectState);
    view.setSize(456, 226);
    view.reload();
    view.playheadStep = 6;
    view.zoomedParameter = zoomedParameter;
    view.hover.param = locks::kLockReso;
    view.hover.column = 4;

    juce::Image image(juce::Image::ARGB, 456, 226, true);
    for (auto _ : run)
    {
        juce::Graphics g(image);
        view.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(200, 100));
    }
}

void BM_FourLaneRepaint(benchmark::State& run) { repaintLanes(run, -1); }
void BM_ZoomedLaneRepaint(benchmark::State& run) { repaintLanes(run, locks::kLockVolume); }

BENCHMARK(BM_FourLaneRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomedLaneRepaint)->Unit(benchmark::kMicrosecond);
} // namespace
