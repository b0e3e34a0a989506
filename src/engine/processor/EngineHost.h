#pragma once

#include <memory>
#include <optional>

#include "engine/commands/EngineCommand.h"
#include "engine/commands/EngineCommandSender.h"
#include "engine/commands/MemoryFreeThread.h"
#include "engine/commands/PlayerEvent.h"
#include "engine/commands/ResourceRetirer.h"
#include "engine/csound/Csound.h"
#include "engine/csound/EngineCommandDispatcher.h"
#include "engine/csound/EngineStarter.h"
#include "engine/csound/EqTap.h"
#include "engine/csound/OfflineEngine.h"
#include "model/RecursivePriorityMutex.h"
#include "support/SpscQueue.h"

namespace quillon
{
// The live engine and what surrounds it: the offline engine, the queues to and from the audio
// thread with their freeing thread and sender, the dispatcher the audio thread applies commands
// through, the engine start and whether the engine is ready. The processor is the starter's client.
//
// Members stand in the order they are built; the destructor frees them in reverse.
class EngineHost
{
public:
    // Each queue takes a burst of at least this many records (a whole project's commands at a
    // state load) in rings of 64 slots, so that a quiet queue keeps one ring resident: 63 records
    // a ring, less the slots of the ring the consumer is still in.
    static constexpr int queueCapacity = 2044;
    static constexpr int queueBlockSlots = 64;
    static constexpr int queueBlocks = (queueCapacity + 2 * (queueBlockSlots - 2)) / (queueBlockSlots - 1);
    static_assert(queueBlocks * (queueBlockSlots - 1) - (queueBlockSlots - 2) >= queueCapacity);

    // With `startAtOnce` the engine starts compiling on a worker (see startInBackground()) before
    // anything else of the host is made.
    EngineHost(EngineStarter::Client& starterClient, bool startAtOnce);
    // No audio thread runs any more: what is still queued for it is freed here, not leaked.
    ~EngineHost();

    // The dispatcher's target plays what the live engine makes, so it is built after the host;
    // called once by the owner, before any block runs.
    void dispatchTo(EngineCommandDispatcher::Target& target);

    // The one way into the command queue for every thread but the audio thread. False when the
    // full queue refused the command (its objects are then freed).
    bool pushCommand(EngineCommand& command) { return commandSender.push(command); }
    // For a part that pushes commands from threads of its own (pad-audio preloads).
    EngineCommandSender& sender() noexcept { return commandSender; }

    // Audio thread, at a block's start: what waited to be retired goes out first, then every
    // queued command is applied.
    void applyCommands(juce::MidiBuffer& midiOut) noexcept;

    // The engine start (see EngineStarter): the owner's constructor compiles the engine on a
    // worker, prepareToPlay hands it to the audio thread (the timer, when prepareToPlay timed out
    // waiting for the worker), releaseResources takes it away, the editor reloads it on a
    // detached thread, and the owner's teardown leaves a reload still running to finish alone.
    bool startInBackground() { return engineStarter.startInBackground(); }
    bool startEngine() { return engineStarter.startEngine(); }
    bool finishPendingStart() { return engineStarter.finishPendingStart(); }
    bool nextStartReadsSamples() const noexcept { return engineStarter.nextStartReadsSamples(); }
    bool isBuildingInBackground() const noexcept { return engineStarter.isBuildingInBackground(); }
    bool stopEngine() { return engineStarter.stopEngine(); }
    bool reloadMachineEngine() { return engineStarter.reloadMachineEngine(); }
    bool isReloading() const noexcept { return engineStarter.isReloading(); }
    bool leaveReload(int timeoutMs) { return engineStarter.leaveReload(timeoutMs); }

    // Shared with an engine reload that may be left to finish alone.
    const std::shared_ptr<Csound> liveEngineOwner = std::make_shared<Csound>();
    Csound& liveEngine = *liveEngineOwner;

private:
    // Right after the engine, so that the worker's compile overlaps the making of the rest; taken
    // apart after it, once the owner has left any reload (leaveReload()).
    EngineStarter engineStarter;
    const bool startedAtOnce;

public:
    // Renders exports and processes pad audio, one run at a time; shared with runs that may outlive
    // the processor.
    const std::shared_ptr<OfflineEngine> offlineEngine = std::make_shared<OfflineEngine>();
    // The EQ editor's analyser tap and bypass on the live engine.
    EqTap eqTap { liveEngine };

    // Written only by threads other than the audio thread, which reads what they wrote.
    SpscQueue<EngineCommand> commandQueue { queueBlocks, queueBlockSlots,
                                            SpscQueue<EngineCommand>::FirstRing::leftUntouched };
    // The audio thread fills these two in bursts (a project load retires hundreds of records in one
    // block): every ring is resident from the start, so that no burst takes a page fault there.
    SpscQueue<PlayerEvent> playerEventQueue { queueBlocks, queueBlockSlots,
                                              SpscQueue<PlayerEvent>::FirstRing::everyRingWrittenAhead };
    SpscQueue<EngineCommand> resourceOutMessageQueue { queueBlocks, queueBlockSlots,
                                                       SpscQueue<EngineCommand>::FirstRing::everyRingWrittenAhead };

    // Started as soon as it exists, stopped (after a last pass) when it is destroyed.
    std::unique_ptr<MemoryFreeThread> memoryFreeThread;
    ResourceRetirer retirer { resourceOutMessageQueue };

    // The engine start marks the engine ready (and the owner applies, under the same lock, what
    // waited for it); an engine going down clears it.
    RecursivePriorityMutex engineReadyLock;
    bool engineReady = false;

private:
    EngineCommandSender commandSender { commandQueue };
    std::optional<EngineCommandDispatcher> dispatcher;

    JUCE_DECLARE_NON_COPYABLE(EngineHost)
};
} // namespace quillon
