/*
 * Drives FXPresetEditorView with made-up mouse events and button clicks, and checks its layout,
 * its texts and the values that reach the project state. A test puts an effect into the rack,
 * points the view at a row and preset, operates a control, then reads the rack back through the
 * state service. The view has to follow the state in the other direction as well, so several tests
 * undo a change and look at the controls again. Undo steps are counted, so setup writes bypass the
 * undo manager or the history is cleared before the part that counts.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/FXPresetEdit.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "support/HeadlessHost.h"
#include "support/HoldingPresenter.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/UndoNames.h"
#include "ui/lanes/FXPresetEditorView.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
using Rect = juce::Rectangle<int>;

// The member order matters: state refers into the host and the view works on state, so the view
// has to be declared last to be destroyed first.
struct FXPresetEditorViewTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    ProjectStateService& state = *host.processor().projectState;
    std::unique_ptr<FXPresetEditorView> view;

    void SetUp() override
    {
        state.setSelectedBeat(0);
        view = std::make_unique<FXPresetEditorView>(state);
        // The bounds expected in the layout test all follow from this size.
        view->setSize(452, 254);
        // Comes last, so that nothing done while selecting the pad or building the view is counted
        // as a step.
        state.undoManager.clearUndoHistory();
    }

    // Gives row 0 the effect without an undo step (the other rows make way when read).
    void showEffect(int effect, int preset = 0)
    {
        state.getProjectState()
            .getOrCreateChildWithName(keys::FXRack, nullptr)
            .setProperty(rowFxKey(0), effect, nullptr);
        view->showRowAndPreset(0, preset);
    }
    void storeText(int effect, int preset, const juce::String& text)
    {
        // Writes the preset in its stored text form without an undo step, which allows values that
        // the knobs themselves would not produce.
        state.getProjectState()
            .getOrCreateChildWithName(keys::FXRack, nullptr)
            .setProperty(fxPresetKey(effect, preset), text, nullptr);
        view->refresh();
    }
    FXPreset stored(int effect, int preset) const
    {
        // Goes through the service's own reader, so a test sees the value as it is parsed and not
        // the text in the tree.
        FXRackSettings rack;
        state.readFXRack(rack);
        return rack.presets[(size_t) effect][(size_t) preset];
    }

    juce::Slider& slider(int place) { return view->knobs[(size_t) place].slider; }
    void dragKnob(int place, float dy)
    {
        // A negative dy drags upwards. The positions are offsets from the start, not from the move
        // before: a dy of 180 gives 45, 90, 135 and 180. Several moves are sent so that a test can
        // tell one undo step per drag from one per move.
        auto& s = slider(place);
        const juce::Point<float> start { 31.0f, 20.0f };
        s.mouseDown(test::mouseEventAt(s, start));
        for (int i = 1; i <= 4; ++i)
            s.mouseDrag(test::mouseEventAt(s, start.translated(0.0f, dy * (float) i / 4.0f), {}, 1, start));
        s.mouseUp(test::mouseEventAt(s, start.translated(0.0f, dy), {}, 1, start));
    }
    void pickSegment(FXSegmentedControl& control, int index)
    {
        // The press alone is enough; the control changes its selection without waiting for the
        // release.
        control.mouseDown(test::mouseEventAt(control, control.segmentBounds(index).getCentre().toFloat()));
    }

    // The labels of the visible knobs from left to right, and the captions in order.
    juce::StringArray knobLabels() const
    {
        // Unused knobs are hidden, not removed, and their slots in the array need not follow the
        // screen. Sorting by x gives the order a user sees.
        std::vector<const FXParamKnob*> shown;
        for (const auto& knob : view->knobs)
            if (knob.isVisible())
                shown.push_back(&knob);
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->getX() < b->getX(); });
        juce::StringArray labels;
        for (const auto* knob : shown)
            labels.add(knob->label);
        return labels;
    }
    juce::StringArray captionTexts() const
    {
        juce::StringArray texts;
        for (const auto& [text, area] : view->captions)
            texts.add(text);
        return texts;
    }
};
} // namespace

TEST_F(FXPresetEditorViewTest, LaysOutThePadGridRectangle)
{
    showEffect(kFXRepeat);
    const std::pair<juce::Component*, Rect> expected[] = {
        { &view->previousPadButton, { 16, 12, 24, 24 } }, { &view->nextPadButton, { 104, 12, 24, 24 } },
        { &view->onButton, { 392, 47, 44, 22 } },         { &view->resetButton, { 328, 47, 56, 22 } },
        { &view->presetButtons[0], { 182, 47, 28, 22 } }, { &view->presetButtons[1], { 216, 47, 28, 22 } },
        { &view->presetButtons[2], { 250, 47, 28, 22 } }, { &view->presetButtons[3], { 284, 47, 28, 22 } },
    };
    for (const auto& [component, rect] : expected)
        EXPECT_EQ(component->getBounds(), rect) << component->getName();
    EXPECT_EQ(view->padLabelArea, Rect(40, 12, 64, 24));
    EXPECT_EQ(view->titleArea, Rect(128, 12, 308, 24));
    EXPECT_EQ(view->effectRowArea, Rect(16, 46, 166, 24));
    EXPECT_EQ(view->separatorArea, Rect(16, 79, 420, 1));
    // The content runs from x 16 to 436, leaving the same 16 on the right of the 452 wide view,
    // and ends at 242, which is 12 above the bottom.
    EXPECT_EQ(view->contentArea, Rect(16, 86, 420, 156));

    // Repeat: caption rows in a 122 band centred in the content, the knobs 52 below them.
    ASSERT_EQ(view->captions.size(), 2u);
    // The 122 band is centred in the content height of 156: (156 - 122) / 2 = 17, and 86 + 17 =
    // 103.
    EXPECT_EQ(view->captions[0].second.getY(), 103);
    EXPECT_EQ(view->captions[0].second.getX(), 16);
    const auto feelBounds = view->feelControl().getBounds();
    // The width is taken from the control itself because it depends on the text; the next line
    // ties it to the three labels.
    EXPECT_EQ(feelBounds, Rect(16, 121, feelBounds.getWidth(), 26));
    EXPECT_EQ(feelBounds.getWidth(), FXSegmentedControl::preferredWidth({ "Straight", "Triplet", "Dotted" }));
    EXPECT_EQ(view->choices[1].getX(), view->feelControl().getRight() + 14);
    // The level knob is aligned to the right edge: 436 - 62 = 374. Its top is 103 + 52 = 155 and
    // its bottom 225, the end of the band.
    EXPECT_EQ(view->knobs[4].getBounds(), Rect(374, 155, 62, 70));
    EXPECT_EQ(view->knobDivider, Rect(367, 161, 1, 58));
    // Three knobs over S = 345: centres at 16 + 57.5, 172.5 and 287.5.
    EXPECT_EQ(view->knobs[0].getBounds(), Rect(43, 155, 62, 70));
    // Slot 1 is skipped because Repeat shows no knob there. The left edge is 16 + 172.5 - 31 =
    // 157.5, rounded up to 158.
    EXPECT_EQ(view->knobs[2].getBounds(), Rect(158, 155, 62, 70));
    EXPECT_EQ(view->knobs[3].getBounds(), Rect(273, 155, 62, 70));

    // Pitch, chosen through the row's effect menu: no caption rows, a 70 band centred, preset kept.
    state.getProjectState().getChildWithName(keys::FXRack).setProperty(rowFxKey(1), kFXVolume, nullptr);
    view->showRowAndPreset(0, 2);
    test::HoldingPresenter presenter;
    ScopedMenuPresenter scoped(presenter);
    // This point lies on the effect's name at the left of the row; further right a press opens
    // nothing.
    view->mouseDown(test::mouseEventAt(*view, { 20.0f, 58.0f }));
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The presenter holds the menu open, and the test answers it by calling the callback. Item
    // numbers are the effect plus one, because JUCE reports 0 for a menu closed without a choice.
    presenter.callbacks[0](kFXPitch + 1);
    EXPECT_EQ(view->effect, kFXPitch);
    EXPECT_EQ(view->preset, 2);
    EXPECT_TRUE(view->captions.empty());
    // With no caption rows the band is just the 70 of the knobs: 86 + (156 - 70) / 2 = 129.
    EXPECT_EQ(view->knobs[0].getBounds(), Rect(43, 129, 62, 70));
    EXPECT_EQ(view->knobs[4].getBounds(), Rect(374, 129, 62, 70));
    EXPECT_FALSE(view->feelControl().isVisible());
}

TEST_F(FXPresetEditorViewTest, ShowsTheControlsOfEveryEffect)
{
    struct Case
    {
        int effect;
        juce::StringArray captions;
        juce::StringArray knobs;
    };
    // Captions and knob labels are listed in screen order. An effect without captions must show no
    // choice control either, which the count in the loop checks.
    const Case cases[] = {
        { kFXRepeat, { "Feel", "Direction" }, { "Length", "Pitch", "End gain", "Level" } },
        { kFXTapeStop, { "Mode" }, { "Length", "Curve", "Level" } },
        { kFXPitch, {}, { "Start", "End", "Mix", "Level" } },
        { kFXVolume, { "Mode" }, { "From", "To", "Point", "Level" } },
        { kFXChopper, { "Feel" }, { "Chop", "Gate", "Depth", "Pan", "Level" } },
        { kFXBitrot, {}, { "Bits", "End bits", "Rate", "Mix", "Level" } },
        { kFXMouth, { "From", "To" }, { "Sharp", "Mix", "Level" } },
        { kFXFilter, { "Type" }, { "From", "To", "Reso", "Level" } },
        { kFXRingMod, { "Shape" }, { "From", "To", "Mix", "Level" } },
    };
    for (const auto& c : cases)
    {
        // The same view is used for all effects in turn, so controls left visible by the effect
        // before would show up as extra labels.
        showEffect(c.effect, 1);
        EXPECT_EQ(captionTexts(), c.captions) << kFXEffectNames[(size_t) c.effect];
        EXPECT_EQ(knobLabels(), c.knobs) << kFXEffectNames[(size_t) c.effect];
        int visibleChoices = 0;
        for (const auto& control : view->choices)
            visibleChoices += control.isVisible() ? 1 : 0;
        EXPECT_EQ(visibleChoices, c.captions.size()) << kFXEffectNames[(size_t) c.effect];
    }

    showEffect(kFXMouth, 1);
    EXPECT_EQ(view->choices[1].items, juce::StringArray({ "A", "E", "I", "O", "U" }));
    EXPECT_EQ(view->choices[1].selectedIndex, 2);
    EXPECT_EQ(view->choices[1].colour, theme::Palette::fxRowColours[1]);
    // Level sits in the last slot, 4, even for effects with fewer knobs, such as this one with
    // three.
    EXPECT_EQ(view->knobs[4].valueText(), "-2.0 dB");
    EXPECT_TRUE(view->knobs[4].isLevel);
    showEffect(kFXPitch, 0);
    EXPECT_EQ(view->knobs[0].valueText(), "+12 st");
    // Start runs both ways from zero and is flagged bipolar. Mix starts at zero and is not.
    EXPECT_TRUE(theme::hasFlag(slider(0), theme::flags::bipolar));
    EXPECT_FALSE(theme::hasFlag(slider(2), theme::flags::bipolar));
    EXPECT_EQ(view->knobs[2].valueText(), "100%");
}

TEST_F(FXPresetEditorViewTest, ADragIsOneUndoStepAndAWheelStepItsOwn)
{
    showEffect(kFXPitch, 0);
    dragKnob(1, 180.0f); // End from +12 down to the bottom of the range
    // Index 1 of the preset is End, the same place as its knob.
    EXPECT_EQ(stored(kFXPitch, 0)[1], -12.0f);
    EXPECT_EQ(view->knobs[1].valueText(), "-12 st");
    ASSERT_TRUE(state.undoManager.canUndo());
    EXPECT_EQ(state.undoManager.getUndoDescription(), "Edit FX preset");

    // A small turn downwards. It has to form its own step and not join the drag before it,
    // although both edit the same preset.
    slider(2).mouseWheelMove(test::mouseEventAt(slider(2), { 31.0f, 20.0f }, {}),
                             juce::MouseWheelDetails { 0.0f, -0.1f, false, false, false });
    EXPECT_LT(stored(kFXPitch, 0)[2], 1.0f);

    // Takes back the wheel step alone: Mix returns to 1 while End stays at the dragged value.
    state.undoManager.undo();
    EXPECT_EQ(stored(kFXPitch, 0)[2], 1.0f);
    EXPECT_EQ(stored(kFXPitch, 0)[1], -12.0f);
    state.undoManager.undo();
    EXPECT_EQ(stored(kFXPitch, 0)[1], 12.0f);
    // The view is not refreshed by hand here, so the knob has to pick up the undo from the state
    // by itself.
    EXPECT_EQ(slider(1).getValue(), 12.0);
    EXPECT_EQ(view->knobs[1].valueText(), "+12 st");
    // Two undos emptied the history, so the four moves of the drag made a single step.
    EXPECT_FALSE(state.undoManager.canUndo());
}

TEST_F(FXPresetEditorViewTest, ResetRestoresTheWholePresetInOneStep)
{
    showEffect(kFXMouth, 3);
    // Changes parameters 0, 2 and 4 and leaves 1 and 3 alone, so the reset has to restore a
    // choice, a knob and the level together.
    setFXPresetParam(state, kFXMouth, 3, 0, true, 0.0f);
    setFXPresetParam(state, kFXMouth, 3, 2, true, 0.1f);
    setFXPresetParam(state, kFXMouth, 3, 4, true, 4.0f);
    EXPECT_EQ(view->knobs[4].valueText(), "+4.0 dB");
    EXPECT_EQ(view->choices[0].selectedIndex, 0);
    // Drops the steps of the three edits, so that what is left at the end belongs to the reset.
    state.undoManager.clearUndoHistory();

    view->resetButton.triggerClick();
    // triggerClick only posts a message; the click happens once the message loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(stored(kFXMouth, 3), kFXDefaultPresets[kFXMouth][3]);
    EXPECT_EQ(view->knobs[4].valueText(), "-3.0 dB");
    EXPECT_EQ(view->choices[0].selectedIndex, 3);
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray({ "Edit FX preset" }));
    // undoAllNames undoes the steps while it collects their names, so by now the preset is back to
    // the edited values: 0, 0.1 and 4 as set, and 1 in the two places left alone.
    EXPECT_EQ(stored(kFXMouth, 3), (FXPreset { 0.0f, 1.0f, 0.1f, 1.0f, 4.0f }));
}

TEST_F(FXPresetEditorViewTest, DivisionKnobAndFeel)
{
    showEffect(kFXRepeat, 3); // factory 1/64T
    EXPECT_EQ(view->knobs[0].valueText(), "1/64T");
    EXPECT_EQ(view->feelControl().selectedIndex, 1);

    pickSegment(view->feelControl(), 2);
    // Lengths are stored in sixteenths. A 1/64 is 0.25, and dotted makes it 0.25 * 1.5 = 0.375.
    EXPECT_EQ(stored(kFXRepeat, 3)[0], 0.375f);
    EXPECT_EQ(view->knobs[0].valueText(), "1/64D");

    // Up two groups, then a double-click returns to the 1/64 group and keeps the dotted feel.
    dragKnob(0, -72.0f);
    EXPECT_EQ(view->knobs[0].valueText(), "1/16D");
    EXPECT_EQ(stored(kFXRepeat, 3)[0], 1.5f);
    slider(0).mouseDoubleClick(test::mouseEventAt(slider(0), { 31.0f, 20.0f }, {}, 2));
    EXPECT_EQ(view->knobs[0].valueText(), "1/64D");
    EXPECT_EQ(stored(kFXRepeat, 3)[0], 0.375f);
    // One step each for the feel, the drag and the double-click.
    EXPECT_EQ(test::undoAllNames(state.undoManager).size(), 3);

    // 1.2 is no exact division. The label shows the nearest one: 1/8T is 2 * 2/3, about 1.33,
    // closer than 1/16 at 1 or 1/16D at 1.5.
    storeText(kFXChopper, 0, "1.2 0.5 0.6 0 0");
    showEffect(kFXChopper, 0);
    EXPECT_EQ(view->knobs[0].valueText(), "1/8T");
    EXPECT_EQ(captionTexts(), juce::StringArray({ "Feel" }));
    EXPECT_EQ(view->knobs[1].valueText(), "50%");
}

TEST_F(FXPresetEditorViewTest, ChoicesWriteTheirValues)
{
    showEffect(kFXFilter, 0);
    pickSegment(view->choices[0], 1);
    EXPECT_EQ(stored(kFXFilter, 0)[0], 1.0f);
    pickSegment(view->choices[0], 1); // already selected: nothing
    EXPECT_EQ(test::undoAllNames(state.undoManager).size(), 1);
    // Collecting the names has undone the choice, so the control must show the first segment
    // again.
    EXPECT_EQ(view->choices[0].selectedIndex, 0);
}

TEST_F(FXPresetEditorViewTest, RowSwitchPresetsAndPadArrows)
{
    showEffect(kFXRepeat, 0);
    EXPECT_EQ(view->onButton.getButtonText(), "ON");
    view->onButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(view->onButton.getButtonText(), "OFF");
    EXPECT_FALSE(view->onButton.getToggleState());
    state.undoManager.undo();
    // The button has to follow the undo without another click.
    EXPECT_EQ(view->onButton.getButtonText(), "ON");

    std::vector<std::pair<int, int>> chosen;
    view->onPresetSelected = [&chosen](int row, int preset) { chosen.emplace_back(row, preset); };
    // Set past the view's own functions: the row is 7, yet the callback below must receive 3.
    view->row = 7;
    view->presetButtons[2].triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>> { { 3, 2 } }));
    EXPECT_EQ(view->preset, 2);
    EXPECT_TRUE(view->presetButtons[2].getToggleState());
    EXPECT_FALSE(view->presetButtons[0].getToggleState());

    std::vector<int> pads;
    view->onSelectPad = [&pads](int pad) { pads.push_back(pad); };
    auto click = [](juce::Button& button) {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    };
    // The arrows wrap around the 16 pads: back from 0 gives 15, and on from 15 gives 0.
    state.setSelectedBeat(0);
    click(view->previousPadButton);
    state.setSelectedBeat(15);
    click(view->nextPadButton);
    // The view reports the wanted pad and leaves the selection to its owner. The callback here
    // merely records, so pad 15 is still selected and going back gives 14, not 15.
    click(view->previousPadButton);
    EXPECT_EQ(pads, (std::vector<int> { 15, 0, 14 }));
}

TEST_F(FXPresetEditorViewTest, OnlyTheNameAreaOpensTheEffectMenu)
{
    showEffect(kFXTapeStop, 0);
    test::HoldingPresenter presenter;
    ScopedMenuPresenter scoped(presenter);
    const auto area = view->_effectNameBounds();
    EXPECT_EQ(area.getX(), 16);
    EXPECT_EQ(area.getHeight(), 24);
    // The width depends on the text of the effect's name, so it is checked against limits and not
    // an exact number.
    EXPECT_GT(area.getWidth(), 20);
    EXPECT_LT(area.getRight(), view->effectRowArea.getRight());

    const float y = (float) area.getCentreY();
    // One pixel to the right of the name but still inside the effect row: neither the hand cursor
    // nor the menu may appear.
    view->mouseMove(test::mouseEventAt(*view, { (float) area.getRight() + 1.0f, y }, {}));
    EXPECT_EQ(view->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    view->mouseDown(test::mouseEventAt(*view, { (float) area.getRight() + 1.0f, y }));
    EXPECT_TRUE(presenter.shown.empty());

    // Two pixels inside the right edge, so both sides of the border are tested, for cursor and
    // menu alike.
    view->mouseMove(test::mouseEventAt(*view, { (float) area.getRight() - 2.0f, y }, {}));
    EXPECT_EQ(view->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    view->mouseDown(test::mouseEventAt(*view, { (float) area.getRight() - 2.0f, y }));
    ASSERT_EQ(presenter.shown.size(), 1u);
}

TEST_F(FXPresetEditorViewTest, PaintsInBothThemes)
{
    showEffect(kFXRepeat, 1);
    for (int mode : { 0, 1 })
    {
        test::ScopedTheme theme(mode);
        juce::Image image(juce::Image::ARGB, 452, 254, true);
        juce::Graphics g(image);
        // Draws the view with its children into the image, so no window is needed.
        view->paintEntireComponent(g, false);
        // The first point lies above the controls, which start at y 12. The second is on the
        // separator, one pixel high at y 79. Equal colours would mean that the line was not drawn
        // or cannot be seen in that theme.
        EXPECT_NE(image.getPixelAt(226, 2), image.getPixelAt(226, 79)) << mode; // panel vs separator
    }
}
} // namespace quillon
