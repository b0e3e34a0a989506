// Every instance of the process is ticked by one shared timer: one wake of the message thread a
// tick for all of them.
#include <gtest/gtest.h>

#include "engine/processor/InstanceTicker.h"
#include "support/MessageLoop.h"

namespace quillon::test
{
namespace
{
struct CountingClient final : InstanceTicker::Client
{
    void tick() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST(InstanceTicker, OneTimerTicksEveryClientInTheSameTickUntilItIsRemoved)
{
    InstanceTicker ticker;
    EXPECT_FALSE(ticker.isTicking());
    CountingClient clients[3];
    for (auto& c : clients)
        ticker.add(c);
    ticker.add(clients[0]); // once only
    ASSERT_TRUE(ticker.isTicking());

    ASSERT_TRUE(runMessageLoopUntil([&] { return clients[0].ticks >= 3; }));
    // Between two messages every client has had the same ticks: they come in one timer callback.
    EXPECT_EQ(clients[1].ticks, clients[0].ticks);
    EXPECT_EQ(clients[2].ticks, clients[0].ticks);

    ticker.remove(clients[1]);
    const int removedAt = clients[1].ticks;
    const int from = clients[0].ticks;
    ASSERT_TRUE(runMessageLoopUntil([&] { return clients[0].ticks >= from + 2; }));
    EXPECT_EQ(clients[1].ticks, removedAt);
    EXPECT_EQ(clients[2].ticks, clients[0].ticks);

    ticker.remove(clients[0]);
    ticker.remove(clients[2]);
    EXPECT_FALSE(ticker.isTicking()) << "a timer left running with nobody to tick";
}
} // namespace quillon::test
