/*
 * Exchanges the engine's beat data by moving raw pointers in and out of unique_ptrs, so that no
 * replaced object is deleted inside these calls. A replaced snapshot or event list leaves through
 * the caller's own pointer, while a replaced variation goes to the ResourceRetirer.
 */
#include "engine/sequencer/BeatStore.h"

#include "engine/commands/ResourceRetirer.h"

namespace quillon::engine
{
BeatStore::BeatStore(std::size_t numRecords) : current(std::make_unique<Snapshot>(numRecords)) {}

BeatStore::~BeatStore() = default;

void BeatStore::replaceSnapshot(Snapshot*& incoming) noexcept
{
    if (incoming == nullptr)
        return;

    ++changeCount;
    auto* previous = current.release();
    current.reset(incoming);
    incoming = previous;
}

bool BeatStore::swapTrackEvents(int beat, int track, EventList*& events) noexcept
{
    auto* r = record(beat);
    if (r == nullptr || track < 0 || (std::size_t) track >= r->tracks.size())
        return false;

    ++changeCount;
    auto& slot = r->tracks[(std::size_t) track].events;
    // The slot is emptied before reset(), which would otherwise delete the old list here on the
    // audio thread. A null `events` is accepted and leaves the track without a list.
    auto* previous = slot.release();
    slot.reset(events);
    events = previous;
    return true;
}

void BeatStore::retire(std::unique_ptr<BeatRecord>& record, ResourceRetirer& retirer) noexcept
{
    if (record == nullptr)
        return;

    auto carrier = EngineCommand::retiring();
    carrier.beatRecord = record.release();
    retirer.retire(carrier);
}

void BeatStore::installPreparedVariation(BeatRecord*& incoming, ResourceRetirer& retirer) noexcept
{
    ++changeCount;
    retire(prepared, retirer);
    prepared.reset(incoming);
    incoming = nullptr;
}

void BeatStore::discardVariations(ResourceRetirer& retirer) noexcept
{
    ++changeCount;
    retire(inUse, retirer);
    retire(prepared, retirer);
}

void BeatStore::takePreparedVariation(ResourceRetirer& retirer) noexcept
{
    ++changeCount;
    // Retiring first leaves inUse empty for the reset(). With nothing prepared, inUse ends up
    // null.
    retire(inUse, retirer);
    inUse.reset(prepared.release());
}
} // namespace quillon::engine
