#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// Turns the body of a 24 x 24 SVG icon into a white drawable: every "currentColor" becomes
// white, so users recolour it when they draw it. Null when the text does not parse; a null body
// counts as empty. For construction time, not for painting.
std::unique_ptr<juce::Drawable> makeIcon(const char* svgBody);
void makeIcon(std::unique_ptr<juce::Drawable>& out, const char* svgBody);
} // namespace quillon::theme
