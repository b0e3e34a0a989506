#include "engine/processor/MessageThreadGuard.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace quillon
{
namespace
{
bool needsLock()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && ! manager->currentThreadHasLockedMessageManager();
}

// Aborts the wait for the lock once the time is up. The lock's wait can also end early on its
// own, so the caller retries until it has the lock or this has fired.
class WaitLimit
{
public:
    WaitLimit(const juce::MessageManager::Lock& lockToAbort, int timeoutMs)
        : watcher([this, &lockToAbort, timeoutMs] {
              std::unique_lock<std::mutex> guard(mutex);
              if (! wake.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return done; }))
              {
                  expired = true;
                  lockToAbort.abort();
              }
          })
    {
    }

    ~WaitLimit()
    {
        {
            const std::lock_guard<std::mutex> guard(mutex);
            done = true;
        }
        wake.notify_one();
        watcher.join();
    }

    bool hasExpired()
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return expired;
    }

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool expired = false;
    std::thread watcher;
};
} // namespace

MessageThreadLock::MessageThreadLock(int timeoutMs)
{
    if (! needsLock())
        return;

    {
        WaitLimit limit(lock, timeoutMs);
        while (! limit.hasExpired())
            if ((entered = lock.tryEnter()))
                break;
    }

    if (! entered)
    {
        safe = false;
        std::fputs("The message thread did not pause for the host's call; going on without it\n", stderr);
        std::fflush(stderr);
    }
}

MessageThreadLock::~MessageThreadLock()
{
    if (entered)
        lock.exit();
}
} // namespace quillon
