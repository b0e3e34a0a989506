#include "ui/beateditor/TrackHoldButton.h"

#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
constexpr const char* pinIcon = "<g fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "
                                "stroke-linejoin=\"round\"><path d=\"M12 17v5\"/><path d=\"M9 4h6l-1 6 3 3v2H7v-2l3-3z\"/></g>";
} // namespace

TrackHoldButton::TrackHoldButton() : icon(pinIcon) { setTooltip(helpText("row.hold")); }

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
        g.drawRoundedRectangle(0.5f, 0.5f, std::max(bounds.getWidth() - 1.0f, 0.0f),
                               std::max(bounds.getHeight() - 1.0f, 0.0f), 4.0f, 1.0f);
    }
    const auto colour = isHeld ? Palette::accentText : isMouseOver() ? Palette::textPrimary : Palette::textMuted;
    icon.draw(g, colour, bounds.reduced(2.0f));
}
} // namespace quillon
