#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include <sys/resource.h>

#include "support/SpscQueue.h"

namespace
{
struct Numbered
{
    int64_t sequence;
    int32_t payload[6];
};

// A page-sized record with defaults, as the engine's commands have.
struct PageRecord
{
    int32_t sequence = INT_MAX;
    char text[4092] = {};
};

long minorFaultsOfThisThread()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
} // namespace

TEST(SpscQueue, HoldsItsCapacityDropsTheNextAndTakesAsMuchAgainAfterADrain)
{
    struct Case
    {
        std::size_t blocks, slots, capacity;
    };
    const Case cases[] = { { 4, 512, 2044 }, { 1, 512, 511 }, { 1, 16, 15 }, { 1, 32, 31 }, { 3, 8, 21 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.blocks << " x " << c.slots);
        quillon::SpscQueue<Numbered> queue(c.blocks, c.slots);
        EXPECT_EQ(queue.capacity(), c.capacity);

        int64_t next = 0;
        for (int round = 0; round < 2; ++round)
        {
            const auto first = next;
            while (queue.tryEnqueue({ next, {} }))
                ++next;
            EXPECT_EQ((std::size_t)(next - first), c.capacity);
            EXPECT_EQ(queue.sizeApprox(), c.capacity);
            EXPECT_FALSE(queue.tryEnqueue({ -1, {} }));

            Numbered record {};
            for (auto expected = first; expected < next; ++expected)
            {
                ASSERT_TRUE(queue.tryDequeue(record));
                EXPECT_EQ(record.sequence, expected);
            }
            EXPECT_FALSE(queue.tryDequeue(record));
            EXPECT_EQ(queue.peek(), nullptr);
            EXPECT_EQ(queue.sizeApprox(), 0u);
        }
    }
}

TEST(SpscQueue, PeekShowsTheFrontAndPopRemovesIt)
{
    quillon::SpscQueue<Numbered> queue(2, 4);
    for (int64_t i = 0; i < 5; ++i)
        ASSERT_TRUE(queue.tryEnqueue({ i, {} }));

    for (int64_t i = 0; i < 5; ++i)
    {
        auto* front = queue.peek();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->sequence, i);
        queue.pop();
    }
    EXPECT_EQ(queue.peek(), nullptr);
    queue.pop(); // popping an empty queue changes nothing
    EXPECT_TRUE(queue.tryEnqueue({ 7, {} }));
    EXPECT_EQ(queue.peek()->sequence, 7);
}

TEST(SpscQueue, ProducerAndConsumerThreadsPassEveryRecordInOrder)
{
    constexpr int64_t total = 300000;
    quillon::SpscQueue<Numbered> queue(4, 64);

    std::thread producer([&queue] {
        for (int64_t i = 0; i < total;)
        {
            Numbered r { i, { (int32_t) i, (int32_t) -i, 1, 2, 3, 4 } };
            if (queue.tryEnqueue(r))
                ++i;
            else
                std::this_thread::yield();
        }
    });

    int64_t expected = 0, outOfOrder = 0, damaged = 0;
    Numbered r {};
    while (expected < total)
    {
        if (! queue.tryDequeue(r))
        {
            std::this_thread::yield();
            continue;
        }
        outOfOrder += r.sequence != expected;
        damaged += r.payload[0] != (int32_t) r.sequence || r.payload[1] != (int32_t) -r.sequence || r.payload[5] != 4;
        ++expected;
    }
    producer.join();

    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(damaged, 0);
    EXPECT_FALSE(queue.tryDequeue(r));
}

// A queue's storage is made whole up front, but only its first ring is resident from the start:
// records passing through that ring touch nothing more, and a burst into later rings still arrives
// whole and in order.
TEST(SpscQueue, OnlyTheRingsRecordsReachAreResident)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory adds page faults of its own";
#endif
    constexpr std::size_t blocks = 1024, slots = 16; // 64 MB of slots: always its own mapping
    const auto before = minorFaultsOfThisThread();
    quillon::SpscQueue<PageRecord> queue(blocks, slots);
    PageRecord record;
    for (int32_t i = 0; i < 1000; ++i)
    {
        record.sequence = i;
        ASSERT_TRUE(queue.tryEnqueue(record));
        ASSERT_TRUE(queue.tryDequeue(record));
        ASSERT_EQ(record.sequence, i);
    }
    // The first ring's 16 pages, the ring headers' 48 and the test's own few; every slot written
    // up front would be 16,384.
    EXPECT_LT(minorFaultsOfThisThread() - before, 160);

    for (int32_t i = 0; i < 200; ++i)
    {
        record.sequence = i;
        ASSERT_TRUE(queue.tryEnqueue(record));
    }
    for (int32_t i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(queue.tryDequeue(record));
        EXPECT_EQ(record.sequence, i);
    }
}

// A queue the audio thread fills in bursts has every ring resident from the start: a burst that
// reaches the last ring takes no page fault in the producer.
TEST(SpscQueue, EveryRingWrittenAheadTakesABurstWithoutPageFaults)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory adds page faults of its own";
#endif
    constexpr std::size_t blocks = 64, slots = 16; // 4 MB of slots, one page a record
    quillon::SpscQueue<PageRecord> queue(blocks, slots,
                                         quillon::SpscQueue<PageRecord>::FirstRing::everyRingWrittenAhead);
    PageRecord record;
    const auto before = minorFaultsOfThisThread();
    int32_t queued = 0;
    for (; queued < (int32_t) (blocks * (slots - 1)); ++queued)
    {
        record.sequence = queued;
        if (! queue.tryEnqueue(record))
            break;
    }
    const auto faults = minorFaultsOfThisThread() - before;
    EXPECT_EQ(queued, (int32_t) (blocks * (slots - 1)));
    // Written up front by the constructor; only the first ring would be, and the burst would take
    // about 960.
    EXPECT_LT(faults, 20);
    for (int32_t i = 0; i < queued; ++i)
    {
        ASSERT_TRUE(queue.tryDequeue(record));
        EXPECT_EQ(record.sequence, i);
    }
}
