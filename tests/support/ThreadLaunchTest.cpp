// Threads launched to run one body and delete themselves: a body that ends at once, one that
// throws, and many side by side. A thread that freed itself while its launch still held its start
// lock shows under ThreadSanitizer as the destruction of a locked mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

#include "support/MessageLoop.h"
#include "support/ThreadLaunch.h"

namespace quillon::test
{
TEST(ThreadLaunch, BodiesThatEndAtOnceOrThrowAllRunAndLetGoOfWhatTheyCaptured)
{
    constexpr int launches = 200;
    std::atomic<int> ran { 0 };
    auto captured = std::make_shared<int>(0);
    for (int i = 0; i < launches; ++i)
    {
        const bool throws = i % 2 == 1;
        ASSERT_TRUE(launchThread([&ran, captured, throws] {
            ++ran;
            if (throws)
                throw std::runtime_error("a body's own failure");
        }));
    }

    EXPECT_TRUE(runMessageLoopUntil([&] { return ran.load() == launches && captured.use_count() == 1; }, 10000))
        << ran.load() << " of " << launches << " bodies ran; " << captured.use_count() - 1
        << " still hold what they captured";
}
} // namespace quillon::test
