/*
 * Paints flat rounded buttons in two styles chosen by useOnColour. The background and text methods
 * each derive the same on and hot states from the button, and on wins over hot. In the tinted
 * style the colour comes from onColour and an idle button has no background; in the other style
 * the accent marks an on button. No state is kept between paints.
 */
#include "ui/beateditor/BeatEditorRawButtonComponentLookAndFeel.h"

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
// The walk goes up through the parents, so a button inside a disabled row counts as disabled too.
bool isDisabled(const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return true;
    return false;
}

juce::Colour scaledAlpha(juce::Colour colour, float factor)
{
    // A factor of 0.4 turns alpha 255 into 102. The cap keeps a factor above 1 from wrapping round
    // in the eight-bit cast.
    return colour.withAlpha((juce::uint8) std::min(255, juce::roundToInt((float) colour.getAlpha() * factor)));
}

juce::Rectangle<float> outlineArea(const juce::Component& c)
{
    // A one-pixel line is centred on its path, so the half-pixel inset keeps it whole: a width of
    // 40 gives a path from 0.5 to 39.5. The lower limit of 0 covers components narrower than a
    // pixel.
    return { 0.5f, 0.5f, std::max((float) c.getWidth() - 1.0f, 0.0f), std::max((float) c.getHeight() - 1.0f, 0.0f) };
}
} // namespace

BeatEditorRawButtonComponentLookAndFeel::BeatEditorRawButtonComponentLookAndFeel(juce::Colour on, bool useOn)
    : onColour(on), useOnColour(useOn)
{
}

void BeatEditorRawButtonComponentLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                                   const juce::Colour&, bool highlighted, bool down)
{
    using theme::Palette;
    const bool on = button.getToggleState();
    const bool hot = highlighted || down;
    const float alpha = isDisabled(button) ? 0.4f : 1.0f;
    const auto area = button.getLocalBounds().toFloat();

    if (useOnColour)
    {
        if (on)
        {
            g.setColour(scaledAlpha(Palette::surface.interpolatedWith(onColour, 0.22f), alpha));
            g.fillRoundedRectangle(area, 4.0f);
            g.setColour(scaledAlpha(onColour, alpha));
            g.drawRoundedRectangle(outlineArea(button), 4.0f, 1.0f);
        }
        else if (hot)
        {
            // Only a hovered or pressed button gets a fill here; an idle one leaves the row behind
            // it visible.
            g.setColour(Palette::surfaceRaised);
            g.fillRoundedRectangle(area, 4.0f);
        }
        return;
    }

    if (on)
    {
        auto fill = Palette::accentSoft;
        // Hovering brightens each channel by dividing its distance to 255 by 1.08: 100 becomes
        // 111, and 255 stays as it is, so nothing can overflow.
        if (hot)
            fill = juce::Colour::fromRGBA((juce::uint8)(255 - (255 - fill.getRed()) / 1.08),
                                          (juce::uint8)(255 - (255 - fill.getGreen()) / 1.08),
                                          (juce::uint8)(255 - (255 - fill.getBlue()) / 1.08), fill.getAlpha());
        g.setColour(fill);
        g.fillRoundedRectangle(area, 4.0f);
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(outlineArea(button), 4.0f, 1.0f);
    }
    else
    {
        g.setColour(hot ? Palette::surfaceRaised : Palette::surface);
        g.fillRoundedRectangle(area, 4.0f);
    }
}

void BeatEditorRawButtonComponentLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button,
                                                             bool highlighted, bool down)
{
    using theme::Palette;
    const bool on = button.getToggleState();
    const bool hot = highlighted || down;
    if (useOnColour)
    {
        const auto colour = on ? onColour : hot ? Palette::textPrimary : Palette::textMuted;
        g.setColour(scaledAlpha(colour, isDisabled(button) ? 0.4f : 1.0f));
        g.setFont(on ? theme::Fonts::semiBold(11.5f) : theme::Fonts::regular(11.5f));
        g.drawFittedText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
        return;
    }
    g.setColour(on ? Palette::accentText : hot ? Palette::textPrimary : Palette::textSecondary);
    g.setFont(on ? theme::Fonts::semiBold(12.0f, 0.05f) : theme::Fonts::regular(12.0f, 0.05f));
    // The text starts 4 pixels in and the width shrinks by the same 4, so it still ends at the
    // right edge.
    g.drawFittedText(button.getButtonText(), { 4, 0, std::max(button.getWidth() - 4, 0), button.getHeight() },
                     juce::Justification::centredLeft, 1);
}
} // namespace quillon
