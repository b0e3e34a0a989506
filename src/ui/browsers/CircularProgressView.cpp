/*
 * Draws a ring and, for a valid progress value, a hand from its centre.
 */
#include "ui/browsers/CircularProgressView.h"

#include <cmath>

#include "ui/shell/theme/Palette.h"

namespace quillon
{
CircularProgressView::CircularProgressView() { setOpaque(false); }

void CircularProgressView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(theme::Palette::textSecondary);
    g.drawEllipse(bounds.reduced(1.0f), 2.0f);
    // Written as a negated range test so that NaN, which fails every comparison, also leaves the
    // hand out.
    if (! (progress >= 0.0f && progress <= 1.0f))
        return;
    const auto centre = bounds.getCentre();
    const float radius = std::min(bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const float angle = progress * juce::MathConstants<float>::twoPi;
    juce::Path hand;
    hand.startNewSubPath(centre);
    // Screen y grows downwards, hence the minus: 0 points up, and 0.25 gives a sine of 1 and a
    // cosine of 0, so the hand points right.
    hand.lineTo(centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle));
    g.strokePath(hand, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace quillon
