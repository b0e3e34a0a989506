/*
 * Draws the randomiser's text buttons flat, with the toggle state choosing fill, outline and text
 * colour. Background and text are separate LookAndFeel callbacks, so both read the toggle state
 * for themselves.
 */
#include "ui/browsers/RandomiserSliderCustomLookAndFeel.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
void RandomiserSliderCustomLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                             const juce::Colour& backgroundColour, bool highlighted,
                                                             bool down)
{
    // Other kinds of button keep the stock V4 background.
    if (dynamic_cast<juce::TextButton*>(&button) == nullptr)
    {
        juce::LookAndFeel_V4::drawButtonBackground(g, button, backgroundColour, highlighted, down);
        return;
    }
    using theme::Palette;
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // The half-pixel inset puts the one-pixel outline on whole pixels: at width 30 the right edge
    // lies at 29.5 and the stroke covers 29 to 30.
    const juce::Rectangle<float> inner { 0.5f, 0.5f, w - 1.0f, h - 1.0f };
    if (button.getToggleState())
    {
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(0.0f, 0.0f, w, h, 4.0f);
        g.setColour(Palette::accent);
    }
    else
    {
        // Hover changes only a button that is off; a lit one looks the same under the mouse.
        g.setColour(highlighted ? Palette::surfaceRaised : Palette::surface);
        g.fillRoundedRectangle(inner, 4.0f);
        g.setColour(Palette::outline);
    }
    // Uses the outline colour that the branch above set last.
    g.drawRoundedRectangle(inner, 4.0f, 1.0f);
}

juce::Font RandomiserSliderCustomLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return theme::Fonts::regular(11.0f);
}

void RandomiserSliderCustomLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted,
                                                       bool down)
{
    juce::ignoreUnused(highlighted, down);
    g.setFont(getTextButtonFont(button, button.getHeight()));
    g.setColour(button.getToggleState() ? theme::Palette::accentText : theme::Palette::textSecondary);
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, false);
}
} // namespace quillon
