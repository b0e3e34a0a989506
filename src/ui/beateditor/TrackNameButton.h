#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The track name of a row: a press selects tracks (with its modifiers) or asks for the menu. Its
// toggle state shows whether the track is selected; the release does nothing.
class TrackNameButton : public juce::TextButton
{
public:
    std::function<void()> onRightClick;
    std::function<void(juce::ModifierKeys)> onClickWithModifiers;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent&) override {}
};
} // namespace quillon
