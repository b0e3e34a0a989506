#include "support/DetachedTasks.h"
#include "support/ThreadLaunch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <juce_core/juce_core.h>

namespace quillon
{
struct DetachedTasks::Count
{
    std::mutex lock;
    std::condition_variable allDone;
    int running = 0; // guarded by lock
    // A wait of the whole time-out has run out with jobs still running: they are stuck, and are
    // left to finish alone without a second wait. Guarded by lock.
    bool waitedOut = false;

    void finished()
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (--running == 0)
        {
            waitedOut = false;
            allDone.notify_all();
        }
    }
};

DetachedTasks::DetachedTasks() : count(std::make_shared<Count>()) {}

DetachedTasks::~DetachedTasks()
{
    // An owner that has already waited the time-out in its own destructor is not made to wait
    // as long again.
    {
        const std::lock_guard<std::mutex> guard(count->lock);
        if (count->waitedOut)
            return;
    }
    waitForAll(kDefaultTimeoutMs);
}

bool DetachedTasks::launch(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard(count->lock);
        ++count->running;
    }

    const bool started = launchThread([shared = count, job = std::move(job)]() mutable {
        try
        {
            job();
        }
        catch (...)
        {
            // A job reports its own failures; whatever escapes it must not end the host.
        }
        // What the job captured goes before its owner hears that it has ended.
        job = nullptr;
        shared->finished();
    });

    if (! started)
        count->finished();
    return started;
}

std::shared_ptr<void> DetachedTasks::holdOpen()
{
    {
        const std::lock_guard<std::mutex> guard(count->lock);
        ++count->running;
    }
    return std::shared_ptr<void>(nullptr, [shared = count](void*) { shared->finished(); });
}

bool DetachedTasks::waitForAll(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(count->lock);
    const auto done = [this] { return count->running == 0; };
    if (timeoutMs < 0)
    {
        count->allDone.wait(guard, done);
        return true;
    }
    const bool none = count->allDone.wait_for(guard, std::chrono::milliseconds(timeoutMs), done);
    if (! none && timeoutMs >= kDefaultTimeoutMs)
        count->waitedOut = true;
    return none;
}

bool DetachedTasks::waitThenLeave(int timeoutMs)
{
    const bool none = waitForAll(std::max(0, timeoutMs));
    if (! none)
    {
        const std::lock_guard<std::mutex> guard(count->lock);
        count->waitedOut = count->running > 0;
    }
    return none;
}
} // namespace quillon
