/*
 * Paints toggle buttons as segments or chips, choosing the look from the toggle state and two
 * flags read from the button. The background and text methods test the same state separately, so a
 * change to one look has to be made in both.
 */
#include "ui/shell/theme/SegmentedSelectorLookAndFeel.h"

#include <algorithm>

#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

void SegmentedSelectorLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                        bool, bool)
{
    // The half-pixel offset centres the one-pixel outline on whole pixels, and the max keeps an
    // empty button from giving a negative size.
    const juce::Rectangle<float> frame(0.5f, 0.5f, (float) std::max(button.getWidth() - 1, 0),
                                       (float) std::max(button.getHeight() - 1, 0));
    constexpr float radius = 4.0f;

    if (button.getToggleState())
    {
        // This flag counts only while the button is on; it swaps the accent look for a muted fill
        // without an outline.
        if (theme::hasFlag(button, theme::flags::allHeld))
        {
            g.setColour(Palette::surfaceRaised);
            g.fillRoundedRectangle(frame, radius);
            return;
        }
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(frame, radius);
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(frame, radius, 1.0f);
        return;
    }

    // A segment that is off paints nothing, so whatever lies behind it shows through; only chips
    // have an off background.
    if (! theme::hasFlag(button, theme::flags::chip))
        return;
    g.setColour(Palette::surface);
    g.fillRoundedRectangle(frame, radius);
    g.setColour(Palette::outline);
    g.drawRoundedRectangle(frame, radius, 1.0f);
}

void SegmentedSelectorLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    const bool on = button.getToggleState();
    juce::Colour colour;
    if (on)
        colour = theme::hasFlag(button, theme::flags::allHeld) ? Palette::textMuted : Palette::accentText;
    else
        colour = highlighted ? Palette::textPrimary : Palette::textSecondary;

    g.setColour(colour);
    g.setFont(on ? theme::Fonts::semiBold(14.0f) : theme::Fonts::regular(14.0f));
    g.drawFittedText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}
} // namespace quillon
