#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace quillon
{
// One message-thread timer for every instance in the process: each tick calls the instances in
// turn, so that many instances in one host wake the message thread once a tick between them, not
// once each. Shared through juce::SharedResourcePointer.
class InstanceTicker
{
public:
    static constexpr int intervalMs = 33;

    class Client
    {
    public:
        virtual ~Client() = default;
        // Message thread.
        virtual void tick() = 0;
    };

    InstanceTicker();
    ~InstanceTicker();

    // Any thread. The client is ticked from the next tick on.
    void add(Client& client);
    // Any thread. Once it returns, the client is neither ticked nor will be.
    void remove(Client& client);

    // Message thread: one tick, as the timer gives it.
    void tickAll();

    bool isTicking() const;

private:
    class Timer;

    juce::CriticalSection lock;
    juce::Array<Client*> clients;
    std::unique_ptr<Timer> timer;

    JUCE_DECLARE_NON_COPYABLE(InstanceTicker)
};
} // namespace quillon
