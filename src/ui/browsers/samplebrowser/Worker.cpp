#include "ui/browsers/samplebrowser/Worker.h"

namespace quillon::samplebrowser
{
Worker::Worker(const juce::String& name) : juce::Thread(name)
{
    startThread();
}

Worker::~Worker() { stop(); }

void Worker::stop()
{
    signalThreadShouldExit();
    notify();
    // Asked and waited for, never killed: a job that is stuck in one slow read still owns what it
    // touches. The 3000 ms bound of a stop is the jobs' business (they test the exit request
    // between files); past it we keep waiting rather than free memory a job may still read.
    if (! waitForThreadToExit(3000))
        waitForThreadToExit(-1);

    std::deque<std::function<void()>> leftOver;
    {
        const juce::ScopedLock hold(lock);
        leftOver.swap(queue);
    }
    // Destroyed unrun, outside the lock.
}

void Worker::post(std::function<void()> job, bool replacePending)
{
    std::deque<std::function<void()>> replaced;
    {
        const juce::ScopedLock hold(lock);
        if (replacePending)
            replaced.swap(queue);
        queue.push_back(std::move(job));
    }
    notify();
}

void Worker::run()
{
    while (! threadShouldExit())
    {
        std::function<void()> job;
        {
            const juce::ScopedLock hold(lock);
            running = ! queue.empty();
            if (running)
            {
                job = std::move(queue.front());
                queue.pop_front();
            }
        }
        if (job)
        {
            job();
            job = nullptr;
            const juce::ScopedLock hold(lock);
            running = false;
        }
        else
        {
            wait(-1);
        }
    }
}

int Worker::numPending() const
{
    const juce::ScopedLock hold(lock);
    return (int) queue.size();
}

bool Worker::isIdle() const
{
    const juce::ScopedLock hold(lock);
    return queue.empty() && ! running;
}
} // namespace quillon::samplebrowser
