#include "engine/processor/MessageThreadGuard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillon
{
namespace
{
bool needsLock()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && ! manager->currentThreadHasLockedMessageManager();
}

using Clock = std::chrono::steady_clock;

// Set once the process's WaitLimits is gone (a host may still take instances apart later, from
// its own exit); trivially destroyed, so it outlives every static.
std::atomic<bool> sharedLimitsGone { false };

// Aborts the waits for the lock that outlast their time. One thread for the process, made on first
// use: a host takes the lock several times for every instance it builds (constructor, preparation,
// state, teardown), and a thread of its own for each wait cost more than many a wait itself. The
// thread ends with the static, which a plug-in's library destroys when it is unloaded.
class WaitLimits
{
public:
    WaitLimits() = default;

    static WaitLimits& shared()
    {
        static WaitLimits limits(true);
        return limits;
    }

    ~WaitLimits()
    {
        {
            const std::lock_guard<std::mutex> guard(mutex);
            stopping = true;
        }
        wake.notify_one();
        if (watcher.joinable())
            watcher.join();
        if (isShared)
            sharedLimitsGone = true;
    }

    // Aborts `lock`'s wait once `timeoutMs` have passed, until `finish` is called with the result.
    int start(const juce::MessageManager::Lock& lock, int timeoutMs)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        if (! watcher.joinable())
            watcher = std::thread([this] { watch(); });
        const int id = nextId++;
        waits.push_back({ id, &lock, Clock::now() + std::chrono::milliseconds(timeoutMs), false });
        wake.notify_one();
        return id;
    }

    bool hasExpired(int id)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        const auto wait = find(id);
        return wait != waits.end() && wait->expired;
    }

    // After this, the lock is never touched again.
    void finish(int id)
    {
        const std::lock_guard<std::mutex> guard(mutex);
        const auto wait = find(id);
        if (wait != waits.end())
            waits.erase(wait);
    }

private:
    struct Wait
    {
        int id;
        const juce::MessageManager::Lock* lock;
        Clock::time_point deadline;
        bool expired;
    };

    explicit WaitLimits(bool sharedByProcess) : isShared(sharedByProcess) {}

    std::vector<Wait>::iterator find(int id)
    {
        return std::find_if(waits.begin(), waits.end(), [id](const Wait& w) { return w.id == id; });
    }

    void watch()
    {
        std::unique_lock<std::mutex> guard(mutex);
        while (! stopping)
        {
            auto next = Clock::time_point::max();
            const auto now = Clock::now();
            for (auto& wait : waits)
            {
                if (wait.expired)
                    continue;
                if (wait.deadline <= now)
                {
                    wait.expired = true;
                    wait.lock->abort();
                }
                else
                {
                    next = std::min(next, wait.deadline);
                }
            }
            if (next == Clock::time_point::max())
                wake.wait(guard);
            else
                wake.wait_until(guard, next);
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Wait> waits;
    int nextId = 0;
    bool stopping = false;
    const bool isShared = false;
    std::thread watcher;
};
} // namespace

MessageThreadLock::MessageThreadLock(int timeoutMs)
{
    if (! needsLock())
        return;

    // The lock's wait can also end early on its own, so it is retried until it holds or has expired.
    std::optional<WaitLimits> ownLimits;
    auto& limits = sharedLimitsGone ? ownLimits.emplace() : WaitLimits::shared();
    const int wait = limits.start(lock, timeoutMs);
    while (! limits.hasExpired(wait))
        if ((entered = lock.tryEnter()))
            break;
    limits.finish(wait);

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
