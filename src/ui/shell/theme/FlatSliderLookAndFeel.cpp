/*
 * Draws a slider as track, accent fill and thumb, in that order so that the thumb covers the end
 * of the fill. The slider style is ignored, so the drawing is horizontal whatever the style. The
 * text box is JUCE's stock label restyled from the palette.
 */
#include "ui/shell/theme/FlatSliderLookAndFeel.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
// JUCE's stock label drawing asks here for its font, so this size applies whatever font a label
// was given.
juce::Font FlatSliderLookAndFeel::getLabelFont(juce::Label&) { return Fonts::regular(14.0f); }

void FlatSliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The inset equals the thumb's radius, so the whole thumb stays within the width at both ends.
    const float left = (float) x + 7.0f, right = (float) (x + width) - 7.0f;
    const float cy = (float) y + (float) height / 2.0f;
    // The inner max keeps the limits in order when the width is below 14: at x 0 and width 10,
    // right is 3 and left 7, and the thumb stays at 7.
    const float tx = juce::jlimit(left, std::max(left, right), sliderPos);

    g.setColour(Palette::surfaceRaised);
    g.fillRoundedRectangle(left, cy - 2.0f, (float) width - 14.0f, 4.0f, 2.0f);
    g.setColour(Palette::accent);
    g.fillRoundedRectangle(left, cy - 2.0f, tx - left, 4.0f, 2.0f);

    const bool active = slider.isMouseOverOrDragging();
    g.setColour(active ? juce::Colour(0xffffffffu) : Palette::textPrimary);
    g.fillEllipse(tx - 7.0f, cy - 7.0f, 14.0f, 14.0f);
}

juce::Label* FlatSliderLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    // The label belongs to the slider that asked for it. Its colours are copied now, so a later
    // theme switch does not reach an existing box.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox(slider);
    label->setFont(Fonts::regular(14.0f));
    label->setColour(juce::Label::textColourId, Palette::textPrimary);
    label->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setJustificationType(juce::Justification::centredRight);
    return label;
}
} // namespace quillon::theme
