#pragma once

#include <juce_core/juce_core.h>

#include "engine/commands/EngineCommand.h"
#include "support/SpscQueue.h"

namespace quillon
{
// The one way into the command queue for every thread but the audio thread. The lock keeps the
// queue single-producer; the audio thread never takes it.
class EngineCommandSender
{
public:
    explicit EngineCommandSender(SpscQueue<EngineCommand>& commandQueue) : queue(commandQueue) {}

    // Queues the command. When the queue is full the command is dropped and the objects it owns are
    // freed here, on the sending thread. True when queued.
    bool push(EngineCommand& command);

private:
    SpscQueue<EngineCommand>& queue;
    juce::CriticalSection producerLock;
};
} // namespace quillon
