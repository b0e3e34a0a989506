#pragma once

namespace quillon::test
{
// A bare X server (Xvfb without a window manager) lacks the window-manager atoms that JUCE looks
// up without creating, and a window then fails on atom 0. This makes them, once, and keeps its
// connection open so the server never resets and drops them. Does nothing without a display.
void prepareBareXServer();
} // namespace quillon::test
