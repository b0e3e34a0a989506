/*
 * Applies commands to the beat store and keeps the player in line with what changed. Edits that
 * affect which notes play call beforeListsChange, so the player can remember the hits already
 * passed, and finish with resetVariation, which restarts the cycles and drops a variation in use.
 * Where pending notes could outlast their list, flush sends their note-offs as well. Commands
 * naming an unknown beat or track are ignored before anything is touched.
 */
#include "engine/sequencer/SequencerCommandTarget.h"

#include "engine/commands/ResourceRetirer.h"

namespace quillon::engine
{
SequencerCommandTarget::SequencerCommandTarget(BeatStore& s, Player& p, ResourceRetirer& r, const Transport& t)
    : store(s), player(p), retirer(r), transport(t)
{
}

void SequencerCommandTarget::connectVariationRequests(SpscQueue<PlayerEvent>& playerEvents)
{
    // Both callbacks capture this, and this one also the queue by reference, so the two must
    // outlive the player's use of them.
    player.onPlayerNeedsVariation = [this, &playerEvents](int beat, bool discard) {
        if (discard)
            store.discardVariations(retirer);
        // A negative beat asks for no new variation, so a call can discard only.
        if (beat >= 0)
        {
            PlayerEvent event;
            event.kind = PlayerEvent::VariationWanted;
            event.beat = beat;
            playerEvents.tryEnqueue(event);
        }
    };
    player.onPlayerTakesVariation = [this] { store.takePreparedVariation(retirer); };
}

// Note-offs go out at sample 0 of the block, for every track, and the sounding notes are emptied
// too.
void SequencerCommandTarget::flush() noexcept { player.flushPendingNotes(transport, 0); }

void SequencerCommandTarget::beforeListsChange() noexcept { player.rememberPassedHits(); }

void SequencerCommandTarget::resetVariation() noexcept
{
    // The player is told of the changed lists last, after the variation has been discarded, so
    // that it does not go on from one that is gone.
    player.resetCycles();
    if (store.variationInUse() != nullptr)
        store.discardVariations(retirer);
    player.eventListsChanged();
}

void SequencerCommandTarget::setTrackAudible(int track, bool audible)
{
    if (track < 0 || track >= kNumTracks)
        return;
    player.audible[(std::size_t) track].store(audible);
    // MIDI notes of this track that are still held get their note-offs now instead of at their due
    // tick.
    player.drainTrackNoteOffs(transport, track);
}

void SequencerCommandTarget::resetStepStates()
{
    for (auto& beat : store.snapshot().beats)
        for (auto& track : beat.tracks)
            track.resetStepStates();
}

void SequencerCommandTarget::cueBeat(int beat)
{
    if (store.record(beat) == nullptr)
        return;
    beforeListsChange();
    player.cueBeat(beat, false);
    resetVariation();
}

void SequencerCommandTarget::setBeatLength(int beat, int lengthInQuarterNotes)
{
    auto* r = store.record(beat);
    if (r == nullptr)
        return;
    beforeListsChange();
    r->setLoopLength(lengthInQuarterNotes);
    // Held notes are ended only if the changed beat is the one playing; another beat's length does
    // not concern them.
    if (beat == player.playingBeat.load(std::memory_order_relaxed))
        flush();
    resetVariation();
}

void SequencerCommandTarget::setBeatFX(EngineCommand& command)
{
    // The note lists stay as they are, so neither beforeListsChange nor resetVariation is needed.
    auto* r = store.record(command.beat);
    if (command.fxBlock == nullptr || r == nullptr)
        return;
    // Copied whole; the block itself goes back to the freeing thread.
    r->fxBlock = *command.fxBlock;
}

void SequencerCommandTarget::setTrackEvents(EngineCommand& command)
{
    auto* r = store.record(command.beat);
    if (r == nullptr || command.track < 0 || (std::size_t) command.track >= r->tracks.size())
        return;
    beforeListsChange();
    // Runs before the swap, so notes started from the old list are ended before the new one takes
    // over.
    flush();
    store.swapTrackEvents(command.beat, command.track, command.events);
    resetVariation();
}

void SequencerCommandTarget::setStepEntry(const EngineCommand& command)
{
    auto& beats = store.snapshot().beats;
    if (beats.empty() || command.track < 0 || (std::size_t) command.track >= beats.front().tracks.size()
        || command.stepEntry < 0 || command.stepEntry >= kStepStatesPerTrack)
        return;

    // The entry goes into the first beat of the snapshot; command.beat is not read.
    auto& state = beats.front().tracks[(std::size_t) command.track].stepStates[(std::size_t) command.stepEntry];
    state.count = command.stepCount;
    state.value = command.stepValue;
    beforeListsChange();
    resetVariation();
}

void SequencerCommandTarget::replaceSnapshot(EngineCommand& command)
{
    if (command.snapshot == nullptr)
        return;
    beforeListsChange();
    flush();
    store.replaceSnapshot(command.snapshot);
    resetVariation();
}

void SequencerCommandTarget::setPreparedBeat(EngineCommand& command)
{
    // No player state changes here: the player picks the variation up later through
    // onPlayerTakesVariation.
    store.installPreparedVariation(command.beatRecord, retirer);
}

// Slot audio commands have no effect on this target.
void SequencerCommandTarget::setSlotAudio(EngineCommand&) {}
} // namespace quillon::engine
