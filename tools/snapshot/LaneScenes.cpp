// Scenes of the FX rows and the step parameter lane, each as it shows on its tab.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "ui/lanes/FXSequencerView.h"
#include "ui/lanes/StepParamsView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::snapshot
{
namespace
{
// Pad 0 with FX steps of every preset on the four rows, row 2 switched off, row 3 held, and HAT
// hits with velocities, late hits and ratchets in bar 1.
QuillonAudioProcessor& laneProcessor()
{
    // Built once for both scenes, which only read it; hover, playhead and selection are set on the
    // views instead.
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        auto& state = *p->projectState;
        // Starts zeroed, and 0 means no FX on a step, so everything outside steps 16..31 stays
        // empty.
        BeatFXRows rows {};
        for (int s = 16; s < 32; ++s)
        {
            // Each row carries one preset number in its own pattern: row 0 has 1 on steps 16, 20,
            // 24 and 28, row 1 has 2 on 20..23, row 2 has 3 on 22 and 30, and row 3 has 4 on
            // 28..31.
            rows[0][(size_t) s] = (uint8_t) (s % 4 == 0 ? 1 : 0);
            rows[1][(size_t) s] = (uint8_t) (s >= 20 && s < 24 ? 2 : 0);
            rows[2][(size_t) s] = (uint8_t) (s % 8 == 6 ? 3 : 0);
            rows[3][(size_t) s] = (uint8_t) (s >= 28 ? 4 : 0);
        }
        state.writeBeatFXLanes(0, {}, rows, {}, false);
        // Rows are zero-based here, so rows 2 and 3 are the captions' rows 3 and 4.
        FXSequencerView::setRowOn(state, 2, false);
        toggleHeld(state, keys::HeldFXRows, 3, kNumFXRows, true);

        auto& hat = state.getBeatSlot(0).tracks[4];
        // The stride is 1 from an even step and 2 from an odd one, giving 16, 17, 19, 21 and so on
        // to 31. Step 16 gets offset 12, velocity 20 + 464 % 108 = 52 and ratchet 3.
        for (int s = 16; s < 32; s += 1 + s % 2)
            hat.push_back({ s, s % 5 == 1 ? 12 : (s * 3) % 9, 20 + (s * 29) % 108, s % 7 == 3, 2 + s % 3 });
        state.writeBeatsToState();
        state.setSelectedBar(1);
        state.undoManager.clearUndoHistory();
        // Matches the track filled above, so the parameter lanes show its hits.
        p->selectedInstrument = 4;
        return p;
    }();
    return *instance;
}

void paintFX(juce::Graphics& g)
{
    auto& processor = laneProcessor();
    auto& state = *processor.projectState;
    label(g, "FX rows, bar 2: row 3 off, row 4 held, row 2 current, playhead on step 7", 16, 8);
    FXSequencerView view(state);
    view.setSize(456, 226);
    view.reload();
    // View fields are zero-based: 1 is row 2 and playhead 6 is step 7.
    view.currentRow = 1;
    view.playheadStep = 6;
    paintAt(g, view, 16, 28);

    label(g, "selection mode: rows 1 and 2, steps 4..10", 16, 264);
    FXSequencerView selecting(state);
    selecting.setSize(456, 226);
    selecting.reload();
    selecting.selectionMode = true;
    selecting.selectedRows = { true, true, false, false };
    // Steps count from the start of the beat and the end is exclusive: 19 - 16 + 1 = 4 is the
    // first selected, and 25 the last, which is step 10 of the bar.
    selecting.selection.getSelectedStepRange = [] { return std::make_pair(19, 26); };
    paintAt(g, selecting, 16, 284);
}

void paintParam(juce::Graphics& g)
{
    auto& processor = laneProcessor();
    auto& state = *processor.projectState;
    label(g, "PARAM, HAT bar 2: velocities, late hits, ratchets, hover on Velocity, playhead on step 7", 16, 8);
    StepParamsView view(processor, state);
    view.setSize(456, 226);
    view.reload();
    view.playheadStep = 6;
    view.hoverLane = 0;
    // Column 5 is step 21 of the beat, which has a hit.
    view.hoverColumn = 5;
    paintAt(g, view, 16, 28);

    label(g, "selection mode: Timing and Ratchet, steps 3..8", 16, 264);
    StepParamsView selecting(processor, state);
    selecting.setSize(456, 226);
    selecting.reload();
    selecting.selectionMode = true;
    selecting.selectedLanes = { false, true, true };
    // Again end-exclusive: 18..23, or steps 3 to 8 of the bar.
    selecting.selection.getSelectedStepRange = [] { return std::make_pair(18, 24); };
    paintAt(g, selecting, 16, 284);
}

const SceneRegistration laneScenesRegistration({
    { "lanes-fx", 490, 520, paintFX },
    { "lanes-param", 490, 520, paintParam },
});
} // namespace
} // namespace quillon::snapshot
