#pragma once

#include <atomic>
#include <cstdint>

#include "engine/commands/EngineCommand.h"
#include "support/SpscQueue.h"
#include "support/ZeroedSlots.h"

namespace quillon
{
// The audio thread's way to get rid of replaced objects: it hands them to the freeing thread and
// never deletes or waits itself. While the resource-out queue is near full, records wait in a
// stash allocated up front and go out at the next block. The stash keeps only the objects a record
// owns, not whole records with their score text: every instance makes one at its start, and its
// pages cost nothing until a full queue first fills them.
class ResourceRetirer
{
public:
    static constexpr std::size_t defaultStashCapacity = 2048;
    static constexpr std::size_t defaultNearFull = 1024;

    explicit ResourceRetirer(SpscQueue<EngineCommand>& resourceOutQueue,
                             std::size_t stashCapacity = defaultStashCapacity, std::size_t nearFull = defaultNearFull);

    // Frees what is still stashed; by then the audio thread has stopped.
    ~ResourceRetirer();

    // Audio thread. Takes the objects that `record` owns.
    void retire(const EngineCommand& record) noexcept;

    // Audio thread, at the start of every block: moves stashed records on while there is room.
    void retryStash() noexcept;

    std::size_t stashedCount() const noexcept { return stashSize; }

    // Records lost because the stash was full too (their objects stay allocated).
    uint64_t lostCount() const noexcept { return lost.load(std::memory_order_relaxed); }

private:
    static EngineCommand carrying(const OwnedObjects& owned) noexcept;
    bool hasRoom() const noexcept;

    SpscQueue<EngineCommand>& queue;
    const std::size_t nearFull;
    ZeroedSlots<OwnedObjects> stash;
    std::size_t stashHead = 0, stashSize = 0;
    std::atomic<uint64_t> lost { 0 };
};
} // namespace quillon
