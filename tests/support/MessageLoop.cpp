#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon::test
{
bool runMessageLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

void drainMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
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
