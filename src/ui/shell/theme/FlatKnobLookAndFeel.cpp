/*
 * Draws a knob in layers from back to front: track arc, value arc, shaded body, rim and pointer.
 * valueArc turns the slider's position into the angles to stroke, and strokeArc draws both the
 * track and the value. Angles are in radians, clockwise from straight up, as JUCE's arcs use them.
 * Theme, hover and enabled state are read anew at each paint.
 */
#include "ui/shell/theme/FlatKnobLookAndFeel.h"

#include <algorithm>
#include <cmath>

#include "ui/shell/theme/ComponentFlags.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::theme
{
namespace
{
void strokeArc(juce::Graphics& g, float cx, float cy, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    // The final true starts a new sub-path; without it a line would run from the path's origin to
    // the arc.
    arc.addCentredArc(cx, cy, radius, radius, 0.0f, from, to, true);
    g.strokePath(arc, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

std::pair<float, float> FlatKnobLookAndFeel::valueArc(float position, float startAngle, float endAngle, bool bipolar)
{
    // With angles -2.4 to 2.4, position 0.25 gives -1.2. A normal knob returns (-2.4, -1.2) and a
    // bipolar one (-1.2, 0).
    const float value = startAngle + position * (endAngle - startAngle);
    if (! bipolar)
        return { startAngle, value };
    const float middle = (startAngle + endAngle) / 2.0f;
    // Ordering the pair keeps the span from going negative below the middle, which the caller's
    // length test relies on.
    return { std::min(value, middle), std::max(value, middle) };
}

void FlatKnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float position,
                                           float startAngle, float endAngle, juce::Slider& slider)
{
    const bool isLight = lightThemeApplied();
    // One unit is a pixel on a 34 px knob, whose half-size is 17 units. The widest stroke, the
    // hover glow, reaches 13 + 3.6 = 16.6 units and so stays inside.
    const float u = (float) std::min(width, height) / 34.0f;
    const float cx = (float) x + (float) width * 0.5f, cy = (float) y + (float) height * 0.5f;
    const bool active = slider.isEnabled() && slider.isMouseOverOrDragging();

    g.setColour(Palette::outlineStrong);
    strokeArc(g, cx, cy, 13.0f * u, startAngle, endAngle, 3.0f * u);

    // The pointer needs the value's own angle, since a bipolar arc may have it at either end.
    const float value = startAngle + position * (endAngle - startAngle);
    const auto [from, to] = valueArc(position, startAngle, endAngle, hasFlag(slider, flags::bipolar));
    // Spans of 0.01 radians or less draw neither arc nor glow, leaving the bare track.
    if (to - from > 0.01f)
    {
        // Only a colour set on the slider itself counts here; otherwise the current accent is
        // used, not a look-and-feel default.
        auto colour = slider.isColourSpecified(juce::Slider::rotarySliderFillColourId)
                          ? slider.findColour(juce::Slider::rotarySliderFillColourId)
                          : Palette::accent;
        float thickness = 3.0f * u;
        // Disabled comes first and overrides even a colour set on the slider.
        if (! slider.isEnabled())
            colour = Palette::textFaint;
        else if (active && isLight)
        {
            colour = colour.interpolatedWith(juce::Colours::black, 0.12f);
            thickness *= 1.15f;
        }
        else if (active)
        {
            // The glow must go down before the value arc, which then covers its middle. 0x33 is
            // 20% opacity.
            g.setColour(colour.withAlpha((juce::uint8) 0x33));
            strokeArc(g, cx, cy, 13.0f * u, from, to, 3.0f * u * 2.4f);
            colour = colour.interpolatedWith(juce::Colours::white, 0.22f);
        }
        g.setColour(colour);
        strokeArc(g, cx, cy, 13.0f * u, from, to, thickness);
    }

    const float bodyRadius = 9.0f * u;
    const auto body = juce::Rectangle<float>(2.0f * bodyRadius, 2.0f * bodyRadius).withCentre({ cx, cy });
    const auto base = active ? Palette::surfaceRaised : Palette::surface;
    g.setGradientFill(juce::ColourGradient::vertical(
        base.interpolatedWith(juce::Colours::white, isLight ? 0.72f : 0.064f), body.getY(),
        base.interpolatedWith(juce::Colours::black, isLight ? 0.048f : 0.096f), body.getBottom()));
    g.fillEllipse(body);

    // A diameter 1 px smaller keeps the 1 px rim within the body. Its gradient reaches zero at the
    // centre, so only the upper half shows.
    const float rimDiameter = std::max(2.0f * bodyRadius - 1.0f, 0.0f);
    g.setGradientFill(
        juce::ColourGradient::vertical(juce::Colours::white.withAlpha((juce::uint8)(isLight ? 0xd2 : 0x19)),
                                       body.getY(), juce::Colours::white.withAlpha((juce::uint8) 0), cy));
    g.drawEllipse(juce::Rectangle<float>(rimDiameter, rimDiameter).withCentre({ cx, cy }), 1.0f);

    g.setColour(Palette::textPrimary);
    // Angle 0 points up and y grows downwards, hence sine for x and minus cosine for y.
    g.drawLine(cx, cy, cx + 8.0f * u * std::sin(value), cy - 8.0f * u * std::cos(value), 2.0f * u);
}
} // namespace quillon::theme
