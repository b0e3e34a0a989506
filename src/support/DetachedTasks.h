#pragma once

#include <functional>
#include <memory>

namespace quillon
{
// Runs jobs on detached threads and lets their owner wait for them, for a bounded time: a job
// stuck in the kernel (a stalled network folder) is left to finish alone after the wait. Jobs
// therefore capture only values and shared state, never their owner. What a job throws (a
// std::bad_alloc included) is dropped with the job; a job reports its own failures.
class DetachedTasks
{
public:
    static constexpr int kDefaultTimeoutMs = 3000;

    DetachedTasks();
    // Waits for the jobs at most kDefaultTimeoutMs.
    ~DetachedTasks();

    // False when no thread could be started; the job is then not run.
    bool launch(std::function<void()> job);

    // Counts as one running job until the returned hold is dropped: work on a thread of its own
    // that this owner's waits must cover as well.
    std::shared_ptr<void> holdOpen();

    // Waits until no job is running, at most `timeoutMs` (negative: without limit). True when none
    // is left running.
    bool waitForAll(int timeoutMs = kDefaultTimeoutMs);
    // The owner's last wait, when its teardown shares one time-out with other waits: as
    // waitForAll(timeoutMs), and jobs still running then are left to finish alone, without the
    // destructor's wait.
    bool waitThenLeave(int timeoutMs);

    DetachedTasks(const DetachedTasks&) = delete;
    DetachedTasks& operator=(const DetachedTasks&) = delete;

    struct Count;

private:
    std::shared_ptr<Count> count;
};
} // namespace quillon
