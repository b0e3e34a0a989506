/*
 * Deletes the objects of retired records on a background thread.
 */
#include "engine/commands/MemoryFreeThread.h"

namespace quillon
{
MemoryFreeThread::MemoryFreeThread(SpscQueue<EngineCommand>& resourceOutQueue)
    : juce::Thread(threadName), queue(resourceOutQueue)
{
}

MemoryFreeThread::~MemoryFreeThread() { stopThread(2000); }

void MemoryFreeThread::drainQueue()
{
    EngineCommand record;
    while (queue.tryDequeue(record))
        freeOwnedObjects(record);
}

void MemoryFreeThread::run()
{
    for (;;)
    {
        // Read before draining, so that a stop requested during a drain still gets one more full
        // pass before the thread ends.
        const bool exitRequested = threadShouldExit();
        drainQueue();
        if (exitRequested)
            return;
        wait(250);
    }
}
} // namespace quillon
