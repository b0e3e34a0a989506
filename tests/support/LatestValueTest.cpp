#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "model/SampleRegion.h"
#include "support/LatestValue.h"

namespace quillon::test
{
// A reader on another thread never sees a value mixed from two writes: every region the writer
// publishes has end == start + 0.25 and its flags set from start's parity, so a torn read shows.
TEST(LatestValue, AReaderOnAnotherThreadGetsWholeValuesOnlyAndTheLatestOnceWritingStops)
{
    LatestValue<sample::Region> shared;
    sample::Region read;
    ASSERT_TRUE(shared.tryRead(read));
    EXPECT_TRUE(read.isDefault());
    shared.publish({ 0.0f, 0.25f, true, false });

    std::atomic<bool> writing { true };
    std::thread writer([&] {
        for (int i = 0; i < 200000; ++i)
        {
            const float start = (float) (i % 1000) / 2000.0f;
            shared.publish({ start, start + 0.25f, i % 2 == 0, i % 2 != 0 });
        }
        shared.publish({ 0.1f, 0.35f, true, false });
        writing.store(false);
    });

    int whole = 0;
    int torn = 0;
    while (writing.load())
    {
        sample::Region region { -1.0f, -1.0f, false, false };
        if (! shared.tryRead(region))
            continue;
        ++whole;
        if (region.end != region.start + 0.25f || region.reverse == region.loop)
            ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << whole << " reads";

    ASSERT_TRUE(shared.tryRead(read));
    EXPECT_EQ(read, (sample::Region { 0.1f, 0.35f, true, false }));
}
} // namespace quillon::test
