#pragma once

#include <memory>

#include <juce_events/juce_events.h>

namespace quillon::theme
{
// Announces a theme switch; the editor window listens and rebuilds its views. One per process
// while anyone holds it.
class ModeChanges : public juce::ChangeBroadcaster
{
public:
    static std::shared_ptr<ModeChanges> getShared();
};
} // namespace quillon::theme
