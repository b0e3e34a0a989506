/*
 * Builds a captioned rotary knob and links its slider to a plugin parameter. The view sets up
 * slider and caption, flags the slider when the parameter's default is central, and lays both out
 * again on each resize. Double clicks arrive through a mouse listener on the children and either
 * run the owner's callback or reset the parameter. The link itself is a separate object made after
 * the view, which must be destroyed while the slider still exists.
 */
#include "ui/shell/widgets/ParameterSliderView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/processor/QuillonAudioProcessor.h"
#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
// An empty caption falls back to the parameter's own name, cut to 64 characters. With no parameter
// the caption stays as given, even when empty.
ParameterSliderView::ParameterSliderView(QuillonAudioProcessor& owner, juce::RangedAudioParameter* boundParameter,
                                         const juce::String& captionTitle)
    : processor(owner), parameterState(owner.parameterState), parameter(boundParameter),
      captionText(captionTitle.isNotEmpty() || boundParameter == nullptr ? captionTitle : boundParameter->getName(64))
{
    addAndMakeVisible(slider);
    slider.setLookAndFeel(&knobLookAndFeel);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 16);

    addAndMakeVisible(caption);
    caption.setColour(juce::Label::textColourId, theme::Palette::textSecondary);
    caption.setFont(theme::Fonts::regular(12.0f));
    caption.setJustificationType(juce::Justification::centred);
    caption.setText(captionText, juce::dontSendNotification);

    // Listening to nested children too is what brings double clicks on the slider and caption to
    // mouseDoubleClick.
    addMouseListener(this, true);
    _updateBipolar();
}

ParameterSliderView::~ParameterSliderView()
{
    removeMouseListener(this);
    slider.setLookAndFeel(nullptr);
}

bool ParameterSliderView::isBipolarDefault(float normalisedDefault)
{
    // The default is normalised, so a linear -12..12 range with default 0 gives 0.5 and counts as
    // bipolar, while 0.48 does not.
    return std::abs(normalisedDefault - 0.5f) < 0.01f;
}

void ParameterSliderView::_updateBipolar()
{
    const bool bipolar = parameter != nullptr && isBipolarDefault(parameter->getDefaultValue());
    theme::setFlag(slider, theme::flags::bipolar, bipolar);
    slider.repaint();
}

void ParameterSliderView::mouseDoubleClick(const juce::MouseEvent&)
{
    // A callback replaces the reset entirely.
    if (onDoubleClick)
    {
        onDoubleClick();
        return;
    }
    // Both calls use the normalised 0..1 scale, so no range conversion is needed.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
}

void ParameterSliderView::resized()
{
    const int w = getWidth(), h = getHeight();
    const int c = std::min(h, 12);
    caption.setBounds(0, 0, w, c);
    const auto font = theme::Fonts::regular(12.0f);
    if (caption.getFont() != font)
        caption.setFont(font);

    // For an 80 x 100 view the side inset is 6, the slider 68 wide and min(86, 89) = 86 high.
    const int sliderWidth = std::max(w - 2 * (w / 12), 0);
    slider.setBounds(w / 12, c, sliderWidth, std::min(std::max(h - c - 2, 0), sliderWidth + 21));

    const int boxWidth = (int) ((float) w * 1.5f), boxHeight = 17;
    // The stored size starts at -1, so the first layout passes it on and later ones do so only on
    // a change.
    if (boxWidth != textBoxWidth || boxHeight != textBoxHeight)
    {
        textBoxWidth = boxWidth;
        textBoxHeight = boxHeight;
        slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, boxWidth, boxHeight);
    }
}

juce::String ParameterSliderView::getTooltip() { return slider.getTooltip(); }

QmvSliderAttachment::QmvSliderAttachment(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                                         juce::Slider& slider, const juce::String& attachmentName, double interval)
    : name(attachmentName)
{
    auto* parameter = state.getParameter(parameterID);
    // An unknown id leaves the attachment null and the slider untouched.
    if (parameter == nullptr)
        return;
    attachment = std::make_unique<juce::SliderParameterAttachment>(*parameter, slider, state.undoManager);

    const auto range = parameter->getNormalisableRange();
    // The step is stored as a float, so 0.005 is matched with a tolerance.
    if (interval <= 0.0 && std::abs((double) range.interval - 0.005) < 1e-6)
        interval = 0.01;
    // This must follow the attachment, whose constructor sets the slider's range itself. Skewed
    // ranges are left alone because the replacement has a skew of 1 and would flatten them.
    if (interval > 0.0 && range.skew == 1.0f && ! range.symmetricSkew)
    {
        // Read before the range changes and put back silently, so the new step does not write to
        // the parameter.
        const double value = slider.getValue();
        slider.setNormalisableRange({ (double) range.start, (double) range.end, interval, 1.0, false });
        slider.setValue(value, juce::dontSendNotification);
    }
}

QmvSliderAttachment::~QmvSliderAttachment()
{
    std::fputs(("~QmvSliderAttachment: " + name + "\n").toRawUTF8(), stderr);
    std::fflush(stderr);
    attachment.reset();
}
} // namespace quillon
