#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::theme
{
// Detaches `component` and every descendant (parent first, children in order) from the
// look-and-feel they were given, so that its owner can be destroyed safely. Components without
// one of their own are left alone.
void clearLookAndFeelRecursively(juce::Component& component);
} // namespace quillon::theme
