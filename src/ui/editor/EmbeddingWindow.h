#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::embedding
{
// Whether the window of `peer`, embedded in a host's window, reaches past a window above it, so that
// the host's window shows only part of it. Reads the window tree from the X server; false where
// windows are not embedded that way or the tree cannot be read.
bool isCutOffByItsHost(juce::ComponentPeer& peer);
} // namespace quillon::embedding
