#pragma once

#include <functional>

#include <juce_events/juce_events.h>

namespace quillon
{
// A timer that runs a function: for views that need one periodic task without being a Timer.
class CallbackTimer : public juce::Timer
{
public:
    CallbackTimer() = default;
    explicit CallbackTimer(std::function<void()> task) : callback(std::move(task)) {}
    ~CallbackTimer() override { stopTimer(); }

    void timerCallback() override
    {
        if (callback)
            callback();
    }

    std::function<void()> callback;
};
} // namespace quillon
