/*
 * Replaces two forms of the global operator delete so that the pointers they free are compared
 * with one watched address. A match records the thread and raises a flag, which the query
 * functions read. The state is atomic because the deletion may happen on another thread than the
 * test's.
 */
#include "DeletionWatch.h"

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<const void*> watched { nullptr };
std::atomic<bool> deleted { false };
std::atomic<juce::Thread::ThreadID> deleter { nullptr };

void noteDeletion(void* p) noexcept
{
    if (p != nullptr && p == watched.load(std::memory_order_acquire))
    {
        // The thread is stored before the flag's release, so a reader that sees the flag also sees
        // the thread.
        deleter.store(juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
        deleted.store(true, std::memory_order_release);
    }
}
} // namespace

void operator delete(void* p) noexcept
{
    noteDeletion(p);
    quillon::test::countSanitizedRelease(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    noteDeletion(p);
    quillon::test::countSanitizedRelease(p);
    std::free(p);
}

namespace quillon::test
{
void watchDeletion(const void* object)
{
    deleted.store(false);
    deleter.store(nullptr);
    watched.store(object, std::memory_order_release);
}

bool watchedObjectDeleted() { return deleted.load(std::memory_order_acquire); }
juce::Thread::ThreadID watchedObjectDeleter() { return deleter.load(); }

bool waitForWatchedDeletion(int timeoutMs)
{
    // Polls in steps of 5 ms: a timeout of 12 sleeps up to three times, 15 ms.
    for (int waited = 0; waited < timeoutMs && ! watchedObjectDeleted(); waited += 5)
        juce::Thread::sleep(5);
    return watchedObjectDeleted();
}
} // namespace quillon::test
