#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

#include <juce_core/juce_core.h>

#include "support/DetachableThread.h"

namespace quillon::samplebrowser
{
// A thread that runs posted jobs one after the other. Jobs that loop look at
// juce::Thread::currentThreadShouldExit() between steps, so a stop request ends them early.
// A stop waits at most kStopTimeoutMs: a job stuck in one read (a stalled network folder) is then
// left to finish alone, so jobs capture only values and shared state, never the worker's owner.
// What a job throws is dropped with the job.
class Worker
{
public:
    static constexpr int kStopTimeoutMs = 3000;

    explicit Worker(const juce::String& name);
    ~Worker();

    // Asks the thread to exit without waiting; the jobs still queued are dropped unrun.
    void requestStop();
    // requestStop(), then waits for the thread at most `timeoutMs`. True when it has ended.
    bool stop(int timeoutMs = kStopTimeoutMs);
    // Stops all of them within one shared time-out.
    static void stopAll(std::initializer_list<Worker*> workers, int timeoutMs = kStopTimeoutMs);

    // Queues the job and wakes the thread. With replacePending the jobs still waiting are dropped
    // first (a running one finishes). Dropped once the worker is stopping.
    void post(std::function<void()> job, bool replacePending);

    // Jobs waiting to start; for tests.
    int numPending() const;
    // Nothing queued and nothing running; for tests.
    bool isIdle() const;

    struct Queue;

private:
    std::shared_ptr<Queue> queue;
    DetachableThread thread;
};
} // namespace quillon::samplebrowser
