#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Watches one heap object: tells whether it has been deleted, and on which thread. The test
// executable replaces the global operator delete for this.
void watchDeletion(const void* object);
bool watchedObjectDeleted();
juce::Thread::ThreadID watchedObjectDeleter();

// Waits (bounded) until the watched object is gone; true when it is.
bool waitForWatchedDeletion(int timeoutMs);
} // namespace quillon::test
