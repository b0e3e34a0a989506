/*
 * Draws a button as a cap whose fill, text colour and font weight follow its toggle, hover and
 * enabled state. paintButton settles the background and the content colour together, then draws
 * one content in that colour: an icon, centred text, or text beside a chevron. An icon wins, so
 * text and chevron are not drawn while one is set.
 */
#include "ui/shell/widgets/KnobStyleButton.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/StrokedShapes.h"
#include "ui/shell/widgets/WidgetFrame.h"

namespace quillon
{
using theme::Palette;

KnobStyleButton::KnobStyleButton(const juce::String& name) : juce::Button(name) { setButtonText(name); }

juce::Rectangle<float> KnobStyleButton::iconArea() const
{
    const auto frame = widgetFrame(*this);
    // A 30 by 12 frame gives min(8, 26, 14) = 8. The outer max stops a frame smaller than 4 from
    // giving a negative side.
    const float side = std::max(std::min({ frame.getHeight() - 4.0f, frame.getWidth() - 4.0f, 14.0f }), 0.0f);
    return juce::Rectangle<float>(side, side).withCentre(widgetFrameCentre(*this));
}

juce::Rectangle<float> KnobStyleButton::dropDownTextArea() const
{
    const auto frame = widgetFrame(*this);
    const float arrow = std::min(frame.getWidth(), 16.0f);
    // A frame 100 wide leaves 100 - 16 - 6 = 78 for the text; below 22 the width is held at zero.
    return { 6.5f, 0.5f, std::max(frame.getWidth() - arrow - 6.0f, 0.0f), frame.getHeight() };
}

void KnobStyleButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto frame = widgetFrame(*this);
    const float radius = roundShape ? frame.getHeight() / 2.0f : 4.0f;
    const bool active = isEnabled() && (highlighted || down);
    const bool on = getToggleState();

    juce::Colour content;
    juce::Font font = theme::Fonts::regular(12.5f, 0.04f);
    if (on)
    {
        if (accentOnState)
        {
            g.setColour(active ? Palette::accentSoft.brighter(0.08f) : Palette::accentSoft);
            g.fillRoundedRectangle(frame, radius);
            g.setColour(Palette::accent);
            g.drawRoundedRectangle(frame, radius, 1.0f);
        }
        else
        {
            // onColour replaces only this solid fill; the accentOnState look above does not read
            // it.
            const auto fill = onColour.value_or(Palette::accent);
            g.setColour(active ? fill.brighter(0.08f) : fill);
            g.fillRoundedRectangle(frame, radius);
        }
        // A disabled button that is on keeps its fill, and only the content turns faint.
        content = ! isEnabled() ? Palette::textFaint : (accentOnState ? Palette::accentText : Palette::textOnAccent);
        font = theme::Fonts::semiBold(12.5f, 0.04f);
    }
    else
    {
        {
            // Restores the graphics state afterwards, so nothing fillRaised changes in it reaches
            // the outline and content drawn below.
            const juce::Graphics::ScopedSaveState state(g);
            theme::fillRaised(g, active ? Palette::surfaceRaised : Palette::surface, frame.getWidth(),
                              frame.getHeight(), radius);
        }
        g.setColour(Palette::outline);
        g.drawRoundedRectangle(frame, radius, 1.0f);
        content = isEnabled() ? Palette::textPrimary : Palette::textFaint;
    }

    if (auto* svg = std::get_if<theme::SvgIcon>(&icon))
    {
        svg->draw(g, content, iconArea());
        return;
    }

    g.setColour(content);
    g.setFont(font);
    if (! showsDropDownArrow)
    {
        g.drawText(getButtonText(), frame, juce::Justification::centred, true);
        return;
    }
    g.drawText(getButtonText(), dropDownTextArea(), juce::Justification::centred, true);
    const float arrow = std::min(frame.getWidth(), 16.0f);
    // In a 100 by 24 frame cx is 100 + 0.5 - 8 - 3 = 89.5 and cy is 12.5. The chevron then spans x
    // 86 to 93, clear of the text area, which ends at 84.5.
    const float cx = frame.getWidth() + 0.5f - arrow / 2.0f - 3.0f, cy = frame.getHeight() / 2.0f + 0.5f;
    theme::strokePolyline(g, { { cx - 3.5f, cy - 1.5f }, { cx, cy + 2.0f }, { cx + 3.5f, cy - 1.5f } }, 1.5f, content);
}
} // namespace quillon
