#pragma once

#include "engine/sequencer/BeatStore.h"
#include "engine/csound/EngineCommandDispatcher.h"
#include "engine/sequencer/Player.h"
#include "engine/commands/PlayerEvent.h"
#include "support/SpscQueue.h"
#include "engine/sequencer/Transport.h"

namespace quillon
{
class ResourceRetirer;
}

namespace quillon::engine
{
// Applies the commands that change the engine's copy of the project and the Player, on the audio
// thread. Objects a command brings are kept or left in the record for the dispatcher to retire.
// Rendered pad audio belongs to the processor: override setSlotAudio to keep it.
class SequencerCommandTarget : public EngineCommandDispatcher::Target
{
public:
    SequencerCommandTarget(BeatStore& store, Player& player, ResourceRetirer& retirer, const Transport& transport);

    // Installs the Player's variation callbacks: a wanted variation is posted as a PlayerEvent for
    // the message thread, a discard and a take retire through the freeing thread.
    void connectVariationRequests(SpscQueue<PlayerEvent>& playerEvents);

    void setTrackAudible(int track, bool audible) override;
    void resetStepStates() override;
    void cueBeat(int beat) override;
    void setBeatLength(int beat, int lengthInQuarterNotes) override;
    void setBeatFX(EngineCommand& command) override;
    void setTrackEvents(EngineCommand& command) override;
    void setStepEntry(const EngineCommand& command) override;
    void replaceSnapshot(EngineCommand& command) override;
    void setPreparedBeat(EngineCommand& command) override;
    void setSlotAudio(EngineCommand& command) override;

private:
    // After a command that changes what plays: the cycles start again and variations are dropped.
    void resetVariation() noexcept;
    void flush() noexcept;
    // Before the played lists change (a new list, snapshot, or the variation dropped).
    void beforeListsChange() noexcept;

    BeatStore& store;
    Player& player;
    ResourceRetirer& retirer;
    const Transport& transport;
};
} // namespace quillon::engine
