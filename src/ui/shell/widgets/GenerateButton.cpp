/*
 * Draws a pill with three dots and one or two lines of text, and drives both from one timer that
 * the constructor starts. Each tick turns the dots while the button is running; every sixth tick
 * asks textSource for the text and repaints only if it changed.
 */
#include "ui/shell/widgets/GenerateButton.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
using theme::Palette;

GenerateButton::GenerateButton() : juce::Button("generateButton")
{
    setWantsKeyboardFocus(false);
    startTimer(33);
}

void GenerateButton::setRunning(bool shouldRun)
{
    // Acts only on a change, so a repeated true does not make the dots jump back to angle zero.
    // Starting needs no repaint because the next tick does one; stopping does.
    if (shouldRun && ! running)
    {
        running = true;
        spinAngle = 0.0f;
    }
    else if (! shouldRun && running)
    {
        running = false;
        spinAngle = 0.0f;
        repaint();
    }
}

void GenerateButton::timerCallback()
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    if (running)
    {
        // 6 degrees a tick: 60 ticks of 33 ms make a full turn in about two seconds.
        spinAngle += juce::MathConstants<float>::pi / 30.0f;
        if (spinAngle >= twoPi)
            spinAngle -= twoPi;
        repaint();
    }
    // Six ticks are about 198 ms. The count advances while idle too, so the text keeps following
    // its owner.
    if (++tickCount % 6 == 0 && textSource)
    {
        auto [newTitle, newSubtitle] = textSource();
        if (newTitle != title || newSubtitle != subtitle)
        {
            title = newTitle;
            subtitle = newSubtitle;
            repaint();
        }
    }
}

void GenerateButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The half-pixel inset keeps the 1 px outline inside the bounds: a width of 100 gives a pill
    // from 0.5 to 99.5.
    const float w = (float) std::max(getWidth() - 1, 0), h = (float) std::max(getHeight() - 1, 0);
    const juce::Rectangle<float> pill(0.5f, 0.5f, w, h);
    g.setColour(down ? Palette::panel : (highlighted ? Palette::surfaceRaised : Palette::surface));
    g.fillRoundedRectangle(pill, h / 2.0f);
    g.setColour(Palette::outlineStrong);
    g.drawRoundedRectangle(pill, h / 2.0f, 1.0f);

    const auto titleFont = theme::Fonts::semiBold(14.5f);
    const auto subtitleFont = theme::Fonts::regular(12.0f);
    const float textWidth = std::max(titleFont.getStringWidthFloat(title), subtitleFont.getStringWidthFloat(subtitle));

    const float c = h / 2.0f + 0.5f;
    const float x0 = c - 11.0f, y0 = c - 13.0f;
    constexpr float dot = 26.0f / 3.0f;
    {
        const juce::Graphics::ScopedSaveState state(g);
        // The pivot is the mean of the three dot centres, in y (7.0416 + 17.3333 + 17.3333) / 3 =
        // 13.9028, so the triangle turns in place without wobbling.
        if (running)
            g.addTransform(juce::AffineTransform::rotation(spinAngle, x0 + 13.0f, y0 + 13.9028f));
        g.setColour(Palette::accent);
        g.fillEllipse(x0 + 8.6667f, y0 + 2.7083f, dot, dot);
        g.fillEllipse(x0 + 2.7083f, y0 + 13.0f, dot, dot);
        g.fillEllipse(x0 + 14.625f, y0 + 13.0f, dot, dot);
    }

    const float textX = w / 2.0f + 0.5f - textWidth / 2.0f + 4.0f;
    const bool twoLines = subtitle.isNotEmpty();
    // Two lines are 18 + 15 = 33 high, so the pair starts 16.5 above the centre; a lone title
    // starts 9 above.
    const juce::Rectangle<float> titleBox(textX, twoLines ? c - 16.5f : c - 9.0f, textWidth + 4.0f, 18.0f);
    g.setColour(Palette::textPrimary);
    g.setFont(titleFont);
    g.drawText(title, titleBox, juce::Justification::centred, false);
    if (twoLines)
    {
        g.setColour(Palette::textSecondary);
        g.setFont(subtitleFont);
        g.drawText(subtitle, titleBox.withY(titleBox.getBottom()).withHeight(15.0f), juce::Justification::centred,
                   false);
    }
}
} // namespace quillon
