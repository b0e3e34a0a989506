#pragma once

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
// The rectangle a widget strokes its 1 px border on: its bounds moved in by half a pixel.
inline juce::Rectangle<float> widgetFrame(const juce::Component& component)
{
    return { 0.5f, 0.5f, (float) std::max(component.getWidth() - 1, 0),
             (float) std::max(component.getHeight() - 1, 0) };
}

inline juce::Point<float> widgetFrameCentre(const juce::Component& component)
{
    const auto frame = widgetFrame(component);
    return { frame.getWidth() / 2.0f + 0.5f, frame.getHeight() / 2.0f + 0.5f };
}
} // namespace quillon
