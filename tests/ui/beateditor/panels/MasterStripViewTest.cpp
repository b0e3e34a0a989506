/*
 * Drives the master strip's knobs against a real processor in a headless host. Values are checked
 * in both directions: a slider change must reach the host parameter, and a parameter change must
 * show on the slider. Reset gestures, the EDIT button and the layout of a narrow strip are
 * exercised by calling the handlers directly, so no window or message loop is involved.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/ProjectStateService.h"
#include "support/GTestPrinters.h"
#include "support/HeadlessHost.h"
#include "support/MouseEvents.h"
#include "ui/beateditor/panels/MasterStripView.h"
#include "ui/shell/theme/ComponentFlags.h"

namespace quillon::test
{
namespace
{
// The strip is built from the host's processor, so host must stay declared before it; that order
// also destroys the strip first.
struct MasterStripRig
{
    MasterStripRig() : strip(host.processor()) { strip.setBounds(0, 0, 452, 82); }

    // The id must name an existing parameter, because the lookup result is dereferenced unchecked.
    juce::RangedAudioParameter& parameter(const char* id) { return *host.processor().parameterState.getParameter(id); }

    HeadlessHost host;
    MasterStripView strip;
};
} // namespace

TEST(MasterStripView, KnobsFollowTheirParametersAndShowTheirTexts)
{
    MasterStripRig rig;
    auto& swing = *rig.strip.knobs[0];
    EXPECT_EQ(swing.valueText(swing.slider.getValue()), juce::String("Off"));

    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // parameter can be read on the next line.
    swing.slider.setValue(0.04, juce::sendNotificationSync);
    EXPECT_NEAR(rig.parameter("Swing").convertFrom0to1(rig.parameter("Swing").getValue()), 0.04, 1e-6);
    EXPECT_EQ(swing.valueText(swing.slider.getValue()), juce::String("51%"));
    // 0.05 is 1.25 steps of 0.04 and snaps back to one step.
    swing.slider.setValue(0.05, juce::sendNotificationSync);
    EXPECT_NEAR(swing.slider.getValue(), 0.04, 1e-9) << "one step is 0.04";

    rig.host.setParameter(rig.parameter("MasterLow"), 3.5f);
    EXPECT_NEAR(rig.strip.knobs[1]->slider.getValue(), 3.5, 1e-6) << "automation shows at once";
    EXPECT_EQ(rig.strip.knobs[1]->valueText(rig.strip.knobs[1]->slider.getValue()), juce::String("+3.5 dB"));
    EXPECT_TRUE(theme::hasFlag(rig.strip.knobs[1]->slider, theme::flags::bipolar));
    EXPECT_FALSE(theme::hasFlag(rig.strip.knobs[4]->slider, theme::flags::bipolar));

    EXPECT_FALSE(rig.host.processor().projectState->undoManager.canUndo())
        << "host parameters stay out of the project's undo history";
}

TEST(MasterStripView, DoubleClickAndAltClickOnPunchSetItsOwnResetValue)
{
    MasterStripRig rig;
    auto& punch = *rig.strip.knobs[4];
    auto& parameter = rig.parameter("MasterPunch");
    // getValue is normalised to 0..1, so it is converted back to the parameter's own range before
    // comparing.
    const auto plain = [&parameter] { return parameter.convertFrom0to1(parameter.getValue()); };

    rig.host.setParameter(parameter, 0.2f);
    EXPECT_NEAR(punch.slider.getValue(), 0.2, 1e-6);
    punch.slider.mouseDoubleClick(mouseEventAt(punch.slider, { 18.0f, 18.0f }, {}, 2));
    EXPECT_NEAR(plain(), 0.75, 1e-6);

    // Moving away from 0.75 first means that the value checked below can come only from the
    // Alt-click.
    rig.host.setParameter(parameter, 0.0f);
    EXPECT_EQ(punch.valueText(punch.slider.getValue()), juce::String("Off"));
    const auto alt = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    punch.slider.mouseDown(mouseEventAt(punch.slider, { 18.0f, 18.0f }, alt));
    punch.slider.mouseUp(mouseEventAt(punch.slider, { 18.0f, 18.0f }, alt));
    EXPECT_NEAR(plain(), 0.75, 1e-6);
    EXPECT_EQ(punch.valueText(punch.slider.getValue()), juce::String("75%"));

    // Swing returns to 0 where Punch went to 0.75, so the reset value belongs to the knob.
    auto& swing = *rig.strip.knobs[0];
    rig.host.setParameter(rig.parameter("Swing"), 0.5f);
    swing.slider.mouseDoubleClick(mouseEventAt(swing.slider, { 18.0f, 18.0f }, {}, 2));
    EXPECT_NEAR(swing.slider.getValue(), 0.0, 1e-9);
}

TEST(MasterStripView, EditOpensTheSwingPickerAndANarrowStripHidesTheEqKnobs)
{
    MasterStripRig rig;
    int opened = 0;
    rig.strip.onEditSwingTracks = [&opened] { ++opened; };
    rig.strip.editButton.onClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(rig.strip.editButton.getTooltip(), juce::String("Choose which tracks the swing applies to."));

    // At 140 wide only the swing knob keeps a width; the others are laid out with width 0.
    rig.strip.setBounds(0, 0, 140, 82);
    EXPECT_EQ(rig.strip.knobs[0]->getWidth(), 82);
    for (size_t k = 1; k < rig.strip.knobs.size(); ++k)
        EXPECT_EQ(rig.strip.knobs[k]->getWidth(), 0) << "knob " << k;
    // The bounds are relative to the knob: a 36 high slider centred in 42 leaves 3 above it.
    EXPECT_EQ(rig.strip.knobs[0]->slider.getBounds(), juce::Rectangle<int>(0, 3, 36, 36));
}
} // namespace quillon::test
