#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace quillon
{
// A fixed number of records in zeroed memory that nothing writes up front: calloc hands out fresh
// pages untouched, so a page of slots becomes resident only once a record is written there. For
// storage made ahead for the audio thread that is seldom or only partly used.
template <typename Record>
class ZeroedSlots
{
    static_assert(std::is_trivially_copyable_v<Record>, "records are written and read as plain bytes");
    static_assert(alignof(Record) <= alignof(std::max_align_t), "slots come from calloc");

public:
    explicit ZeroedSlots(std::size_t n) : count(n), slots(allocate(n)) {}

    Record& operator[](std::size_t i) noexcept { return slots.get()[i]; }
    const Record& operator[](std::size_t i) const noexcept { return slots.get()[i]; }
    Record* data() noexcept { return slots.get(); }
    std::size_t size() const noexcept { return count; }

    // Makes the pages of the first `n` slots resident now, so that a thread that must not wait
    // (the audio thread) takes no page fault there. Volatile writes: zeros stored into calloc's
    // zeros are otherwise left out by the compiler.
    void touchFirst(std::size_t n) noexcept
    {
        auto* bytes = reinterpret_cast<volatile unsigned char*>(slots.get());
        const auto end = (n < count ? n : count) * sizeof(Record);
        for (std::size_t i = 0; i < end; i += touchStride)
            bytes[i] = 0;
        if (end > 0)
            bytes[end - 1] = 0;
    }

private:
    // No page is smaller.
    static constexpr std::size_t touchStride = 4096;

    struct Free
    {
        void operator()(Record* p) const noexcept { std::free(p); }
    };

    static Record* allocate(std::size_t n)
    {
        if (auto* p = std::calloc(n < 1 ? 1 : n, sizeof(Record)))
            return static_cast<Record*>(p);
        throw std::bad_alloc();
    }

    std::size_t count;
    std::unique_ptr<Record, Free> slots;
};
} // namespace quillon
