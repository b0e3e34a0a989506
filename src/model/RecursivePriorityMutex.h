#pragma once

#include <memory>

namespace quillon
{
// A recursive mutex that lends its owner the priority of a waiting thread, so a high-priority
// thread is not held up behind a low-priority owner. Usable with std::lock_guard and friends.
class RecursivePriorityMutex
{
public:
    RecursivePriorityMutex();
    ~RecursivePriorityMutex();

    RecursivePriorityMutex(const RecursivePriorityMutex&) = delete;
    RecursivePriorityMutex& operator=(const RecursivePriorityMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace quillon
