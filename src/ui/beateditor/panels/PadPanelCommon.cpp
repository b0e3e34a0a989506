/*
 * Shared pieces of the panels below the pads: the painted title row and the test for the closing
 * key.
 */
#include "ui/beateditor/panels/PadPanelCommon.h"

#include <algorithm>

#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
juce::Rectangle<float> paintPanelHeader(juce::Graphics& g, int panelWidth, const juce::String& title,
                                        const juce::String& value, float valueWidth)
{
    using theme::Palette;
    const auto titleFont = theme::Fonts::semiBold(12.5f, 0.16f);
    const float right = (float) panelWidth - 12.0f;
    // The 8 units keep the text from being cut; the cap keeps the title inside the 12-unit
    // margins, at most 276 wide in a panel of 300.
    const float titleWidth = std::max(0.0f, std::min(titleFont.getStringWidthFloat(title) + 8.0f, right - 12.0f));
    g.setFont(titleFont);
    g.setColour(Palette::textSecondary);
    g.drawText(title, juce::Rectangle<float>(12.0f, 7.0f, titleWidth, 18.0f), juce::Justification::centredLeft, false);

    // A title text 60 wide gets a box of 68, so the value starts at 92. When no room is left its
    // box has width 0.
    const float valueX = 12.0f + titleWidth + 12.0f;
    const juce::Rectangle<float> valueBox { valueX, 7.0f, std::max(0.0f, std::min(valueWidth, right - valueX)), 18.0f };
    g.setFont(theme::Fonts::semiBold(14.0f));
    g.setColour(Palette::accent);
    g.drawText(value, valueBox, juce::Justification::centredLeft, false);
    return valueBox;
}

bool isPlainEscape(const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown();
}
} // namespace quillon
