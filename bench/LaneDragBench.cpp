// A drag across the sixteen cells of the shown bar in the FX rows and in the velocity lane, with
// the repaint that follows each move, from the press to the release that commits the gesture.
// Every step of it must stay far below one frame. Run under xvfb-run: the views need a display.
#include <benchmark/benchmark.h>

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/lanes/FXSequencerView.h"
#include "ui/lanes/StepParamsView.h"

namespace
{
using namespace quillon;

juce::MouseEvent mouseAt(juce::Component& view, juce::Point<float> at)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, at, now,
                            1, true);
}

// Presses `points[0]`, moves through the others painting the view after each move, and releases
// at the last; then undoes the gesture's step untimed, so every run starts from the same project.
template <typename View>
void dragAcross(benchmark::State& run, ProjectStateService& state, View& view,
                const std::vector<juce::Point<float>>& points)
{
    juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : run)
    {
        view.mouseDown(mouseAt(view, points.front()));
        for (const auto& at : points)
        {
            view.mouseDrag(mouseAt(view, at));
            juce::Graphics g(image);
            view.paintEntireComponent(g, true);
        }
        view.mouseUp(mouseAt(view, points.back()));
        benchmark::DoNotOptimize(image.getPixelAt(200, 20));

        run.PauseTiming();
        state.undoManager.undo();
        state.undoManager.clearUndoHistory();
        run.ResumeTiming();
    }
}

void BM_FXRowDragSixteenCells(benchmark::State& run)
{
    auto processor = std::make_unique<QuillonAudioProcessor>();
    auto& state = *processor->projectState;
    FXSequencerView view(state);
    view.setSize(456, 226);
    view.reload();
    std::vector<juce::Point<float>> points;
    for (int k = 0; k < 16; ++k)
        points.push_back(view.layout().cell(1, k).getCentre());
    dragAcross(run, state, view, points);
}

void BM_VelocityDragSixteenCells(benchmark::State& run)
{
    auto processor = std::make_unique<QuillonAudioProcessor>();
    auto& state = *processor->projectState;
    auto& events = state.getBeatSlot(0).tracks[0];
    for (int s = 0; s < kNumSteps; ++s)
        events.push_back({ s, 0, 100, false, 2 });
    state.writeBeatsToState();
    StepParamsView view(*processor, state);
    view.setSize(456, 226);
    view.reload();
    std::vector<juce::Point<float>> points;
    const auto l = view.layout();
    for (int k = 0; k < 16; ++k)
        points.push_back({ l.laneCell(0, k).getCentreX(), l.laneTop(0) + l.laneHeight() * (float) k / 16.0f });
    dragAcross(run, state, view, points);
}

BENCHMARK(BM_FXRowDragSixteenCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VelocityDragSixteenCells)->Unit(benchmark::kMicrosecond);
} // namespace
