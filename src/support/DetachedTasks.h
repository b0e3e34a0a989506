#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace quillon
{
// Runs jobs on detached threads and lets their owner wait until every one has finished, so a job
// never outlives the object whose members it uses.
class DetachedTasks
{
public:
    DetachedTasks() = default;
    ~DetachedTasks();

    // False when no thread could be started; the job is then not run.
    bool launch(std::function<void()> job);

    // Blocks until no job is running.
    void waitForAll();

    DetachedTasks(const DetachedTasks&) = delete;
    DetachedTasks& operator=(const DetachedTasks&) = delete;

private:
    void finished();

    std::mutex lock;
    std::condition_variable allDone;
    int running = 0;
};
} // namespace quillon
