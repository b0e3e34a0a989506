#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "support/ZeroedSlots.h"

namespace quillon
{
// Lock-free hand-over of fixed-size records between exactly one producer and one consumer thread.
// All storage is allocated by the constructor: a circular chain of rings, never grown. A full queue
// refuses the record, so neither side ever allocates, locks or waits.
//
// The slots are zeroed memory (ZeroedSlots) that becomes resident only where records are written;
// the constructor writes the first ring ahead unless told not to, so that a producer on the audio
// thread takes no page fault in its usual ring. The producer keeps to one ring until it fills, so a
// chain of small rings holds a burst while a quiet queue keeps one ring resident. Records taken
// from a ring free its slots only once the consumer has moved on from it: a chain of rings of N
// slots may refuse a record while up to N - 2 slots stand empty.
template <typename Record>
class SpscQueue
{
    static_assert(std::is_trivially_copyable_v<Record>, "records are copied as plain bytes");

public:
    enum class FirstRing
    {
        writtenAhead, // the audio thread produces (or may)
        leftUntouched, // only other threads write; the audio thread only reads what they wrote
        everyRingWrittenAhead, // the audio thread produces bursts that reach past the first ring
    };

    // Each ring keeps one slot free, so the queue holds blocks * (slotsPerBlock - 1) records.
    SpscQueue(std::size_t numBlocks, std::size_t slotsPerBlock, FirstRing firstRing = FirstRing::writtenAhead)
        : blockCount(numBlocks < 1 ? 1 : numBlocks),
          slotCount(roundUpToPowerOfTwo(slotsPerBlock < 2 ? 2 : slotsPerBlock)), blocks(new Block[blockCount]),
          storage(blockCount * slotCount)
    {
        for (std::size_t i = 0; i < blockCount; ++i)
        {
            auto& b = blocks[i];
            b.slots = storage.data() + i * slotCount;
            b.sizeMask = slotCount - 1;
            b.next = &blocks[(i + 1) % blockCount];
        }

        if (firstRing == FirstRing::writtenAhead)
            storage.touchFirst(slotCount);
        else if (firstRing == FirstRing::everyRingWrittenAhead)
            storage.touchFirst(blockCount * slotCount);

        frontBlock.store(&blocks[0], std::memory_order_relaxed);
        tailBlock.store(&blocks[0], std::memory_order_relaxed);
        largestBlockSize = slotCount;
    }

    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer only. False when every ring is full; the record is then not queued.
    bool tryEnqueue(const Record& record) noexcept
    {
        auto* b = tailBlock.load(std::memory_order_relaxed);
        const auto tail = b->tail.load(std::memory_order_relaxed);
        const auto next = (tail + 1) & b->sizeMask;

        if (next != b->localFront || next != (b->localFront = b->front.load(std::memory_order_acquire)))
        {
            b->slots[tail] = record;
            b->tail.store(next, std::memory_order_release);
            return true;
        }

        auto* nextBlock = b->next;
        if (nextBlock == frontBlock.load(std::memory_order_acquire))
            return false;

        // The consumer has left this ring behind, so it is empty.
        nextBlock->localFront = nextBlock->front.load(std::memory_order_acquire);
        const auto nextTail = nextBlock->tail.load(std::memory_order_relaxed);
        nextBlock->slots[nextTail] = record;
        nextBlock->tail.store((nextTail + 1) & nextBlock->sizeMask, std::memory_order_release);
        tailBlock.store(nextBlock, std::memory_order_release);
        return true;
    }

    // Consumer only. Copies the front record out and removes it; false when empty.
    bool tryDequeue(Record& out) noexcept
    {
        if (auto* r = peek())
        {
            out = *r;
            pop();
            return true;
        }
        return false;
    }

    // Consumer only. The front record, or null when the queue is empty.
    Record* peek() noexcept
    {
        auto* b = frontBlock.load(std::memory_order_relaxed);

        for (;;)
        {
            const auto front = b->front.load(std::memory_order_relaxed);
            if (front != b->localTail || front != (b->localTail = b->tail.load(std::memory_order_acquire)))
                return &b->slots[front];

            if (b == tailBlock.load(std::memory_order_acquire))
                return nullptr;

            // The producer may have written here before it moved on.
            b->localTail = b->tail.load(std::memory_order_acquire);
            if (front != b->localTail)
                return &b->slots[front];

            b = b->next;
            b->localTail = b->tail.load(std::memory_order_acquire);
            frontBlock.store(b, std::memory_order_release);
        }
    }

    // Consumer only. Drops the front record, if any.
    void pop() noexcept
    {
        if (peek() == nullptr)
            return;

        auto* b = frontBlock.load(std::memory_order_relaxed);
        const auto front = b->front.load(std::memory_order_relaxed);
        b->front.store((front + 1) & b->sizeMask, std::memory_order_release);
    }

    // Either side; exact only while the other side is idle.
    std::size_t sizeApprox() const noexcept
    {
        std::size_t total = 0;
        for (std::size_t i = 0; i < blockCount; ++i)
        {
            const auto& b = blocks[i];
            total += (b.tail.load(std::memory_order_acquire) - b.front.load(std::memory_order_acquire)) & b.sizeMask;
        }
        return total;
    }

    std::size_t capacity() const noexcept { return blockCount * (largestBlockSize - 1); }

private:
    static constexpr std::size_t cacheLine = 64;

    static std::size_t roundUpToPowerOfTwo(std::size_t n) noexcept
    {
        std::size_t p = 1;
        while (p < n)
            p <<= 1;
        return p;
    }

    struct Block
    {
        // Consumer side.
        alignas(cacheLine) std::atomic<std::size_t> front { 0 };
        std::size_t localTail = 0;

        // Producer side.
        alignas(cacheLine) std::atomic<std::size_t> tail { 0 };
        std::size_t localFront = 0;

        alignas(cacheLine) Block* next = nullptr;
        Record* slots = nullptr;
        std::size_t sizeMask = 0;
    };

    const std::size_t blockCount;
    const std::size_t slotCount;
    std::unique_ptr<Block[]> blocks;
    ZeroedSlots<Record> storage;

    alignas(cacheLine) std::atomic<Block*> frontBlock { nullptr };
    alignas(cacheLine) std::atomic<Block*> tailBlock { nullptr };
    std::size_t largestBlockSize = 0;
};
} // namespace quillon
