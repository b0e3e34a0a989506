/*
 * Queues commands under producerLock; a refused command's objects are deleted after the lock is
 * released.
 */
#include "engine/commands/EngineCommandSender.h"

namespace quillon
{
bool EngineCommandSender::push(EngineCommand& command)
{
    {
        const juce::ScopedLock lock(producerLock);
        if (queue.tryEnqueue(command))
            return true;
    }

    freeOwnedObjects(command);
    return false;
}
} // namespace quillon
