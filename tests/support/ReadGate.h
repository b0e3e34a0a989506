#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quillon::test
{
// Holds a read where a stalled disk would, until let go (or for 30 s at most, so that a failed
// test ends); tells when a read has reached it.
struct ReadGate
{
    std::mutex lock;
    std::condition_variable changed;
    bool reached = false, open = false;

    void pass()
    {
        std::unique_lock<std::mutex> hold(lock);
        reached = true;
        changed.notify_all();
        changed.wait_for(hold, std::chrono::seconds(30), [this] { return open; });
    }
    bool waitUntilReached()
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [this] { return reached; });
    }
    void letGo()
    {
        const std::lock_guard<std::mutex> hold(lock);
        open = true;
        changed.notify_all();
    }
};
} // namespace quillon::test
