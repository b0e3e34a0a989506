#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

TEST(ScopedAllocationCount, CountsThisThreadsAllocationsWhileItLives)
{
    quillon::test::ScopedAllocationCount outer;
    auto held = std::make_unique<std::vector<int>>(100);
    EXPECT_EQ(outer.count(), 2);

    {
        quillon::test::ScopedAllocationCount inner;
        auto more = std::make_unique<int>(1);
        EXPECT_EQ(inner.count(), 1);
    }
    EXPECT_EQ(outer.count(), 2); // the inner scope kept its own count

    std::thread other([] { auto elsewhere = std::make_unique<int>(2); });
    const int afterStart = outer.count(); // starting a thread may allocate here
    other.join();
    EXPECT_EQ(outer.count(), afterStart);
}

TEST(ScopedAllocationCount, CountsTheCLibrarysAllocationsOnce)
{
    quillon::test::ScopedAllocationCount count;
    void* volatile block = std::malloc(16);
    std::free(block);
    void* aligned = nullptr;
    ASSERT_EQ(posix_memalign(&aligned, 64, 128), 0);
    std::free(aligned);
    // Allocated inside the C library itself, as the engine's libraries do.
    char* copy = strdup("text");
    std::free(copy);
    auto object = std::make_unique<int>(3); // operator new over malloc: one allocation
#if KORVANTA_SANITIZED
    // A sanitizer keeps the C library's allocator to itself: only operator new counts there.
    EXPECT_EQ(count.count(), 1);
#else
    EXPECT_EQ(count.count(), 4);
#endif
}
