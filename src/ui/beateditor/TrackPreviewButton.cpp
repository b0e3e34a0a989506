/*
 * Runs onPress as soon as the mouse goes down and shows a filled circle until the release. The
 * release only restores the look and calls nothing.
 */
#include "ui/beateditor/TrackPreviewButton.h"

#include "ui/shell/theme/Palette.h"

namespace quillon
{
void TrackPreviewButton::mouseDown(const juce::MouseEvent&)
{
    isPressed = true;
    repaint();
    if (onPress)
        onPress();
}

void TrackPreviewButton::mouseUp(const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

void TrackPreviewButton::paint(juce::Graphics& g)
{
    using theme::Palette;
    // The circle stays 12 px wide whatever the button's size.
    const auto circle = getLocalBounds().toFloat().withSizeKeepingCentre(12.0f, 12.0f);
    if (isPressed)
    {
        g.setColour(Palette::accent);
        g.fillEllipse(circle);
    }
    g.setColour(isPressed ? Palette::accent : isMouseOver() ? Palette::textSecondary : Palette::textMuted);
    g.drawEllipse(circle, 1.25f);
}
} // namespace quillon
