/*
 * Draws an SVG icon over a background that depends on hover, press and toggle state, and turns the
 * icon a step on each timer tick. The background and the icon's tint both ask drawsOnBackground(),
 * so they agree on when the on look applies. The look fields are read afresh at every paint.
 */
#include "ui/shell/widgets/IconButton.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/WidgetFrame.h"

namespace quillon::theme
{
// Without svgBodyOn the normal drawing serves both states, so painting can choose by toggle state
// alone.
IconButton::IconButton(const juce::String& name, const char* svgBody, const char* svgBodyOn)
    : juce::Button(name), normalIcon(svgBody), onIcon(svgBodyOn != nullptr ? svgBodyOn : svgBody)
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

float IconButton::cornerRadius() const
{
    const auto frame = widgetFrame(*this);
    return roundShape ? std::min(frame.getWidth(), frame.getHeight()) / 2.0f : 6.0f;
}

// Being toggled on is not enough: a button that does not toggle on clicks must also set
// showsOnState.
bool IconButton::drawsOnBackground() const { return getToggleState() && (getClickingTogglesState() || showsOnState); }

juce::Colour IconButton::iconColour(bool highlighted, bool down) const
{
    // The order of these tests is the priority: disabled beats the override, which beats the on
    // colours, which beat hover and press.
    if (! isEnabled())
        return Palette::textFaint;
    if (iconColourOverride.has_value())
        return *iconColourOverride;
    if (drawsOnBackground())
        return accentOnState ? Palette::accentText : Palette::accent;
    return (highlighted || down) ? Palette::textPrimary : Palette::textSecondary;
}

void IconButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto frame = widgetFrame(*this);
    const float radius = cornerRadius();
    const bool active = isEnabled() && (highlighted || down);

    if (drawsOnBackground())
    {
        if (accentOnState)
        {
            g.setColour(active ? Palette::accentSoft.brighter(0.08f) : Palette::accentSoft);
            g.fillRoundedRectangle(frame, radius);
            g.setColour(Palette::accent);
        }
        else
        {
            g.setColour(Palette::surface);
            g.fillRoundedRectangle(frame, radius);
            g.setColour(Palette::outline);
        }
        g.drawRoundedRectangle(frame, radius, 1.0f);
    }
    else if (active)
    {
        g.setColour(Palette::surfaceRaised);
        g.fillRoundedRectangle(frame, radius);
    }

    const auto centre = widgetFrameCentre(*this);
    const auto area = juce::Rectangle<float>(iconSize, iconSize).withCentre(centre);
    // Follows the toggle state only, so the on icon can appear without the on background.
    auto& icon = getToggleState() ? onIcon : normalIcon;
    icon.draw(g, iconColour(highlighted, down), area, rotation);
}

void IconButton::timerCallback()
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // 6 degrees a tick, so a turn takes 60 ticks at whatever period the owner chose. The wrap
    // keeps the angle small enough to stay precise as a float.
    rotation = std::fmod(rotation + juce::MathConstants<float>::pi / 30.0f, twoPi);
    repaint();
}
} // namespace quillon::theme
