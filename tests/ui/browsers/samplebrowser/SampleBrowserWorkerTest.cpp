// The browser's worker threads: jobs run in order off the calling thread, a replacing post drops
// the jobs still waiting, and stopping waits for the running job, which sees the exit request,
// and drops the waiting ones unrun.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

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

    worker.post([&] {
        offCaller = juce::Thread::getCurrentThread() == &worker;
        started.signal();
        release.wait(5000);
        recorder.add(0);
    }, false);
    ASSERT_TRUE(started.wait(5000));
    worker.post([&] { recorder.add(1); }, false);
    worker.post([&] { recorder.add(2); }, false);
    worker.post([&] { recorder.add(3); }, true); // 1 and 2 never run; 0 is already running
    worker.post([&] { recorder.add(4); lastDone.signal(); }, false);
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
        worker.post([&] {
            started.signal();
            // A scan: one step at a time until told to exit.
            while (! juce::Thread::currentThreadShouldExit())
            {
                ++steps;
                juce::Thread::sleep(1);
            }
            sawExit = true;
        }, false);
        worker.post([&queuedRan, captured] { queuedRan = true; }, false);
        captured.reset();
        ASSERT_TRUE(started.wait(5000));
        worker.stop();
        EXPECT_TRUE(sawExit.load()) << "stop returns only after the running job has ended";
        EXPECT_FALSE(worker.isThreadRunning());
    }
    EXPECT_GT(steps.load(), 0);
    EXPECT_FALSE(queuedRan.load());
    EXPECT_TRUE(watch.expired()) << "the dropped job and what it captured are freed";
}
} // namespace quillon::test
