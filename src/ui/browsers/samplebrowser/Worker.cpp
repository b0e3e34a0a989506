/*
 * Runs queued jobs on one thread, with the queue in shared state that the Worker and its thread
 * both hold, so the thread can outlast the Worker. post() adds a job and wakes the thread;
 * runJobs() takes jobs from the front and runs them without the lock, so posting does not wait for
 * a running job. requestStop() sets a flag that is not cleared again: it ends the loop and makes
 * later posts do nothing.
 */
#include "ui/browsers/samplebrowser/Worker.h"

#include <condition_variable>
#include <mutex>

namespace quillon::samplebrowser
{
struct Worker::Queue
{
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs; // guarded by lock
    bool running = false, stopping = false; // guarded by lock
};

namespace
{
void runJobs(const std::shared_ptr<Worker::Queue>& queue)
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> hold(queue->lock);
            // The condition also covers a job or a stop that came before the wait began, and
            // wake-ups without cause.
            queue->wake.wait(hold, [&] { return queue->stopping || ! queue->jobs.empty(); });
            if (queue->stopping)
                return;
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
            // Set under the same lock as the removal, so isIdle() cannot see an empty queue before
            // the job has started.
            queue->running = true;
        }
        try
        {
            job();
        }
        catch (...)
        {
            // A job reports its own failures; one that throws is dropped, the worker goes on.
        }
        // Destroys the job's captures without holding the lock and before running is cleared, so
        // once isIdle() says true they are gone as well.
        job = nullptr;
        const std::lock_guard<std::mutex> hold(queue->lock);
        queue->running = false;
    }
}
} // namespace

Worker::Worker(const juce::String& name) : queue(std::make_shared<Queue>())
{
    thread.start([queue = queue, name] {
        juce::Thread::setCurrentThreadName(name);
        runJobs(queue);
    });
}

Worker::~Worker()
{
    bool stopping = false;
    {
        const std::lock_guard<std::mutex> hold(queue->lock);
        stopping = queue->stopping;
    }
    // A stop asked for before (stopAll) has had its wait.
    stop(stopping ? 0 : kStopTimeoutMs);
}

void Worker::requestStop()
{
    std::deque<std::function<void()>> leftOver;
    {
        const std::lock_guard<std::mutex> hold(queue->lock);
        queue->stopping = true;
        leftOver.swap(queue->jobs);
    }
    queue->wake.notify_all();
    thread.signalStop();
    // Destroyed unrun, outside the lock.
}

bool Worker::stop(int timeoutMs)
{
    requestStop();
    return thread.waitForExit(timeoutMs);
}

void Worker::stopAll(std::initializer_list<Worker*> workers, int timeoutMs)
{
    // All are asked before the first wait, so they wind down side by side.
    for (auto* worker : workers)
        worker->requestStop();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (auto* worker : workers)
    {
        // Each wait gets only what the earlier ones left: after 2 s of a 3 s time-out the next
        // worker has 1 s, and past the deadline the wait is 0.
        const auto now = juce::Time::getMillisecondCounter();
        worker->thread.waitForExit(now < deadline ? (int) (deadline - now) : 0);
    }
}

void Worker::post(std::function<void()> job, bool replacePending)
{
    // Declared outside the locked block, so replaced jobs are destroyed after the lock is released
    // and their captures' destructors may use the queue.
    std::deque<std::function<void()>> replaced;
    {
        const std::lock_guard<std::mutex> hold(queue->lock);
        if (queue->stopping)
            return;
        if (replacePending)
            replaced.swap(queue->jobs);
        queue->jobs.push_back(std::move(job));
    }
    queue->wake.notify_one();
}

int Worker::numPending() const
{
    const std::lock_guard<std::mutex> hold(queue->lock);
    return (int) queue->jobs.size();
}

bool Worker::isIdle() const
{
    const std::lock_guard<std::mutex> hold(queue->lock);
    return queue->jobs.empty() && ! queue->running;
}
} // namespace quillon::samplebrowser
