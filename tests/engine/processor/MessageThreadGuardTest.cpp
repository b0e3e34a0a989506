// The message manager's lock as host threads take it: in turn while the message thread runs, and
// given up when the message thread waits on the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/processor/MessageThreadGuard.h"
#include "support/MessageLoop.h"

namespace quillon::test
{
// Several host threads, each taking the lock again and again, all waiting at once: every one gets
// it, alone, and none is given up early (their waits share one watch over the time-outs).
TEST(MessageThreadLock, HostThreadsTakeItInTurnWhileTheMessageThreadRuns)
{
    constexpr int threads = 4;
    constexpr int rounds = 6;
    std::atomic<int> holders { 0 };
    std::atomic<int> overlaps { 0 };
    std::atomic<int> refused { 0 };
    std::atomic<int> finished { 0 };

    std::vector<std::thread> hosts;
    for (int t = 0; t < threads; ++t)
        hosts.emplace_back([&] {
            for (int r = 0; r < rounds; ++r)
            {
                const MessageThreadLock lock;
                if (! lock.isSafe() || ! juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager())
                    ++refused;
                if (++holders > 1)
                    ++overlaps;
                std::this_thread::yield();
                --holders;
            }
            ++finished;
        });

    EXPECT_TRUE(runMessageLoopUntil([&] { return finished.load() == threads; }, 20000));
    for (auto& host : hosts)
        host.join();
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(overlaps.load(), 0);
}

// A message thread that waits on the host thread cannot pause: the host thread goes on without the
// lock after the time-out, and the next host call gets the lock again.
TEST(MessageThreadLock, GivenUpWhenTheMessageThreadWaitsOnTheCallerThenTakenAgain)
{
    bool firstSafe = true;
    std::thread blocked([&] {
        const MessageThreadLock lock(100);
        firstSafe = lock.isSafe();
    });
    blocked.join(); // the message thread waits here without running its loop
    drainMessages();
    EXPECT_FALSE(firstSafe);

    std::atomic<bool> done { false };
    bool secondSafe = false;
    std::thread next([&] {
        const MessageThreadLock lock(5000);
        secondSafe = lock.isSafe() && juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager();
        done = true;
    });
    EXPECT_TRUE(runMessageLoopUntil([&] { return done.load(); }, 10000));
    next.join();
    EXPECT_TRUE(secondSafe);
}
} // namespace quillon::test
