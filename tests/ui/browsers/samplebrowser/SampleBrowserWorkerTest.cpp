// The browser's worker threads: jobs run in order off the calling thread, a replacing post drops
// the jobs still waiting, and stopping waits for the running job, which sees the exit request,
// and drops the waiting ones unrun; a job stuck in a read is left to finish alone after the
// stop's time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "support/HostileFiles.h"
#include "support/TemporaryUserFolder.h"
#include "ui/browsers/samplebrowser/Worker.h"

namespace quillon::test
{
namespace
{
struct Recorder
{
    std::mutex lock;
    std::vector<int> ran;
    void add(int value)
    {
        const std::lock_guard<std::mutex> hold(lock);
        ran.push_back(value);
    }
    std::vector<int> get()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return ran;
    }
};
} // namespace

TEST(SampleBrowserWorker, RunsJobsInOrderOnItsOwnThreadAndAReplacingPostDropsOnlyTheWaitingOnes)
{
    Recorder recorder;
    juce::WaitableEvent started, release, lastDone;
    samplebrowser::Worker worker("test worker");
    std::atomic<bool> offCaller { false };
    const auto caller = juce::Thread::getCurrentThreadId();

    worker.post(
        [&] {
            offCaller = juce::Thread::getCurrentThreadId() != caller;
            started.signal();
            release.wait(5000);
            recorder.add(0);
        },
        false);
    ASSERT_TRUE(started.wait(5000));
    worker.post([&] { recorder.add(1); }, false);
    worker.post([&] { recorder.add(2); }, false);
    worker.post([&] { recorder.add(3); }, true); // 1 and 2 never run; 0 is already running
    worker.post(
        [&] {
            recorder.add(4);
            lastDone.signal();
        },
        false);
    EXPECT_EQ(worker.numPending(), 2);
    release.signal();
    ASSERT_TRUE(lastDone.wait(5000));

    EXPECT_TRUE(offCaller.load());
    EXPECT_EQ(recorder.get(), (std::vector<int> { 0, 3, 4 }));
}

TEST(SampleBrowserWorker, StoppingWaitsForTheRunningJobAndDropsTheQueuedOnesUnrun)
{
    std::atomic<int> steps { 0 };
    std::atomic<bool> sawExit { false }, queuedRan { false };
    auto captured = std::make_shared<int>(7);
    std::weak_ptr<int> watch = captured;
    juce::WaitableEvent started;
    {
        samplebrowser::Worker worker("test worker");
        worker.post(
            [&] {
                started.signal();
                // A scan: one step at a time until told to exit.
                while (! juce::Thread::currentThreadShouldExit())
                {
                    ++steps;
                    juce::Thread::sleep(1);
                }
                sawExit = true;
            },
            false);
        worker.post([&queuedRan, captured] { queuedRan = true; }, false);
        captured.reset();
        ASSERT_TRUE(started.wait(5000));
        for (int i = 0; i < 5000 && steps.load() == 0; ++i)
            juce::Thread::sleep(1); // under way before it is asked to stop
        EXPECT_TRUE(worker.stop()) << "the job sees the exit request and ends within the time-out";
        EXPECT_TRUE(sawExit.load()) << "stop returns only after the running job has ended";
    }
    EXPECT_GT(steps.load(), 0);
    EXPECT_FALSE(queuedRan.load());
    EXPECT_TRUE(watch.expired()) << "the dropped job and what it captured are freed";
}

TEST(SampleBrowserWorker, AJobBlockedOnAFifoIsLeftAfterTheTimeOutAndTheOwnerGoesCleanly)
{
    TemporaryUserFolder user;
    const auto fifo = user.root().getChildFile("Hit 1.wav");
    ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));

    // Only shared state: the job outlives the worker.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<juce::WaitableEvent>();
    auto worker = std::make_unique<samplebrowser::Worker>("test worker");
    worker->post(
        [fifo, finished, started] {
            started->signal();
            juce::FileInputStream blocked(fifo); // waits in open() for a writer
            finished->store(true);
        },
        false);
    ASSERT_TRUE(started->wait(5000));

    const auto stopped = runWithin(samplebrowser::Worker::kStopTimeoutMs + 2000,
                                   [&] {
                                       const auto begun = juce::Time::getMillisecondCounter();
                                       const bool ended = worker->stop();
                                       const auto took = juce::Time::getMillisecondCounter() - begun;
                                       return ! ended && took >= samplebrowser::Worker::kStopTimeoutMs - 50;
                                   },
                                   { fifo });
    ASSERT_TRUE(stopped.has_value()) << "the stop waited past its time-out";
    EXPECT_TRUE(*stopped) << "the stop gives up after its time-out while the job is still blocked";
    worker.reset();
    EXPECT_FALSE(finished->load());

    // The blocked read goes on once a writer comes and ends touching only what it shares.
    for (int i = 0; i < 200 && ! finished->load(); ++i)
    {
        releaseFifoReader(fifo);
        juce::Thread::sleep(10);
    }
    EXPECT_TRUE(finished->load());
}
} // namespace quillon::test
