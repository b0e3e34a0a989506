#include "support/DetachedTasks.h"

#include <juce_core/juce_core.h>

namespace quillon
{
DetachedTasks::~DetachedTasks() { waitForAll(); }

bool DetachedTasks::launch(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        ++running;
    }

    const bool started = juce::Thread::launch([this, job = std::move(job)] {
        job();
        finished();
    });

    if (! started)
        finished();
    return started;
}

void DetachedTasks::finished()
{
    const std::lock_guard<std::mutex> guard(lock);
    if (--running == 0)
        allDone.notify_all();
}

void DetachedTasks::waitForAll()
{
    std::unique_lock<std::mutex> guard(lock);
    allDone.wait(guard, [this] { return running == 0; });
}
} // namespace quillon
