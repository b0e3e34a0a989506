// Scenes of the lock lanes: plain, zoomed, on a rendered pad, previewing a motion and selected.
#include <functional>
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/LockLaneContent.h"
#include "ui/lanes/StepLocksView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Paints the lock lanes in several states over one processor, built on first use and shared by the
// scenes. paintLanes loads a new StepLocksView, gives it a common playhead, then lets the scene's
// callback set fields such as hover, zoom or selection directly. These fields end with the view,
// while changes to the processor's project would carry over to the next scene and theme.
QuillonAudioProcessor& lockProcessor()
{
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        test::fillLockLaneContent(*p->projectState);
        p->selectedInstrument = 4;
        return p;
    }();
    return *instance;
}

void paintLanes(juce::Graphics& g, const juce::String& caption, const std::function<void(StepLocksView&)>& setUp)
{
    g.fillAll(theme::Palette::panel);
    label(g, caption, 16, 8);
    auto& processor = lockProcessor();
    StepLocksView view(processor, *processor.projectState);
    view.setSize(456, 226);
    view.reload();
    view.playheadStep = 6;
    // Runs after reload and the default playhead, so what a scene sets here is what gets painted.
    setUp(view);
    paintAt(g, view, 16, 28);
}

// The first motion that moves Decay, so the preview shows over a lane.
int decayMotion(const StepLocksView& view)
{
    for (size_t i = 0; i < view.motions->templates.size(); ++i)
        for (const auto& curve : view.motions->templates[i].curves)
            if (curve.param == locks::kLockDecay)
                return (int) i;
    // No motion moves Decay; the preview scene stores this -1 in previewMotion as it is.
    return -1;
}

// Only the functions are stored at static initialisation. The processor is built when a scene
// first paints, after main has started JUCE and set up the temporary user folder.
const SceneRegistration lockLaneScenesRegistration({
    { "lock-lanes", 490, 270,
      [](juce::Graphics& g) {
          paintLanes(g, "HAT lanes: readout over Reso step 5 (filter off), Pan held, playhead step 7",
                     [](StepLocksView& v) {
                         v.hover.param = locks::kLockReso;
                         v.hover.column = 4;
                         v.heldParams[locks::kLockPan] = true;
                     });
      } },
    { "lock-lanes-zoomed", 490, 270,
      [](juce::Graphics& g) {
          paintLanes(g, "Volume zoomed: value scale, readout at step 3", [](StepLocksView& v) {
              v.zoomedParameter = locks::kLockVolume;
              v.hover.param = locks::kLockVolume;
              v.hover.column = 2;
          });
      } },
    { "lock-lanes-rendered", 490, 270,
      [](juce::Graphics& g) {
          paintLanes(g, "Rendered pad: locks at 40 %", [](StepLocksView& v) { v.renderedPad = true; });
      } },
    { "lock-lanes-preview", 490, 270,
      [](juce::Graphics& g) {
          paintLanes(g, "Previewing a motion over the Decay lane",
                     [](StepLocksView& v) { v.previewMotion = decayMotion(v); });
      } },
    { "lock-lanes-selection", 490, 270,
      [](juce::Graphics& g) {
          paintLanes(g, "Select mode: Decay and Pan, steps 3 to 10", [](StepLocksView& v) {
              v.selectionMode = true;
              v.selectedParameters[locks::kLockDecay] = true;
              v.selectedParameters[locks::kLockPan] = true;
              // The selection answers with a fixed pair, with no drag needed. With the end left
              // out, 18 to 26 spans eight steps, as many as steps 3 to 10.
              v.selection.getSelectedStepRange = [] { return std::pair<int, int> { 18, 26 }; };
          });
      } },
});
} // namespace
} // namespace quillon::snapshot
