#pragma once

#include <deque>
#include <functional>

#include <juce_core/juce_core.h>

namespace quillon::samplebrowser
{
// A thread that runs posted jobs one after the other. Jobs that loop look at
// juce::Thread::currentThreadShouldExit() between steps, so the destructor's stop request ends
// them early. The destructor waits for a running job however long it takes: killing the thread
// could leave a lock held or memory half-written, and its jobs may still read what they captured.
class Worker : public juce::Thread
{
public:
    explicit Worker(const juce::String& name);
    ~Worker() override;

    // Asks the thread to exit and waits until it has; the jobs still queued are dropped unrun.
    void stop();

    // Queues the job and wakes the thread. With replacePending the jobs still waiting are dropped
    // first (a running one finishes).
    void post(std::function<void()> job, bool replacePending);

    void run() override;

    // Jobs waiting to start; for tests.
    int numPending() const;
    // Nothing queued and nothing running; for tests.
    bool isIdle() const;

private:
    juce::CriticalSection lock;
    std::deque<std::function<void()>> queue;
    bool running = false; // guarded by lock
};
} // namespace quillon::samplebrowser
