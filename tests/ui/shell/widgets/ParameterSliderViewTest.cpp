/*
 * Checks the knob view with its caption, and the attachment that ties a slider to a parameter of
 * the processor's value tree state. Most tests build a full processor, put a view on one of its
 * parameters and then read the slider, the caption or the parameter back. The attachment tests use
 * bare sliders, so the step and skew they find come from the attachment and not from the view.
 * Changes are sent synchronously, which lets a test read the parameter on the next line.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/MouseEvents.h"
#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ParameterSliderView.h"

namespace quillon::test
{
namespace
{
// An unknown id is reported as a failure but does not stop the test; the null pointer is still
// returned to the caller.
juce::RangedAudioParameter* parameter(QuillonAudioProcessor& processor, const char* id)
{
    auto* p = processor.parameterState.getParameter(id);
    EXPECT_NE(p, nullptr) << id;
    return p;
}

// A processor with one skewed parameter, for the attachment alone.
struct SkewedProcessor : juce::AudioProcessor
{
    // The range runs from 20 to 20000 in whole steps with a skew of 0.3. There is no undo manager,
    // hence the nullptr.
    juce::AudioProcessorValueTreeState state {
        *this,
        nullptr,
        "state",
        { std::make_unique<juce::AudioParameterFloat>(
            "skewed", "Skewed", juce::NormalisableRange<float>(20.0f, 20000.0f, 1.0f, 0.3f), 1000.0f) }
    };
    const juce::String getName() const override { return "skewed"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};
} // namespace

TEST(ParameterSliderView, BipolarWhenTheDefaultSitsInTheMiddle)
{
    // Values are normalised defaults. The middle has a small tolerance: 0.495 and 0.505 still
    // count as centred, 0.489 does not.
    for (const auto& [value, bipolar] :
         { std::pair { 0.5f, true }, { 0.495f, true }, { 0.505f, true }, { 0.489f, false }, { 0.0f, false } })
        EXPECT_EQ(ParameterSliderView::isBipolarDefault(value), bipolar) << value;

    QuillonAudioProcessor processor;
    ParameterSliderView pan(processor, parameter(processor, "Pan0"), "Pan");
    EXPECT_TRUE(theme::hasFlag(pan.slider, theme::flags::bipolar));
    // With an empty caption the view falls back on the parameter's own name, asked for with at
    // most 64 characters.
    ParameterSliderView decay(processor, parameter(processor, "Decay0"), {});
    EXPECT_FALSE(theme::hasFlag(decay.slider, theme::flags::bipolar));
    EXPECT_EQ(decay.captionText, parameter(processor, "Decay0")->getName(64));
    EXPECT_EQ(pan.caption.getText(), "Pan");
}

TEST(ParameterSliderView, LayoutOfASixtyByEightyKnob)
{
    QuillonAudioProcessor processor;
    ParameterSliderView view(processor, parameter(processor, "Pan0"), "Pan");
    view.setSize(60, 80);
    // The caption takes the top 12 pixels. The slider is inset by 5 on both sides, 60 - 10 = 50,
    // and leaves 2 free at the bottom, 80 - 12 - 2 = 66.
    EXPECT_EQ(view.caption.getBounds(), juce::Rectangle<int>(0, 0, 60, 12));
    EXPECT_EQ(view.slider.getBounds(), juce::Rectangle<int>(5, 12, 50, 66));
    EXPECT_EQ(view.slider.getTextBoxWidth(), 90);
    EXPECT_EQ(view.slider.getTextBoxHeight(), 17);
    EXPECT_TRUE(view.slider.isTextBoxEditable());

    // The caption keeps its height when space is short and the slider takes the loss: 20 - 12 - 2
    // = 6.
    view.setSize(60, 20);
    EXPECT_EQ(view.caption.getHeight(), 12);
    EXPECT_EQ(view.slider.getHeight(), 6);
}

TEST(ParameterSliderView, DoubleClickSetsTheDefaultAndKnobMovesStayOutOfTheUndoHistory)
{
    QuillonAudioProcessor processor;
    auto* pan = parameter(processor, "Pan0");
    ParameterSliderView view(processor, pan, "Pan");
    view.setSize(60, 80);
    // Held by pointer so that the test can destroy it early, while the view and its slider are
    // still alive.
    auto attachment =
        std::make_unique<QmvSliderAttachment>(processor.parameterState, "Pan0", view.slider, "Test/Pan0", 0.0);
    auto& undo = processor.projectState->undoManager;
    // Starts from an empty history, so whatever the set-up recorded cannot be mistaken for a knob
    // move.
    undo.clearUndoHistory();

    view.slider.setValue(0.6, juce::sendNotificationSync);
    EXPECT_NEAR(pan->convertFrom0to1(pan->getValue()), 0.6f, 1e-4f);
    view.mouseDoubleClick(mouseEventAt(view, { 30.0f, 40.0f }, {}, 2));
    EXPECT_NEAR(pan->getValue(), pan->getDefaultValue(), 1e-6f);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.getNumActionsInCurrentTransaction(), 0);

    int custom = 0;
    // A callback set by the owner is run once for the double click.
    view.onDoubleClick = [&] { ++custom; };
    view.mouseDoubleClick(mouseEventAt(view, { 30.0f, 40.0f }, {}, 2));
    EXPECT_EQ(custom, 1);

    // The capture has to start before the reset, because the destructor writes its line to stderr.
    CapturedOutput output;
    attachment.reset();
    EXPECT_NE(output.err().find("~QmvSliderAttachment: Test/Pan0\n"), std::string::npos);
}

TEST(QmvSliderAttachment, FineStepsBecomeHundredthsAndOtherRangesStay)
{
    QuillonAudioProcessor processor;
    juce::Slider slider;
    QmvSliderAttachment attack(processor.parameterState, "Attack0", slider, "Test/Attack0", 0.0);
    // The slider steps in hundredths, so 0.333 below snaps to 0.33 before it reaches the
    // parameter.
    EXPECT_DOUBLE_EQ(slider.getInterval(), 0.01);
    slider.setValue(0.333, juce::sendNotificationSync);
    auto* parameter = processor.parameterState.getParameter("Attack0");
    EXPECT_NEAR(parameter->convertFrom0to1(parameter->getValue()), 0.33f, 1e-4f);

    // An id the state does not know creates no inner attachment, and the slider keeps the step of
    // 0.5 it had before.
    juce::Slider unbound;
    unbound.setRange(0.0, 5.0, 0.5);
    QmvSliderAttachment missing(processor.parameterState, "NoSuchParameter", unbound, "Test/None", 0.1);
    EXPECT_EQ(missing.attachment, nullptr);
    EXPECT_DOUBLE_EQ(unbound.getInterval(), 0.5);

    SkewedProcessor skewed;
    juce::Slider knob;
    QmvSliderAttachment skew(skewed.state, "skewed", knob, "Test/Skewed", 0.1);
    // A step of 1 is coarse enough to be left alone, and the parameter's skew is carried over to
    // the slider.
    EXPECT_DOUBLE_EQ(knob.getInterval(), 1.0);
    EXPECT_NEAR(knob.getSkewFactor(), 0.3, 1e-6);
}

TEST(ParameterSliderView, PaintsInBothThemes)
{
    QuillonAudioProcessor processor;
    for (int mode : { 0, 1 })
    {
        // The theme is set before the view is built and lasts for one pass of the loop.
        ScopedTheme themeMode(mode);
        ParameterSliderView view(processor, parameter(processor, "Pan0"), "Pan");
        view.setSize(60, 80);
        const auto image = paintImage(60, 80, [&](juce::Graphics& g) { view.paintEntireComponent(g, false); });
        // Counts pixels near a colour instead of probing fixed points, so the check does not hang
        // on where the ring or the letters fall.
        EXPECT_GT(countPixels(image, theme::Palette::outlineStrong, 20), 20) << mode;
        EXPECT_GT(countPixels(image, theme::Palette::textSecondary, 40), 3) << "caption, mode " << mode;
    }
}
} // namespace quillon::test
