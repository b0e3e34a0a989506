/*
 * Ties together the engine's start, the audio thread's draining of commands and the teardown;
 * dispatchTo() must run before applyCommands(), which uses the dispatcher it creates.
 */
#include "engine/processor/EngineHost.h"

namespace quillon
{
namespace
{
std::unique_ptr<MemoryFreeThread> startFreeThread(SpscQueue<EngineCommand>& queue)
{
    auto thread = std::make_unique<MemoryFreeThread>(queue);
    thread->startThread(juce::Thread::Priority::normal);
    return thread;
}
} // namespace

// With startAtOnce false, the && short-circuits and no background start is attempted.
EngineHost::EngineHost(EngineStarter::Client& starterClient, bool startAtOnce)
    : engineStarter(liveEngineOwner, starterClient), startedAtOnce(startAtOnce && engineStarter.startInBackground()),
      memoryFreeThread(startFreeThread(resourceOutMessageQueue))
{
}

EngineHost::~EngineHost()
{
    // The body runs before any member is destroyed, so the queue is still usable.
    EngineCommand command;
    while (commandQueue.tryDequeue(command))
        freeOwnedObjects(command);
}

void EngineHost::dispatchTo(EngineCommandDispatcher::Target& target)
{
    jassert(! dispatcher.has_value());
    dispatcher.emplace(liveEngine, retirer, target);
}

void EngineHost::applyCommands(juce::MidiBuffer& midiOut) noexcept
{
    retirer.retryStash();
    dispatcher->drain(commandQueue, midiOut);
}
} // namespace quillon
