#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/commands/BeatRecord.h"
#include "engine/commands/Snapshot.h"
#include "model/Sizes.h"

namespace quillon
{
class ResourceRetirer;
}

namespace quillon::engine
{
// The engine's copy of the project: the snapshot of beat records, a varied copy of the playing
// beat waiting for its cycle and the varied copy being played. Built on the message thread, then
// touched only by the audio thread, which hands whatever it replaces to the freeing thread.
class BeatStore
{
public:
    // One record a pad, as every snapshot the processor sends holds: each record carries twelve
    // tracks of step bookkeeping, and more of them only cost every new instance memory to touch.
    static constexpr std::size_t initialRecordCount = kNumPads;

    explicit BeatStore(std::size_t numRecords = initialRecordCount);
    ~BeatStore();

    Snapshot& snapshot() noexcept { return *current; }
    BeatRecord* record(int beat) noexcept { return current->record(beat); }
    BeatRecord* preparedVariation() noexcept { return prepared.get(); }
    BeatRecord* variationInUse() noexcept { return inUse.get(); }

    // Audio thread. The incoming object is taken and the pointer then holds what it replaced
    // (for the caller to retire); a null snapshot is refused and left where it is.
    void replaceSnapshot(Snapshot*& incoming) noexcept;

    // Audio thread. Swaps `events` into the track; false (nothing swapped) when there is no such track.
    bool swapTrackEvents(int beat, int track, EventList*& events) noexcept;

    // Audio thread. The previous prepared variation is retired; `incoming` is taken.
    void installPreparedVariation(BeatRecord*& incoming, ResourceRetirer& retirer) noexcept;

    // Audio thread. Retires the variation in use, then the prepared one.
    void discardVariations(ResourceRetirer& retirer) noexcept;

    // Audio thread. The prepared variation becomes the one in use (the previous one in use is retired).
    void takePreparedVariation(ResourceRetirer& retirer) noexcept;

    // Audio thread. Grows with every record, snapshot or event list put in or taken out above: the
    // same count means the same lists.
    uint64_t changes() const noexcept { return changeCount; }

private:
    static void retire(std::unique_ptr<BeatRecord>& record, ResourceRetirer& retirer) noexcept;

    std::unique_ptr<Snapshot> current;
    std::unique_ptr<BeatRecord> prepared;
    std::unique_ptr<BeatRecord> inUse;
    uint64_t changeCount = 0;

    BeatStore(const BeatStore&) = delete;
    BeatStore& operator=(const BeatStore&) = delete;
};
} // namespace quillon::engine
