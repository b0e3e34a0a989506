#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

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
} // namespace quillon::test
