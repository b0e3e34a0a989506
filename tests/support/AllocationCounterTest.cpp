#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <memory>
#include <thread>
#include <vector>

TEST (ScopedAllocationCount, CountsThisThreadsAllocationsWhileItLives)
{
    quillon::test::ScopedAllocationCount outer;
    auto held = std::make_unique<std::vector<int>> (100);
    EXPECT_EQ (outer.count(), 2);

    {
        quillon::test::ScopedAllocationCount inner;
        auto more = std::make_unique<int> (1);
        EXPECT_EQ (inner.count(), 1);
    }
    EXPECT_EQ (outer.count(), 2); // the inner scope kept its own count

    std::thread other ([] { auto elsewhere = std::make_unique<int> (2); });
    const int afterStart = outer.count(); // starting a thread may allocate here
    other.join();
    EXPECT_EQ (outer.count(), afterStart);
}
