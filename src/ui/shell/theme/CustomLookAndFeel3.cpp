/*
 * Draws borderless text buttons and a shaded round knob. JUCE calls the button background method
 * before the text method, and here the first paints nothing visible, so the label's colour alone
 * shows the hover state. Button colours are read from the palette at each paint, while the knob's
 * are literals that a theme switch leaves alone.
 */
#include "ui/shell/theme/CustomLookAndFeel3.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void CustomLookAndFeel3::drawButtonBackground(juce::Graphics& g, juce::Button&, const juce::Colour&, bool, bool)
{
    g.fillAll(juce::Colours::transparentBlack);
}

// Same face and height as drawButtonText sets, so a width measured with this font fits the drawn
// label.
juce::Font CustomLookAndFeel3::getTextButtonFont(juce::TextButton&, int) { return theme::Fonts::regular(13.5f); }

void CustomLookAndFeel3::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setFont(theme::Fonts::regular(13.5f));
    g.setColour(highlighted ? theme::Palette::accent : theme::Palette::textPrimary);
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void CustomLookAndFeel3::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider&)
{
    // The halves are integer divisions: 41 x 50 gives min(20, 25) - 4 = 16. The 4 px outline is
    // centred on the circle's edge and reaches 2 px past it, within the 4 px margin.
    const float radius = (float) (std::min(width / 2, height / 2) - 4);
    const float cx = (float) x + (float) width * 0.5f, cy = (float) y + (float) height * 0.5f;
    const auto circle = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre({ cx, cy });

    g.setColour(juce::Colour(0xff222222u));
    g.fillEllipse(circle);
    // The cast selects the 0 to 255 overload of withAlpha; 0x1a is about 10%. The white fades out
    // at mid-height and the black below mirrors it.
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::white.withAlpha((juce::uint8) 0x1a), (float) y,
                                                     juce::Colours::white.withAlpha((juce::uint8) 0),
                                                     (float) y + (float) height / 2.0f));
    g.fillEllipse(circle);
    g.setGradientFill(juce::ColourGradient::vertical(
        juce::Colours::black.withAlpha((juce::uint8) 0x1a), (float) (y + height),
        juce::Colours::black.withAlpha((juce::uint8) 0), (float) y + (float) height / 2.0f));
    g.fillEllipse(circle);
    g.setColour(juce::Colours::black);
    g.drawEllipse(circle, 4.0f);

    juce::Path pointer;
    // Built around the origin and pointing up, so the rotation must come before the move to the
    // centre. Position 0.5 between angles -2 and 2 gives 0, straight up.
    pointer.addRectangle(-1.5f, -radius, 3.0f, 8.0f);
    const float angle = startAngle + position * (endAngle - startAngle);
    g.setColour(juce::Colour(0xffea5254u));
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(cx, cy));
}
} // namespace quillon
