/*
 * Exercises the panel of three send buses, each with two effect slots and a pair of cut knobs,
 * from both sides: answering slot menus and using knobs must change the host parameters, and
 * changing the parameters must update captions, texts and tooltips. Menus go to a presenter that
 * holds them, so a test opens one with a click and answers it through the stored callback. In an
 * answer, 0 is a dismissal, 1 is Off and an effect's index is offset by 2. The processor, the
 * panel and the undo checks come from the base fixture.
 */
#include <gtest/gtest.h>

#include "PanelOnProcessor.h"
#include "support/GestureCounter.h"
#include "support/HoldingPresenter.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/ImageProbes.h"
#include "ui/instrument/GlobalFXPanelView.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
using Rect = juce::Rectangle<int>;
using Slot = GlobalFXPanelView::Strip::Slot;

struct GlobalFXPanelViewTest : test::PanelOnProcessor<GlobalFXPanelView>
{
    test::HoldingPresenter presenter;
    // Has to follow the presenter it is built from. The panel in the base already exists by then,
    // which is early enough because menus open later, on a click.
    ScopedMenuPresenter scopedPresenter { presenter };

    // The bus counts from 0 here, while the titles and attachment names count from 1.
    Slot& slot(int bus, bool second)
    {
        auto& strip = *panel.strips[(size_t) bus];
        return second ? strip.slot2 : strip.slot1;
    }
    // Opens the slot's menu with a click on its button and answers it.
    const MenuModel& choose(Slot& s, int result)
    {
        // The click adds a menu and its callback at the back, so the answer always goes to the
        // menu just opened. The menu was built before the answer, so its ticks show the effect
        // that was set until then.
        s.effectButton.onClick();
        presenter.callbacks.back()(result);
        return presenter.shown.back();
    }
    // Formats the current value with the slider's own text function, so value and wording are
    // checked together.
    static juce::String shownText(ParameterSliderView& knob)
    {
        return knob.slider.getTextFromValue(knob.slider.getValue());
    }
};
} // namespace

TEST_F(GlobalFXPanelViewTest, TapeEchoInTheSecondSlotOfTheThirdBus)
{
    auto& s = slot(2, true);
    EXPECT_EQ(s.effectButton.getButtonText(), "Off");
    // Attached before the choice, so that the gestures the menu answer causes are counted.
    test::GestureCounter effect(*parameters.sendSlotEffect[2]), a(*parameters.sendSlotA[2]),
        b(*parameters.sendSlotB[2]);

    // Tape echo has effect index 4, and the offset of 2 makes it item 6.
    const auto& menu = choose(s, 4 + 2);
    EXPECT_EQ(menu.entries[0].text, "Off");
    EXPECT_TRUE(menu.entries[0].ticked);

    // The second slot's parameter has Off at 0, so effect 4 is stored as 5. The first slot has no
    // Off and stores the effect index itself.
    EXPECT_EQ(parameters.sendSlotEffect[2]->getIndex(), 5);
    // Choosing an effect also writes that effect's own A and B settings. A becomes 5/9, which the
    // knob shows as 56%.
    EXPECT_NEAR(parameters.sendSlotA[2]->get(), 0.555556f, 1e-6f);
    EXPECT_NEAR(parameters.sendSlotB[2]->get(), 0.8f, 1e-6f);
    // The choice sets three parameters, and each has to get one complete gesture of its own.
    for (auto* counter : { &effect, &a, &b })
    {
        EXPECT_EQ(counter->gestures, 1);
        EXPECT_TRUE(counter->balanced());
    }

    EXPECT_EQ(s.effectButton.getButtonText(), "Tape");
    EXPECT_TRUE(s.effectButton.getTooltip().startsWith("Tape echo\n"));
    EXPECT_TRUE(s.aKnob.isVisible() && s.bKnob.isVisible() && s.volumeKnob.isVisible());
    EXPECT_EQ(s.aKnob.caption.getText(), "Feedback");
    EXPECT_EQ(s.bKnob.caption.getText(), "Time");
    EXPECT_EQ(shownText(s.aKnob), "56%");
    EXPECT_EQ(shownText(s.bKnob), "1/8.");
    EXPECT_EQ(s.aKnob.slider.getTooltip(), helpText("sendfx.tape-echo.a"));
    EXPECT_EQ(s.bKnob.caption.getTooltip(), helpText("sendfx.tape-echo.b"));

    // The bus's other slot and the other buses are untouched.
    EXPECT_EQ(parameters.sendEffect[2]->getIndex(), 2);
    EXPECT_EQ(parameters.sendSlotEffect[1]->getIndex(), 0);
    EXPECT_EQ(slot(1, true).effectButton.getButtonText(), "Off");

    // The menu now ticks Tape echo, and "Off" switches the slot off again, knobs kept as they were.
    EXPECT_TRUE(choose(s, 0).findItem("Tape echo")->ticked);
    choose(s, 1);
    EXPECT_EQ(parameters.sendSlotEffect[2]->getIndex(), 0);
    EXPECT_NEAR(parameters.sendSlotA[2]->get(), 0.555556f, 1e-6f);
    EXPECT_FALSE(s.aKnob.isVisible() || s.bKnob.isVisible() || s.volumeKnob.isVisible());
    EXPECT_EQ(s.effectButton.getTooltip(), helpText("send.slot2"));
}

TEST_F(GlobalFXPanelViewTest, TheCurrentEffectAgainAndDismissingChangeNothing)
{
    auto& s = slot(0, false);
    // Values unlike the defaults are set first, so that a choice which wrote Room's own settings
    // again would be noticed. The counters are made afterwards and do not see these two changes.
    host.setParameter(*parameters.sendA[0], 0.3f);
    host.setParameter(*parameters.sendB[0], 0.2f);
    test::GestureCounter effect(*parameters.sendEffect[0]), a(*parameters.sendA[0]), b(*parameters.sendB[0]);

    const auto& menu = choose(s, 0 + 2); // Room, already chosen
    EXPECT_EQ(menu.findItem(1), nullptr) << "the first slot never offers Off";
    EXPECT_TRUE(menu.findItem("Room")->ticked);
    choose(s, 0);
    choose(s, 1); // not an item of the first slot
    // Neither count can be negative, so a sum of 0 means that both are 0.
    for (auto* counter : { &effect, &a, &b })
        EXPECT_EQ(counter->changes + counter->gestures, 0);
    EXPECT_FLOAT_EQ(parameters.sendA[0]->get(), 0.3f);
    EXPECT_EQ(parameters.sendEffect[0]->getIndex(), 0);
}

TEST_F(GlobalFXPanelViewTest, KnobsFollowTheEffectWhoeverChangesIt)
{
    // Defaults: bus 1 Room, bus 2 Reverb, bus 3 Delay in the first slots; second slots off.
    const char* const buttons[] = { "Room", "Reverb", "Delay" };
    // Nothing has been changed yet, so this loop reads the defaults. Knobs of a slot that is off
    // are hidden, not merely disabled.
    for (int bus = 0; bus < 3; ++bus)
    {
        EXPECT_EQ(panel.strips[(size_t) bus]->title.getText(), "SEND " + juce::String(bus + 1));
        EXPECT_EQ(slot(bus, false).effectButton.getButtonText(), buttons[bus]);
        EXPECT_EQ(slot(bus, false).effectButton.getTooltip(), helpText("send.slot1"));
        auto& off = slot(bus, true);
        EXPECT_FALSE(off.aKnob.isVisible() || off.bKnob.isVisible() || off.volumeKnob.isVisible()) << bus;
    }

    // Automation to Resonator in bus 2: captions, texts and tooltips follow; the knobs keep their values.
    auto& s = slot(1, false);
    // A is set before the effect changes, and the expected C5 shows that automating the effect
    // keeps the value. The menu route differs, as it writes the effect's settings too.
    host.setParameter(*parameters.sendA[1], 1.0f);
    host.setParameter(*parameters.sendEffect[1], 7.0f);
    EXPECT_EQ(s.effectButton.getButtonText(), "Reson");
    EXPECT_TRUE(s.effectButton.getTooltip().startsWith("Resonator\n"));
    EXPECT_EQ(s.aKnob.caption.getText(), "Pitch");
    EXPECT_EQ(shownText(s.aKnob), "C5");
    host.setParameter(*parameters.sendA[1], 0.0f);
    EXPECT_EQ(shownText(s.aKnob), "C2");
    EXPECT_EQ(s.bKnob.caption.getText(), "Feedback");
    EXPECT_EQ(s.aKnob.slider.getTooltip(), helpText("sendfx.resonator.a"));

    // A double-click on A or B returns to the effect's own setting, not the parameter's default.
    test::GestureCounter a(*parameters.sendA[1]);
    s.aKnob.mouseDoubleClick(test::mouseEventAt(s.aKnob, { 10.0f, 30.0f }, {}, 2));
    // A spans C2 to C5, which is 36 semitones. One third of the way is 12 semitones up, hence C3.
    EXPECT_NEAR(parameters.sendA[1]->get(), 0.333333f, 1e-6f);
    EXPECT_EQ(shownText(s.aKnob), "C3");
    EXPECT_TRUE(a.balanced());
    // Moved away from 0 dB first, so that the double-click has something to restore.
    host.setParameter(*parameters.sendVolume[1], -12.0f);
    s.volumeKnob.mouseDoubleClick(test::mouseEventAt(s.volumeKnob, { 10.0f, 30.0f }, {}, 2));
    EXPECT_FLOAT_EQ(parameters.sendVolume[1]->get(), 0.0f);

    // Value texts of volume and cuts.
    auto& strip = *panel.strips[0];
    host.setParameter(*parameters.sendVolume[0], -40.0f);
    // The text reads -inf at -40 dB, although the parameter itself holds a finite value.
    EXPECT_EQ(shownText(slot(0, false).volumeKnob), "-inf dB");
    EXPECT_EQ(shownText(strip.lowCutKnob), "Off");
    EXPECT_EQ(shownText(strip.highCutKnob), "Off");
    host.setParameter(*parameters.sendHighCut[0], 0.5f);
    EXPECT_EQ(shownText(strip.highCutKnob), "4.5 kHz");
    EXPECT_EQ(strip.lowCutKnob.caption.getText(), "Low cut");
    EXPECT_EQ(strip.highCutKnob.slider.getTooltip(), helpText("send.highCut"));
    EXPECT_EQ(slot(0, true).volumeKnob.caption.getTooltip(), helpText("send.volume2"));

    // Every knob is bound, under its name.
    const std::pair<QmvSliderAttachment*, const char*> attachments[] = {
        { slot(0, false).aAttachment.get(), "GlobalFX/Send1A" },
        { slot(0, false).volumeAttachment.get(), "GlobalFX/Send1Volume" },
        { slot(2, true).bAttachment.get(), "GlobalFX/Send3Slot2B" },
        { slot(1, true).volumeAttachment.get(), "GlobalFX/Send2Slot2Volume" },
        { strip.lowCutAttachment.get(), "GlobalFX/Send1LowCut" },
        { panel.strips[2]->highCutAttachment.get(), "GlobalFX/Send3HighCut" },
    };
    for (const auto& [attachment, name] : attachments)
    {
        EXPECT_EQ(attachment->name, name);
        // The name alone would not prove a binding, so the inner attachment must exist as well.
        EXPECT_NE(attachment->attachment, nullptr) << name;
    }
}

TEST_F(GlobalFXPanelViewTest, EffectChoicesAndKnobDragsStayOutOfTheUndoHistory)
{
    // The step is opened before the panel is used, so anything the panel recorded would show up in
    // the check at the end.
    auto& undo = openTransaction();

    auto& s = slot(0, true);
    // Item 10 is effect index 8, which the second slot stores as 9; the last line of the test
    // checks that number.
    choose(s, 8 + 2); // Chorus
    EXPECT_EQ(shownText(s.aKnob), "0.80 Hz") << "the engine's chorus rate at its default";

    // One drag is one host gesture.
    test::GestureCounter b(*parameters.sendSlotB[0]);
    auto& slider = s.bKnob.slider;
    // A fixed size makes the drag independent of the panel's layout. The pointer goes from y = 20
    // up to -20, past the top edge, and the value must keep following it.
    slider.setBounds(0, 0, 40, 60);
    const juce::Point<float> start { 20.0f, 20.0f };
    slider.mouseDown(test::mouseEventAt(slider, start));
    // Four moves under one press, so a gesture opened for each move would be counted as four.
    for (int i = 1; i <= 4; ++i)
        slider.mouseDrag(test::mouseEventAt(slider, start.translated(0.0f, -10.0f * (float) i), {}, 1, start));
    slider.mouseUp(test::mouseEventAt(slider, start.translated(0.0f, -40.0f), {}, 1, start));
    EXPECT_GT(parameters.sendSlotB[0]->get(), 0.5f);
    EXPECT_EQ(b.gestures, 1);
    EXPECT_TRUE(b.balanced());

    expectOnlyTheOpenStep(undo);
    EXPECT_EQ(parameters.sendSlotEffect[0]->getIndex(), 9);
}

TEST_F(GlobalFXPanelViewTest, LaysOutThreeStripsOfTwoSlotsAndTheCuts)
{
    EXPECT_EQ(panel.title.getText(), "FX");
    EXPECT_EQ(panel.title.getBounds(), Rect(8, 0, 440, 24));
    // The grid is 444 wide and gives three columns of 148, starting at x = 4, 152 and 300.
    EXPECT_EQ(panel.grid, Rect(4, 24, 444, 284));
    EXPECT_EQ(panel.columnWidth, 148);

    auto& first = *panel.strips[0];
    auto& last = *panel.strips[2];
    // Within a column, titles and knobs start 2 pixels in, and the two slots and the cuts take 48
    // each: x = 6, 54 and 102 in the first. Three knob rows of 82 start at 62 and end at 308, the
    // bottom of the grid. The last column's second slot is at 302 + 48 = 350.
    const std::pair<juce::Component*, Rect> expected[] = {
        { &first.title, { 6, 24, 144, 16 } },
        { &first.slot1.effectButton, { 8, 42, 44, 16 } },
        { &first.slot2.effectButton, { 56, 42, 44, 16 } },
        { &first.cutLabel, { 102, 40, 48, 20 } },
        { &first.slot1.aKnob, { 6, 62, 48, 82 } },
        { &first.slot1.bKnob, { 6, 144, 48, 82 } },
        { &first.slot1.volumeKnob, { 6, 226, 48, 82 } },
        { &first.lowCutKnob, { 102, 62, 48, 82 } },
        { &first.highCutKnob, { 102, 144, 48, 82 } },
        { &panel.strips[1]->title, { 154, 24, 144, 16 } },
        { &last.title, { 302, 24, 144, 16 } },
        { &last.slot2.volumeKnob, { 350, 226, 48, 82 } },
    };
    for (const auto& [component, rect] : expected)
        EXPECT_EQ(component->getBounds(), rect) << component->getName();

    for (int mode : { 0, 1 })
    {
        test::ScopedTheme theme(mode);
        const auto image = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
        // The lines between strips fall on the column starts, 4 + 148 = 152 and 4 + 2 * 148 = 300.
        EXPECT_TRUE(test::pixelIs(image, 152, 100, theme::Palette::outline, 30)) << mode;
        EXPECT_TRUE(test::pixelIs(image, 300, 100, theme::Palette::outline, 30)) << mode;
    }

    // The side margins of 4 leave 12 pixels, so each column gets 4. The panel is lower than its
    // 24-pixel title row, so sizes have to stop at 0 and not turn negative.
    panel.setSize(20, 10);
    EXPECT_EQ(panel.columnWidth, 4);
    EXPECT_GE(first.slot1.volumeKnob.getHeight(), 0);
    EXPECT_GE(last.highCutKnob.getWidth(), 0);
}
} // namespace quillon
