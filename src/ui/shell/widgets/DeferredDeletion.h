#pragma once

#include <memory>

#include <juce_events/juce_events.h>

namespace quillon
{
// Deletes `owned` once the message that is being handled has ended, so a view can be closed from
// inside its own handlers. When no message can be posted (no message manager, or it is shutting
// down) it is deleted at once.
template <typename Owned>
void deleteAfterCurrentMessage(std::unique_ptr<Owned> owned)
{
    if (owned == nullptr)
        return;
    std::shared_ptr<Owned> keeper(std::move(owned));
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && ! messages->hasStopMessageBeenSent())
        juce::MessageManager::callAsync([keeper] {});
}
} // namespace quillon
