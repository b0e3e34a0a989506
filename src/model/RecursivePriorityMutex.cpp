/*
 * Builds the lock behind RecursivePriorityMutex from what the platform offers, chosen at compile
 * time. Each public call is passed on to an Impl with the same three operations, so the public
 * methods are written once for both the pthread and the standard library variant.
 */
#include "model/RecursivePriorityMutex.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
#include <pthread.h>
#else
#include <mutex>
#endif

namespace quillon
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
struct RecursivePriorityMutex::Impl
{
    Impl()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        // Priority inheritance is set through a pthread attribute, for which std::recursive_mutex
        // has no counterpart.
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~Impl() { pthread_mutex_destroy(&mutex); }

    void lock() { pthread_mutex_lock(&mutex); }
    bool tryLock() { return pthread_mutex_trylock(&mutex) == 0; }
    void unlock() { pthread_mutex_unlock(&mutex); }

    pthread_mutex_t mutex;
};
#else
struct RecursivePriorityMutex::Impl
{
    void lock() { mutex.lock(); }
    bool tryLock() { return mutex.try_lock(); }
    void unlock() { mutex.unlock(); }

    std::recursive_mutex mutex;
};
#endif

RecursivePriorityMutex::RecursivePriorityMutex() : impl(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
RecursivePriorityMutex::~RecursivePriorityMutex() = default;

void RecursivePriorityMutex::lock() { impl->lock(); }
bool RecursivePriorityMutex::try_lock() { return impl->tryLock(); }
void RecursivePriorityMutex::unlock() { impl->unlock(); }
} // namespace quillon
