#pragma once

#include <functional>

namespace juce
{
class Component;
}

namespace quillon::test
{
// Runs the message loop of the test thread until `done` holds or `timeoutMs` passes; returns
// whether `done` held.
bool runMessageLoopUntil(const std::function<bool()>& done, int timeoutMs = 2000);

// Delivers every message that is already posted.
void drainMessages();

// Runs `work` on a host thread while this thread, the message thread, runs the timers and posted
// calls of every instance; then delivers what is left.
void runOnHostThread(const std::function<void()>& work);

// Whether `target`, inside the on-screen `window`, has the keyboard within `timeoutMs`. Tests run side
// by side share one display: another one's window can take the window's focus meanwhile; asked for
// again, it goes back where it belongs.
bool keyboardComesTo(juce::Component& window, juce::Component& target, int timeoutMs = 5000);
} // namespace quillon::test
