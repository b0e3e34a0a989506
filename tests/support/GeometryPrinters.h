#pragma once

#include <ostream>

#include <juce_graphics/juce_graphics.h>

// Readable failure messages for the framework's rectangles ("x y width height").
namespace juce
{
template <typename Value>
void PrintTo(const Rectangle<Value>& rectangle, std::ostream* os)
{
    *os << rectangle.toString().toStdString();
}
} // namespace juce
