#pragma once

#include <functional>
#include <memory>

namespace quillon
{
// One body run on a thread of its own that its owner can stop with a bounded wait and then leave
// running. A body stuck in the kernel (a stalled network folder) cannot be ended without risking
// a held lock, and cannot be waited for without freezing the caller; so past the wait it is left
// to finish alone. The body must therefore touch only what it shares ownership of (shared
// pointers it captured), never its owner. Nothing the body throws ends the process.
class DetachableThread
{
public:
    DetachableThread() = default;
    // Asks the thread to stop and leaves it; it never waits.
    ~DetachableThread();
    // Moving from one leaves it without a thread; assigning over one leaves its thread to end alone.
    DetachableThread(DetachableThread&&) noexcept = default;
    DetachableThread& operator=(DetachableThread&&) noexcept = default;
    DetachableThread(const DetachableThread&) = delete;
    DetachableThread& operator=(const DetachableThread&) = delete;

    // Starts `body` on a new thread; false (the body is dropped unrun) when none could be started.
    // A thread this object ran before is left as it is.
    bool start(std::function<void()> body);

    // juce::Thread::currentThreadShouldExit() turns true on the thread, and a juce::Thread::wait
    // on it returns.
    void signalStop();
    // Waits until the body has returned, at most `timeoutMs` (negative: without limit). True when
    // the body has returned or none was started.
    bool waitForExit(int timeoutMs);
    bool isRunning() const;

    struct State;

private:
    std::shared_ptr<State> state;
};
} // namespace quillon
