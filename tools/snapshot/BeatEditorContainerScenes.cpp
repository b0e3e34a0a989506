// Scenes of the beat editor container, one per tab.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/beateditor/BeatEditorContainerView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Pad 0 with a groove on every track, a loop of bars 0..3 playing at bar 1, one muted track.
QuillonAudioProcessor& grooveProcessor()
{
    // Built by the lambda on the first call and kept as a static, so the four tab scenes share one
    // processor and see whatever an earlier scene left in it.
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        auto& state = *p->projectState;
        auto& slot = state.getBeatSlot(0);
        // Start and stride depend on the track, which keeps the rows from looking alike: track 1
        // starts at 1 and moves by 5 (1, 6, 11), track 4 starts at 0 and moves by 2. The third
        // value stays within 60..126.
        for (int t = 0; t < kNumTracks; ++t)
            for (int s = (t * 5) % 4; s < kNumSteps; s += 2 + (t * 3) % 4)
                slot.tracks[(size_t) t].push_back({ s, 0, 60 + (s * 11) % 67, false, 2 });
        state.writeBeatsToState();
        auto beat = state.getBeat(0);
        beat.setProperty(keys::StartBeatKey, 0, nullptr);
        beat.setProperty(keys::EndBeatKey, 3, nullptr);
        // Bars count from zero here, so this is the "bar 2" of the captions.
        state.setSelectedBar(1);
        state.setTrackMute(6, true);
        p->selectedInstrument = 4;
        return p;
    }();
    return *instance;
}

void paintTab(juce::Graphics& g, BeatEditorTab tab, const juce::String& caption)
{
    g.fillAll(theme::Palette::windowBackground);
    auto& processor = grooveProcessor();
    label(g, caption, 16, 8);
    // The step sits above the low eight bits and counts from the start of the beat: 16 + 6 is the
    // seventh step of the second bar, as the STEP caption says.
    processor.player.playhead.store(1 | ((16 + 6) << 8));
    processor.player.loopProgress.store(0.34f);
    processor.isPlaying.store(true);
    processor.followPlayhead = false;
    BeatEditorContainerView view(processor, *processor.projectState, nullptr);
    view.setSize(538, 344);
    view.selectTab(tab);
    // Called by hand so the view takes in the transport values stored above before it is painted.
    view.timerCallback();
    if (tab == BeatEditorTab::step)
    {
        view.regionModeButton.triggerClick();
        view.applyMarquee(3, 2, 5, 9);
    }
    paintAt(g, view, 16, 28);
    // The processor outlives this scene, so it must not be left marked as playing.
    processor.isPlaying.store(false);
}

// Its constructor runs during static initialisation. The width of 570 is the 538 view plus a
// margin of 16 on both sides.
const SceneRegistration beatEditorContainerScenesRegistration({
    { "beat-editor-step", 570, 380,
      [](juce::Graphics& g) {
          paintTab(g, BeatEditorTab::step, "STEP tab: bar 2 playing at step 7, a marquee selection");
      } },
    { "beat-editor-param", 570, 380,
      [](juce::Graphics& g) { paintTab(g, BeatEditorTab::param, "PARAM tab: HAT, playhead column"); } },
    { "beat-editor-lock", 570, 380,
      [](juce::Graphics& g) { paintTab(g, BeatEditorTab::lock, "LOCK tab: HAT, MOTIONS button"); } },
    { "beat-editor-fx", 570, 380, [](juce::Graphics& g) { paintTab(g, BeatEditorTab::fx, "FX tab: FX mute button"); } },
});
} // namespace
} // namespace quillon::snapshot
