#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

#include <sys/mman.h>

namespace quillon
{
// A fixed number of records in zeroed memory that nothing writes up front, so that a page of slots
// becomes resident only once a record is written there. For storage made ahead for the audio
// thread that is seldom or only partly used. Large storage is a mapping of its own: calloc clears
// (and so makes resident) whatever it carves out of memory the heap had before.
template <typename Record>
class ZeroedSlots
{
    static_assert(std::is_trivially_copyable_v<Record>, "records are written and read as plain bytes");
    static_assert(alignof(Record) <= alignof(std::max_align_t), "slots come from calloc");

public:
    explicit ZeroedSlots(std::size_t n) : count(n), bytes((n < 1 ? 1 : n) * sizeof(Record)), slots(allocate(bytes)) {}
    ~ZeroedSlots()
    {
        if (bytes >= ownMappingBytes)
            munmap(slots, bytes);
        else
            std::free(slots);
    }
    ZeroedSlots(const ZeroedSlots&) = delete;
    ZeroedSlots& operator=(const ZeroedSlots&) = delete;

    Record& operator[](std::size_t i) noexcept { return slots[i]; }
    const Record& operator[](std::size_t i) const noexcept { return slots[i]; }
    Record* data() noexcept { return slots; }
    std::size_t size() const noexcept { return count; }

    // Makes the pages of the first `n` slots resident now, so that a thread that must not wait
    // (the audio thread) takes no page fault there. Volatile writes: the compiler would otherwise
    // leave out zeros stored into memory it knows to be zeroed.
    void touchFirst(std::size_t n) noexcept
    {
        auto* memory = reinterpret_cast<volatile unsigned char*>(slots);
        const auto end = (n < count ? n : count) * sizeof(Record);
        for (std::size_t i = 0; i < end; i += touchStride)
            memory[i] = 0;
        if (end > 0)
            memory[end - 1] = 0;
    }

private:
    // No page is smaller.
    static constexpr std::size_t touchStride = 4096;
    static constexpr std::size_t ownMappingBytes = 64 * 1024;

    static Record* allocate(std::size_t size)
    {
        if (size >= ownMappingBytes)
        {
            auto* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<Record*>(mapped);
        }
        if (auto* p = std::calloc(1, size))
            return static_cast<Record*>(p);
        throw std::bad_alloc();
    }

    const std::size_t count, bytes;
    Record* const slots;
};
} // namespace quillon
