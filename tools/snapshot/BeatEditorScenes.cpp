// Scenes of the beat editor's track row and bar overview.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/BeatBars.h"
#include "ui/beateditor/BottomPanelView.h"
#include "ui/beateditor/SingleTrackView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// A processor whose pad 0 has hits with velocities, offsets and ratchets, and a loop of bars 2..5.
QuillonAudioProcessor& filledProcessor()
{
    // One processor serves both scenes, so a scene that changes its state has to put it back.
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        auto& state = *p->projectState;
        auto& slot = state.getBeatSlot(0);
        // Each value is derived from the step, so the picture is the same on every run. Track 2
        // starts at 2 and moves by 5, reaching step 17 in bar 1 with offset 119 % 21 = 14,
        // velocity 30 + 221 % 98 = 55 and ratchet 2 + 17 % 3 = 4.
        for (int t = 0; t < kNumTracks; ++t)
            for (int s = t % 3; s < kNumSteps; s += 3 + t % 5)
                slot.tracks[(size_t) t].push_back({ s, (s * 7) % 21, 30 + (s * 13) % 98, s % 5 == 0, 2 + s % 3 });
        state.writeBeatsToState();
        auto beat = state.getBeat(0);
        beat.setProperty(keys::StartBeatKey, 2, nullptr);
        beat.setProperty(keys::EndBeatKey, 5, nullptr);
        // Bar 1 lies outside the loop of 2..5, so the overview shows the selected bar and the loop
        // apart.
        state.setSelectedBar(1);
        return p;
    }();
    return *instance;
}

void paintTrackRow(juce::Graphics& g)
{
    g.fillAll(theme::Palette::panel);
    auto& processor = filledProcessor();
    auto& state = *processor.projectState;
    label(g, "track row: KICK, bar 2, velocities, offsets, ratchets, one step playing", 16, 8);
    // The indices are bar, then track, both from zero. Plain auto copies the list out, so the row
    // does not hang on the temporary split result.
    auto events = splitBeatIntoBars(state.beatSlots, 0, 8, true)[1][0];
    SingleTrackView row(0, events, processor, state, nullptr);
    row.setSize(456, 18);
    // Set on the button itself, as no transport is running.
    row.stepButtons[4]->isPlaying = true;
    paintAt(g, row, 16, 28);

    label(g, "SNARE, selected and held", 16, 56);
    state.setTrackSelected(2, true);
    auto snare = splitBeatIntoBars(state.beatSlots, 0, 8, true)[1][2];
    SingleTrackView held(2, snare, processor, state, nullptr);
    held.holdButton.setHeld(true);
    held.setSize(456, 18);
    paintAt(g, held, 16, 76);
    // Undoes the selection made for this row; otherwise it would stay in the shared state for
    // later painting.
    state.setTrackSelected(2, false);
}

void paintOverview(juce::Graphics& g)
{
    g.fillAll(theme::Palette::panel);
    auto& processor = filledProcessor();
    label(g, "bar overview: loop 3..6, bar 2 shown, bar 4 queued, a region in region mode", 16, 8);
    BottomPanelView overview(processor, *processor.projectState, nullptr);
    overview.setSize(538, 70);
    // Zero-based, so this is bar 4 in the caption.
    overview.queuedBar = 3;
    overview.regionMode = 1;
    overview.regionStart = 36;
    overview.regionEnd = 52;
    // Placed by hand after setSize, because the bounds are worked out from the view's layout. The
    // closing 2 and 5 repeat the loop bounds stored by filledProcessor and must change with them.
    overview.playhead.setBounds(overview::playheadBounds(overview.getLayout(), true, 2, 2, 5, 0.1));
    paintAt(g, overview, 16, 28);
}

// Heights leave room below the last view: the second row ends at 76 + 18 = 94 of 110.
const SceneRegistration beatEditorScenesRegistration({
    { "track-rows", 490, 110, paintTrackRow },
    { "bar-overview", 570, 110, paintOverview },
});
} // namespace
} // namespace quillon::snapshot
