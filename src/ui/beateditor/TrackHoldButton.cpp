/*
 * Shows the held state as a pin and reports clicks. A click does not change the state here: the
 * owner acts on onClick and passes the result to setHeld, which updates tooltip and look.
 */
#include "ui/beateditor/TrackHoldButton.h"

#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PinIcon.h"

namespace quillon
{
TrackHoldButton::TrackHoldButton() : icon(theme::pinIconSvg) { setTooltip(helpText("row.hold")); }

void TrackHoldButton::setHeld(bool held)
{
    if (held == isHeld)
        return;
    isHeld = held;
    setTooltip(helpText(held ? "row.hold.on" : "row.hold"));
    repaint();
}

void TrackHoldButton::mouseUp(const juce::MouseEvent& event)
{
    // A press that turned into a drag does not count as a click.
    if (! event.mouseWasDraggedSinceMouseDown() && onClick)
        onClick();
}

void TrackHoldButton::paint(juce::Graphics& g)
{
    using theme::Palette;
    const auto bounds = getLocalBounds().toFloat();
    if (isHeld)
    {
        g.setColour(Palette::accentSoft);
        g.fillRoundedRectangle(bounds, 4.0f);
        g.setColour(Palette::accent);
        // Inset by half a pixel so the 1 px outline falls on whole pixels and stays inside the
        // bounds.
        g.drawRoundedRectangle(0.5f, 0.5f, std::max(bounds.getWidth() - 1.0f, 0.0f),
                               std::max(bounds.getHeight() - 1.0f, 0.0f), 4.0f, 1.0f);
    }
    const auto colour = isHeld ? Palette::accentText : isMouseOver() ? Palette::textPrimary : Palette::textMuted;
    icon.draw(g, colour, bounds.reduced(2.0f));
}
} // namespace quillon
