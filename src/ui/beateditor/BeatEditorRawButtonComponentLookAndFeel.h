#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The flat look of a row's name, mute and solo buttons. With useOnColour (mute, solo) an "on"
// button is tinted by onColour; without it (the name) an "on" button takes the accent.
class BeatEditorRawButtonComponentLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BeatEditorRawButtonComponentLookAndFeel(juce::Colour onColour, bool useOnColour);

    juce::Colour onColour;
    bool useOnColour;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background, bool highlighted,
                              bool down) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
} // namespace quillon
