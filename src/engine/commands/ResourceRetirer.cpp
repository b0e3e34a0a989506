/*
 * Passes retired objects to the freeing queue and keeps them in a ring of fixed size while that
 * queue is near full. retire adds at the tail and retryStash empties from the head, which keeps
 * the order of retirement.
 */
#include "engine/commands/ResourceRetirer.h"

namespace quillon
{
// At least one slot, because the ring indices are taken modulo the stash size.
ResourceRetirer::ResourceRetirer(SpscQueue<EngineCommand>& resourceOutQueue, std::size_t stashCapacity,
                                 std::size_t nearFullCount)
    : queue(resourceOutQueue), nearFull(nearFullCount), stash(stashCapacity < 1 ? 1 : stashCapacity)
{
}

ResourceRetirer::~ResourceRetirer()
{
    for (; stashSize > 0; --stashSize, stashHead = (stashHead + 1) % stash.size())
    {
        auto record = carrying(stash[stashHead]);
        freeOwnedObjects(record);
    }
}

EngineCommand ResourceRetirer::carrying(const OwnedObjects& owned) noexcept
{
    auto record = EngineCommand::retiring();
    // Copies only the owned pointers; kind and score text keep their defaults.
    static_cast<OwnedObjects&>(record) = owned;
    return record;
}

bool ResourceRetirer::hasRoom() const noexcept { return queue.sizeApprox() < nearFull; }

void ResourceRetirer::retire(const EngineCommand& record) noexcept
{
    if (! record.ownsObjects())
        return;

    // Stashed records go first so that the freeing thread sees them in order.
    if (stashSize == 0 && hasRoom() && queue.tryEnqueue(record))
        return;

    if (stashSize == stash.size())
    {
        lost.fetch_add(1, std::memory_order_relaxed);
        return;
    }

    // The tail wraps: with 2048 slots, head 2046 and size 3, the record goes to slot 1.
    stash[(stashHead + stashSize) % stash.size()] = static_cast<const OwnedObjects&>(record);
    ++stashSize;
}

void ResourceRetirer::retryStash() noexcept
{
    while (stashSize > 0 && hasRoom() && queue.tryEnqueue(carrying(stash[stashHead])))
    {
        // The queued record owns these objects now, so the slot must forget them.
        stash[stashHead] = {};
        stashHead = (stashHead + 1) % stash.size();
        --stashSize;
    }
}
} // namespace quillon
