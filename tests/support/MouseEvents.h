#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::test
{
// A mouse event on `component` at `position`, for calling a view's mouse handlers directly;
// `dragged` says the pointer has moved since the press at `downPosition`.
inline juce::MouseEvent
mouseEventAt(juce::Component& component, juce::Point<float> position,
             juce::ModifierKeys modifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), int clicks = 1,
             juce::Point<float> downPosition = { -1.0f, -1.0f }, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = downPosition.x < 0.0f ? position : downPosition;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, down, now, clicks, dragged);
}
} // namespace quillon::test
