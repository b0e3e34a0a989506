/*
 * Paints a text field as a rounded fill and a focus-dependent outline, both on the same inset
 * rectangle so that their edges meet.
 */
#include "ui/shell/theme/RoundedTextEditorLookAndFeel.h"

#include <algorithm>

#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
juce::Rectangle<float> fieldArea(int width, int height)
{
    // The inset keeps the outer half of the one-pixel outline inside the component: 100 x 30 gives
    // 98 x 28.
    return { 1.0f, 1.0f, (float) std::max(width - 2, 0), (float) std::max(height - 2, 0) };
}
} // namespace

void RoundedTextEditorLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour(theme::Palette::surface);
    g.fillRoundedRectangle(fieldArea(width, height), 6.0f);
}

void RoundedTextEditorLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height,
                                                         juce::TextEditor& editor)
{
    // Passing true also counts focus held by a child of the editor.
    g.setColour(editor.hasKeyboardFocus(true) ? theme::Palette::accent : theme::Palette::outline);
    g.drawRoundedRectangle(fieldArea(width, height), 6.0f, 1.0f);
}
} // namespace quillon
