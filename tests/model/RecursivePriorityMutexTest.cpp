/*
 * Checks that the thread owning the mutex can lock it again, and that other threads stay shut out
 * until each of its locks has been released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "model/RecursivePriorityMutex.h"

namespace quillon
{
TEST(RecursivePriorityMutex, OwnerMayLockAgainAndOthersWaitUntilFullyReleased)
{
    RecursivePriorityMutex mutex;
    std::unique_lock<RecursivePriorityMutex> outer(mutex);
    {
        const std::lock_guard<RecursivePriorityMutex> inner(mutex);
        std::atomic<bool> otherGotIt { true };
        // Runs on a second thread, because try_lock() on the owning thread would succeed by
        // recursion.
        std::thread([&] { otherGotIt = mutex.try_lock(); }).join();
        EXPECT_FALSE(otherGotIt);
    }
    std::atomic<bool> stillHeld { true };
    std::thread([&] { stillHeld = ! mutex.try_lock(); }).join();
    EXPECT_TRUE(stillHeld);

    outer.unlock();
    std::atomic<bool> free { false };
    std::thread([&] {
        free = mutex.try_lock();
        if (free)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(free);
}
} // namespace quillon
