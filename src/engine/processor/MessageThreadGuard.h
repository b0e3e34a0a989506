#pragma once

#include <optional>

#include <juce_events/juce_events.h>

namespace quillon
{
// Keeps JUCE's message thread between two messages while a host thread takes an instance apart.
// Off the message thread it takes the message manager's lock, so no timer, async update or posted
// call can be running inside the instance, nor start, while the lock is held. On the message
// thread, or where no message manager exists, there is nothing to wait for and it does nothing.
//
// A message thread that does not let go within the timeout (a host that waits on the caller from
// it) is reported on standard error and the caller goes on unlocked: a teardown must never hang.
class MessageThreadLock
{
public:
    static constexpr int defaultTimeoutMs = 5000;

    explicit MessageThreadLock(int timeoutMs = defaultTimeoutMs);
    ~MessageThreadLock();

    // True when the caller holds the lock or needs none.
    bool isSafe() const noexcept { return safe; }

    MessageThreadLock(const MessageThreadLock&) = delete;
    MessageThreadLock& operator=(const MessageThreadLock&) = delete;

private:
    juce::MessageManager::Lock lock;
    bool entered = false;
    bool safe = true;
};

// The first base class of an object whose destructor must run under the lock: the destructor
// calls lockUntilDestroyed() before it touches anything, and this base, destroyed last, lets go
// only after every member and every later base is gone.
class MessageThreadGuard
{
protected:
    MessageThreadGuard() = default;
    ~MessageThreadGuard() = default;

    void lockUntilDestroyed()
    {
        if (! held)
            held.emplace();
    }

private:
    std::optional<MessageThreadLock> held;
};
} // namespace quillon
