/*
 * Draws flat controls in two fixed colours: the base colour is the background or track, and the
 * fill colour marks an on state, a value or label text. Each method paints from its arguments and
 * the widget's current state, and keeps nothing between calls.
 */
#include "ui/shell/theme/CustomLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace quillon
{
void CustomLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    const float fontSize = std::min(0.75f * (float) h, 15.0f);
    // The whole background shows the toggle state; no tick box is drawn.
    g.fillAll(juce::Colour(button.getToggleState() ? fillColour : baseColour));

    g.setColour(
        button.findColour(juce::ToggleButton::textColourId).withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));
    g.setFont(fontSize);
    // The text inset grows with the font: at height 16 the font is 12 and the text starts at 23.
    const int k = juce::roundToInt(1.1f * fontSize) + 10;
    g.drawFittedText(button.getButtonText(), k, 0, std::max(w - k - 2, 0), h, juce::Justification::centredLeft, 10);
}

void CustomLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label)
{
    // The open text editor shows the text, so painting it here as well would double it.
    if (label.isBeingEdited())
        return;
    const auto font = getLabelFont(label);
    const auto area = label.getBorderSize().subtractedFrom(label.getLocalBounds());
    g.setColour(juce::Colour(fillColour));
    g.setFont(font);
    // Only whole lines count, but at least one: a 40 px area with a 15 px font gets two.
    const int lines = std::max(1, (int) ((float) area.getHeight() / font.getHeight()));
    g.drawFittedText(label.getText(), area, label.getJustificationType(), lines, label.getMinimumHorizontalScale());
}

void CustomLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                         float, juce::Slider::SliderStyle, juce::Slider&)
{
    g.setColour(juce::Colour(baseColour));
    g.fillRect(x, y, width, height);
    g.setColour(juce::Colour(fillColour));
    // sliderPos is a y coordinate, so the bar fills from there down to the bottom: with y 0,
    // height 100 and position 30 it is 70 high.
    g.fillRect(juce::Rectangle<float>((float) x, sliderPos, (float) width, (float) (y + height) - sliderPos));
}

void CustomLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                         float startAngle, float endAngle, juce::Slider&)
{
    const float side = (float) std::min(width, height);
    const auto square =
        juce::Rectangle<float>(side, side).withCentre(juce::Rectangle<int>(x, y, width, height).toFloat().getCentre());

    juce::Path whole;
    whole.addPieSegment(square, startAngle, endAngle, 0.6f);
    g.setColour(juce::Colour(baseColour));
    g.fillPath(whole);

    juce::Path value;
    // Painted over the full ring, this covers the part up to the value: from angle 4 to 8,
    // position 0.25 ends at 5.
    value.addPieSegment(square, startAngle, startAngle + position * (endAngle - startAngle), 0.6f);
    g.setColour(juce::Colour(fillColour));
    g.fillPath(value);
}
} // namespace quillon
