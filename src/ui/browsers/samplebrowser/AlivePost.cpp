/*
 * Defers a callback to the message thread and checks the shared flag when the callback is due, not
 * when it is posted.
 */
#include "ui/browsers/samplebrowser/AlivePost.h"

#include <juce_events/juce_events.h>

namespace quillon::samplebrowser
{
void postIfAlive(const std::shared_ptr<std::atomic<bool>>& alive, std::function<void()> fn)
{
    juce::MessageManager::callAsync([alive, fn = std::move(fn)] {
        if (alive->load())
            fn();
    });
}
} // namespace quillon::samplebrowser
