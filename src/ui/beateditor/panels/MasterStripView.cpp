/*
 * Builds and paints a strip of five rotary knobs with an EDIT button beside the first. The
 * constructor makes one Knob for each entry of masterStripKnobs(), and each Knob ties its slider
 * to a parameter of the processor through its attachment. A slider change repaints the text at its
 * right, which paint() reads afresh from the slider. EDIT only forwards to onEditSwingTracks, so
 * the owner decides what opens.
 */
#include "ui/beateditor/panels/MasterStripView.h"

#include <algorithm>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/beateditor/panels/PadPanelLayouts.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

MasterStripView::Knob::Knob(QuillonAudioProcessor& processor, const MasterStripKnobSpec& spec)
    : caption(spec.caption), valueText(spec.valueText)
{
    slider.setLookAndFeel(&lookAndFeel);
    slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    // JUCE measures these angles clockwise from the top: 1.25 pi is 225 degrees (lower left) and
    // 2.75 pi is 495 degrees (lower right), a sweep of 270 degrees through the top.
    slider.setRotaryParameters(juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    slider.setTooltip(helpText(spec.helpKey));
    slider.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    theme::setFlag(slider, theme::flags::bipolar, spec.bipolar);
    addAndMakeVisible(slider);

    attachment = std::make_unique<QmvSliderAttachment>(processor.parameterState, spec.parameterID, slider,
                                                       juce::String("MasterStrip/") + spec.caption, spec.interval);
    // The strip's own reset value, in place of the parameter default the attachment installed.
    slider.setDoubleClickReturnValue(true, spec.doubleClickValue);
    // Only the text needs this repaint, since the slider redraws itself. The text starts at 41: 36
    // units of knob and a gap of 5, as in paint() and resized().
    slider.onValueChange = [this] { repaint(41, 0, std::max(0, getWidth() - 41), getHeight()); };
}

MasterStripView::Knob::~Knob()
{
    // The attachment goes while the slider it refers to still exists; after that the slider drops
    // its pointer to the look-and-feel.
    attachment.reset();
    slider.setLookAndFeel(nullptr);
}

void MasterStripView::Knob::paint(juce::Graphics& g)
{
    const float width = (float) std::max(0, getWidth() - 41);
    const float half = (float) getHeight() / 2.0f;
    g.setColour(Palette::textPrimary);
    g.setFont(theme::Fonts::semiBold(13.5f, 0.04f));
    g.drawText(caption, juce::Rectangle<float>(41.0f, 0.0f, width, half), juce::Justification::bottomLeft, false);
    g.setColour(Palette::textSecondary);
    g.setFont(theme::Fonts::regular(12.0f));
    g.drawText(valueText(slider.getValue()), juce::Rectangle<float>(41.0f, half, width, (float) getHeight() - half),
               juce::Justification::topLeft, false);
}

// Centres the 36-unit slider vertically: a height of 50 puts it at y = 7.
void MasterStripView::Knob::resized() { slider.setBounds(0, (getHeight() - 36) / 2, 36, 36); }

MasterStripView::MasterStripView(QuillonAudioProcessor& processor)
{
    const auto& specs = masterStripKnobs();
    // The knobs, the specs and the layout's rectangles share one index, so all three must keep the
    // same order.
    for (size_t k = 0; k < knobs.size(); ++k)
    {
        knobs[k] = std::make_unique<Knob>(processor, specs[k]);
        addAndMakeVisible(*knobs[k]);
    }

    editButton.setLookAndFeel(&buttonLookAndFeel);
    theme::setFlag(editButton, theme::flags::ghost, true);
    editButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    editButton.setTooltip(helpText("master.swingEdit"));
    editButton.onClick = [this] {
        // Calling an empty std::function throws, so the button does nothing until an owner sets
        // the callback.
        if (onEditSwingTracks)
            onEditSwingTracks();
    };
    addAndMakeVisible(editButton);
}

MasterStripView::~MasterStripView() { editButton.setLookAndFeel(nullptr); }

void MasterStripView::paint(juce::Graphics& g)
{
    theme::drawPanel(g, getLocalBounds().toFloat().reduced(0.5f), 10.0f);
    g.setColour(Palette::textSecondary);
    g.setFont(theme::Fonts::semiBold(12.5f, 0.16f));
    g.drawText("MASTER", juce::Rectangle<float>(12.0f, 8.0f, (float) getWidth() - 24.0f, 16.0f),
               juce::Justification::centredLeft, false);
}

void MasterStripView::resized()
{
    const auto layout = masterStripLayout(getWidth(), getHeight());
    editButton.setBounds(layout.edit);
    for (size_t k = 0; k < knobs.size(); ++k)
        knobs[k]->setBounds(layout.knobs[k]);
}
} // namespace quillon
