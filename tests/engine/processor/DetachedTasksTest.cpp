// Jobs on detached threads: what a job throws never ends the process, and the owner's waits and
// destruction are bounded even when a job is stuck in a read, which then finishes alone.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/DetachedTasks.h"
#include "support/HeadlessHost.h"
#include "support/HostileFiles.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
TEST(DetachedTasks, AJobThatThrowsIsDroppedAndCountsAsFinished)
{
    DetachedTasks tasks;
    auto after = std::make_shared<std::atomic<int>>(0);
    ASSERT_TRUE(tasks.launch([] { throw std::bad_alloc(); }));
    ASSERT_TRUE(tasks.launch([] { throw std::runtime_error("a failing reader"); }));
    ASSERT_TRUE(tasks.launch([] { throw 42; }));
    ASSERT_TRUE(tasks.launch([after] { ++*after; }));
    EXPECT_TRUE(tasks.waitForAll(5000));
    EXPECT_EQ(after->load(), 1);
}

TEST(DetachedTasks, AJobBlockedOnAFifoIsLeftAfterTheTimeOutAndFinishesAlone)
{
    TemporaryUserFolder user;
    const auto fifo = user.root().getChildFile("Hit 1.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<juce::WaitableEvent>();

    auto tasks = std::make_unique<DetachedTasks>();
    ASSERT_TRUE(tasks->launch([fifo, finished, started] {
        started->signal();
        juce::FileInputStream blocked(fifo); // waits in open() for a writer
        finished->store(true);
    }));
    ASSERT_TRUE(started->wait(5000));
    EXPECT_FALSE(tasks->waitForAll(100));

    const auto destroyed = runWithin(DetachedTasks::kDefaultTimeoutMs + 2000,
                                     [&] {
                                         tasks.reset();
                                         return true;
                                     },
                                     { fifo });
    ASSERT_TRUE(destroyed.has_value()) << "the owner's destruction waited past its time-out";
    EXPECT_FALSE(finished->load());

    for (int i = 0; i < 200 && ! finished->load(); ++i)
    {
        releaseFifoReader(fifo);
        juce::Thread::sleep(10);
    }
    EXPECT_TRUE(finished->load()) << "the blocked job goes on once a writer comes";
}

// The host's teardown of the plug-in waits for a job stuck in a read at most the time-out, and
// once: the owner's own wait and the task set's destruction do not add up.
TEST(DetachedTasks, DestroyingTheProcessorWaitsForAJobStuckInAReadAtMostItsTimeOut)
{
    TemporaryUserFolder user;
    const auto fifo = user.root().getChildFile("Hit 1.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));
    CapturedOutput quiet;
    auto host = std::make_unique<HeadlessHost>();
    quiet.finish();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<juce::WaitableEvent>();
    ASSERT_TRUE(host->processor().preloadTasks.launch([fifo, finished, started] {
        started->signal();
        juce::FileInputStream blocked(fifo);
        finished->store(true);
    }));
    ASSERT_TRUE(started->wait(5000));

    EXPECT_TRUE(returnsWithin(DetachedTasks::kDefaultTimeoutMs + 1500, [&] { host.reset(); }, { fifo }))
        << "the processor's destruction waited past its time-out";
    EXPECT_FALSE(finished->load()) << "the job was not stuck";
    for (int i = 0; i < 200 && ! finished->load(); ++i)
    {
        releaseFifoReader(fifo);
        juce::Thread::sleep(10);
    }
    EXPECT_TRUE(finished->load());
}
} // namespace quillon::test
