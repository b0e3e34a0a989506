/*
 * Turns the JUCE message loop in slices of a few milliseconds and checks a condition between them,
 * so timers and posted calls keep running while a test waits. The calls belong on the message
 * thread.
 */
#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <thread>

namespace quillon::test
{
bool runMessageLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // The condition is tested before the time, so one that already holds succeeds even with a
    // time-out of 0.
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

void drainMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil(20); }

void runOnHostThread(const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    std::thread hostThread([&] {
        work();
        done = true;
    });
    // Dispatching instead of joining straight away lets work wait for the message thread without a
    // deadlock.
    while (! done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    hostThread.join();
    drainMessages();
}

bool keyboardComesTo(juce::Component& window, juce::Component& target, int timeoutMs)
{
    return runMessageLoopUntil(
        [&] {
            if (auto* peer = window.getPeer(); peer != nullptr && ! peer->isFocused())
                peer->grabFocus();
            return target.hasKeyboardFocus(false);
        },
        timeoutMs);
}
} // namespace quillon::test
