/*
 * Owner and thread share a State through shared pointers, so either may go first. start() makes a
 * new State for each run, and the thread records in it, under the lock, its juce::Thread and later
 * its end. signalStop() and waitForExit() work only through that State, never through the body.
 */
#include "support/DetachableThread.h"
#include "support/ThreadLaunch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <juce_core/juce_core.h>

namespace quillon
{
struct DetachableThread::State
{
    std::mutex lock;
    std::condition_variable exited;
    juce::Thread* thread = nullptr; // while the body runs; guarded by lock
    bool running = true, stopRequested = false;
};

DetachableThread::~DetachableThread() { signalStop(); }

bool DetachableThread::start(std::function<void()> body)
{
    auto fresh = std::make_shared<State>();
    const bool started = launchThread([fresh, body = std::move(body)]() mutable {
        {
            // signalStop() may have run before the thread got here and found no thread to signal;
            // stopRequested carries that request over.
            const std::lock_guard<std::mutex> hold(fresh->lock);
            fresh->thread = juce::Thread::getCurrentThread();
            if (fresh->stopRequested)
                fresh->thread->signalThreadShouldExit();
        }
        try
        {
            body();
        }
        catch (...)
        {
            // The body reports its own failures; whatever escapes it must not end the host.
        }
        // What the body captured goes before its owner hears that it has ended.
        body = nullptr;
        {
            const std::lock_guard<std::mutex> hold(fresh->lock);
            // Cleared under the lock, so signalStop() cannot reach a juce::Thread that has since
            // gone.
            fresh->thread = nullptr;
            fresh->running = false;
        }
        fresh->exited.notify_all();
    });
    if (! started)
        return false;
    // Replaced only after a successful launch: a failed start leaves the earlier run still
    // watched.
    state = std::move(fresh);
    return true;
}

void DetachableThread::signalStop()
{
    if (state == nullptr)
        return;
    const std::lock_guard<std::mutex> hold(state->lock);
    state->stopRequested = true;
    if (state->thread != nullptr)
    {
        state->thread->signalThreadShouldExit();
        state->thread->notify();
    }
}

bool DetachableThread::waitForExit(int timeoutMs)
{
    if (state == nullptr)
        return true;
    std::unique_lock<std::mutex> hold(state->lock);
    const auto done = [this] { return ! state->running; };
    if (timeoutMs < 0)
    {
        state->exited.wait(hold, done);
        return true;
    }
    // The predicate is checked before sleeping too, so an end already notified is not missed, and
    // a time-out of 0 just polls.
    return state->exited.wait_for(hold, std::chrono::milliseconds(timeoutMs), done);
}

bool DetachableThread::isRunning() const
{
    if (state == nullptr)
        return false;
    const std::lock_guard<std::mutex> hold(state->lock);
    return state->running;
}
} // namespace quillon
