#pragma once

#include "support/MouseEvents.h"

namespace quillon::test
{
// Presses, drags and releases sent straight to a view's mouse handlers, at points of the view.
struct ViewClicks
{
    juce::Component& view;

    void press(juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        view.mouseDown(mouseEventAt(view, at, mods));
    }
    void drag(juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        view.mouseDrag(mouseEventAt(view, at, mods));
    }
    void release(juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        view.mouseUp(mouseEventAt(view, at, mods));
    }
    void click(juce::Point<float> at, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        press(at, mods);
        release(at, mods);
    }
};
} // namespace quillon::test
