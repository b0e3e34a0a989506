#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// A rounded text field whose outline turns accent while it has the keyboard focus.
class RoundedTextEditorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
};
} // namespace quillon
