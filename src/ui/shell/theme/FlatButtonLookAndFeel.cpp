/*
 * Paints a text button in two steps, background then label, both driven by the toggle, enabled and
 * mouse states. Height alone picks the corner radius and the font size. The helpers are static and
 * keep no state, so the same button gives the same result wherever they are called.
 */
#include "ui/shell/theme/FlatButtonLookAndFeel.h"

#include <algorithm>

#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
// The test uses the frame's height, one less than the button's: 21 gives 4, 22 gives 6.
float FlatButtonLookAndFeel::cornerRadius(int height) { return height - 1 > 20 ? 6.0f : 4.0f; }

juce::Font FlatButtonLookAndFeel::font(const juce::Button& button)
{
    const int h = button.getHeight();
    // Heights up to 16 get 11, 17 to 20 get 12, and 21 or more get 13.
    const float size = h < 17 ? 11.0f : (h < 21 ? 12.0f : 13.0f);
    return button.getToggleState() ? Fonts::semiBold(size, 0.04f) : Fonts::regular(size, 0.04f);
}

void FlatButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool down)
{
    // One pixel less than the button, starting at 0.5, puts the 1 px outline on whole pixels: a
    // width of 100 spans 0.5 to 99.5. fillRaised uses the same origin.
    const float w = (float) std::max(button.getWidth() - 1, 0), h = (float) std::max(button.getHeight() - 1, 0);
    const juce::Rectangle<float> frame(0.5f, 0.5f, w, h);
    const float radius = cornerRadius(button.getHeight());

    if (button.getToggleState())
    {
        // An on button ends here, with no outline and no change for hover, press or disabled.
        g.setColour(Palette::accent);
        g.fillRoundedRectangle(frame, radius);
        return;
    }

    if ((highlighted || down) && button.isEnabled())
        fillRaised(g, Palette::surfaceRaised, w, h, radius);
    else if (! hasFlag(button, flags::ghost))
        fillRaised(g, Palette::surface, w, h, radius);

    g.setColour(Palette::outline);
    g.drawRoundedRectangle(frame, radius, 1.0f);
}

void FlatButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont(font(button));
    // Disabled is tested first, so a disabled button has faint text even when it is on.
    g.setColour(! button.isEnabled() ? Palette::textFaint
                                     : (button.getToggleState() ? Palette::textOnAccent : Palette::textPrimary));
    g.drawFittedText(button.getButtonText(), { 4, 0, std::max(button.getWidth() - 8, 0), button.getHeight() },
                     juce::Justification::centred, 1);
}
} // namespace quillon::theme
