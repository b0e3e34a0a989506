/*
 * Paints two passive components that let clicks through to what lies behind them: a panel with an
 * optional accent outline, and an image used as a mask for two colours. The panel's setter
 * repaints on a change; assigning the image does not, so the code that assigns it must repaint.
 */
#include "ui/shell/widgets/GroupPanel.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/WidgetFrame.h"

namespace quillon::theme
{
GroupPanel::GroupPanel() { setInterceptsMouseClicks(false, false); }

void GroupPanel::setHighlighted(bool shouldBeHighlighted)
{
    if (highlighted == shouldBeHighlighted)
        return;
    highlighted = shouldBeHighlighted;
    repaint();
}

float GroupPanel::cornerRadius() const { return std::min(widgetFrame(*this).getHeight() / 2.0f, 21.0f); }

void GroupPanel::paint(juce::Graphics& g)
{
    const auto frame = widgetFrame(*this);
    drawPanel(g, frame, cornerRadius());
    if (highlighted)
    {
        g.setColour(Palette::accent);
        g.drawRoundedRectangle(frame, cornerRadius(), 1.0f);
    }
}

Wordmark::Wordmark() { setInterceptsMouseClicks(false, false); }

void Wordmark::paint(juce::Graphics& g)
{
    if (! image.isValid())
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    const float split = w * 23.0f / 27.0f;
    const juce::Rectangle<float> area(0.0f, 0.0f, w, h);

    // Each part draws the whole image in the same place and lets the clip pick its share, so the
    // two halves line up.
    const auto drawPart = [&](int left, int right, juce::Colour colour) {
        const juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(left, 0, std::max(right - left, 0), getHeight());
        g.setColour(colour);
        g.drawImage(image, area, juce::RectanglePlacement::centred, true);
    };
    // The clips round outwards: a width of 100 splits at 85.19, giving 0 to 86 and then 85
    // onwards. The shared column avoids a gap at the seam.
    drawPart(0, (int) std::ceil(std::max(split, 0.0f)), Palette::textPrimary);
    drawPart((int) std::floor(split), (int) std::ceil(split + std::max(w - split, 0.0f)), Palette::accent);
}
} // namespace quillon::theme
