/*
 * Draws one step cell and sorts its mouse input: a pop-up click goes to onRightClick, while other
 * presses and releases reach juce::Button, which reports the click. Painting reads the toggle
 * state and the public fields, so the owner fills those in first. They are plain members, and
 * changing them does not repaint by itself.
 */
#include "ui/beateditor/StepButton.h"

#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ClickRules.h"

namespace quillon
{
StepButton::StepButton() : juce::Button({}) { setClickingTogglesState(false); }

// Leaves the toggle state, column and step alone and requests no repaint.
void StepButton::resetVisuals()
{
    ratchet = false;
    velocity = 1.0f;
    offset = 0.0f;
    isPlaying = false;
}

void StepButton::mouseDown(const juce::MouseEvent& event)
{
    // A pop-up click never edits the step.
    if (opensPopupMenu(event))
    {
        if (onRightClick)
            onRightClick();
        return;
    }
    juce::Button::mouseDown(event);
}

void StepButton::mouseUp(const juce::MouseEvent& event)
{
    // The same test as on the press, so the base button gets no release for a press it was not
    // shown.
    if (opensPopupMenu(event))
        return;
    juce::Button::mouseUp(event);
}

void StepButton::paintButton(juce::Graphics& g, bool, bool)
{
    using theme::Palette;
    // The largest centred square with 1 px to spare at each side: a 20 x 17 button gives side 15
    // at x 2.5, y 1.
    const float side = (float) std::max(std::min(getWidth(), getHeight()) - 2, 0);
    if (side <= 0.0f)
        return;
    const float x0 = (float) getWidth() / 2.0f - side / 2.0f;
    const float y0 = (float) getHeight() / 2.0f - side / 2.0f;
    const float corner = 0.23333333f * side;
    const juce::Rectangle<float> square { x0, y0, side, side };

    // Columns 0, 4, 8 and 12 get the grid colour, which marks the beats.
    g.setColour(column % 4 == 0 ? Palette::laneGrid : Palette::surface);
    g.fillRoundedRectangle(square, corner);

    if (getToggleState())
    {
        const auto fill =
            Palette::laneAccentMuted.interpolatedWith(Palette::laneAccentBright, juce::jlimit(0.0f, 1.0f, velocity));
        const float offsetPx = offset * side;
        if (offsetPx == 0.0f && ! ratchet)
        {
            g.setColour(fill);
            g.fillRoundedRectangle(square, corner);
        }
        else
        {
            // The shifted fill would spill over the neighbouring step, so it is clipped to the
            // cell. With side 16 and offset 0.25 it moves 4 px right, and the dimmed colour shows
            // in the strip it leaves.
            const juce::Graphics::ScopedSaveState state(g);
            juce::Path clip;
            clip.addRoundedRectangle(square, corner);
            g.reduceClipRegion(clip);
            if (offsetPx != 0.0f)
            {
                g.setColour(Palette::surface.interpolatedWith(fill, 0.4f));
                g.fillRect(square);
            }
            g.setColour(fill);
            g.fillRoundedRectangle(square.translated(offsetPx, 0.0f), corner);
            if (ratchet)
            {
                g.setColour(Palette::textOnAccent.withAlpha((juce::uint8) 0x8c));
                for (float at : { 0.25f, 0.5f, 0.75f })
                    g.fillRect(x0 + offsetPx + side * at - 0.75f, y0, 1.5f, side);
            }
        }
    }

    if (isPlaying)
    {
        g.setColour(Palette::textPrimary);
        const float grown = std::max(side + 0.5f, 0.0f);
        g.drawRoundedRectangle(x0 - 0.25f, y0 - 0.25f, grown, grown, corner + 0.5f, 1.5f);
    }
}
} // namespace quillon
