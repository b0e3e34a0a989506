#pragma once

#include <juce_core/juce_core.h>

#include "engine/commands/EngineCommand.h"
#include "support/SpscQueue.h"

namespace quillon
{
// Deletes what the audio thread retired. Wakes every 250 ms; a stop request drains once more.
class MemoryFreeThread : public juce::Thread
{
public:
    static constexpr const char* threadName = "com.ostrel.quillonmachine.resourceOutMessageQueue";

    explicit MemoryFreeThread(SpscQueue<EngineCommand>& resourceOutQueue);
    ~MemoryFreeThread() override;

    void run() override;

    // Frees every record waiting now. Also used by the owner after the thread has stopped.
    void drainQueue();

private:
    SpscQueue<EngineCommand>& queue;

    JUCE_DECLARE_NON_COPYABLE(MemoryFreeThread)
};
} // namespace quillon
