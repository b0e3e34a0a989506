/*
 * Gives lane tests a StepLocksView on a headless processor, with one track of hits already on the
 * shown bar. Tests send mouse events straight to the view's handlers and can then compare the
 * view's own working copy of the locks with what reached the project state, read through stored.
 * Menus go to a presenter that keeps them, so a test answers them itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/PadContentKeys.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/MouseEvents.h"
#include "support/TemporaryUserFolder.h"
#include "ui/lanes/StepLocksView.h"

namespace quillon::test
{
using Mods = juce::ModifierKeys;
constexpr int pad = 3;
constexpr int snare = 2;
const Mods left(Mods::leftButtonModifier);
const Mods right(Mods::rightButtonModifier);

// The lock lanes of SNARE (Pitch, Decay, Volume, Send 2) on pad 3, bar 2, at the editor's size.
struct StepLocksViewTest : ::testing::Test
{
    // Members are destroyed in reverse order: the view goes before the processor and state it
    // refers to, and the menu scope before the presenter it was given.
    TemporaryUserFolder user;
    HeadlessHost host { 44100.0, 256 };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& state = *processor.projectState;
    HoldingPresenter menus;
    ScopedMenuPresenter menuScope { menus };
    std::unique_ptr<StepLocksView> view;

    void SetUp() override
    {
        state.setSelectedBeat(pad);
        state.setSelectedBar(2);
        processor.selectedInstrument = snare;
        // Bar 2 starts at step 2 * 16 = 32, so these are its columns 0, 4, 8 and 12.
        state.getBeatSlot(pad).tracks[snare] = hitsAt({ 32, 36, 40, 44 });
        state.writeBeatsToState();
        state.undoManager.clearUndoHistory();
        view = std::make_unique<StepLocksView>(processor, state);
        view->setSize(456, 226);
        view->reload();
    }

    // Both bars belong to the loop, so (1, 3) covers bars 1, 2 and 3. The null undo manager keeps
    // the change out of the history.
    void setLoop(int start, int end)
    {
        auto beat = state.getBeat(pad);
        beat.setProperty(keys::StartBeatKey, start, nullptr);
        beat.setProperty(keys::EndBeatKey, end, nullptr);
    }

    LockLaneGeometry layout() const { return view->geometry(); }
    float columnCentre(int column) const { return layout().columnX(column) + layout().cellWidth() / 2.0f; }
    LaneBox laneBox(int position) const { return layout().lane(position); }
    // The step counts from the start of the pattern, not of the bar. The result is the encoded
    // byte, with 0 for no lock.
    uint8_t stored(int param, int step) const
    {
        auto block = std::make_unique<locks::HeapLane>();
        state.readBeatLocks(block->cells, pad);
        return block->cells[snare][param][step];
    }

    void press(juce::Point<float> at, Mods mods = left) { view->mouseDown(mouseEventAt(*view, at, mods)); }
    void drag(juce::Point<float> at, Mods mods = left) { view->mouseDrag(mouseEventAt(*view, at, mods)); }
    void release(juce::Point<float> at, Mods mods = left) { view->mouseUp(mouseEventAt(*view, at, mods)); }
    void click(juce::Point<float> at, Mods mods = left)
    {
        press(at, mods);
        release(at, mods);
    }
    // A stroke in the lane at `position` from column a to column b at heights fa and fb of the lane.
    void stroke(int position, int a, float fa, int b, float fb, Mods mods = left)
    {
        // Fraction 0 is the top of the lane, where the values are highest.
        const auto box = laneBox(position);
        const juce::Point<float> from(columnCentre(a), box.top + fa * box.height);
        const juce::Point<float> to(columnCentre(b), box.top + fb * box.height);
        press(from, mods);
        drag(to, mods);
        release(to, mods);
    }
};
} // namespace quillon::test
