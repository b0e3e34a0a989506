#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quillon
{
// A small value one thread publishes and one other thread reads without waiting (a sequence lock):
// the reader gets the latest whole value, or, while a write is under way, keeps the copy it has.
// The words are atomics, so neither side ever touches memory the other writes unordered.
template <typename T>
class LatestValue
{
    static_assert(std::is_trivially_copyable_v<T>, "published by its bytes");

public:
    explicit LatestValue(const T& initial = T {}) noexcept { writeWords(initial); }

    // From one thread at a time.
    void publish(const T& value) noexcept
    {
        const auto s = sequence.load(std::memory_order_relaxed);
        sequence.store(s + 1, std::memory_order_relaxed); // odd: a write is under way
        std::atomic_thread_fence(std::memory_order_release);
        writeWords(value);
        sequence.store(s + 2, std::memory_order_release);
    }

    // Never waits: false, and `out` untouched, when a write was under way.
    bool tryRead(T& out) const noexcept
    {
        const auto before = sequence.load(std::memory_order_acquire);
        if ((before & 1u) != 0)
            return false;
        std::array<std::uint32_t, kWords> copy {};
        for (size_t i = 0; i < kWords; ++i)
            copy[i] = words[i].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (sequence.load(std::memory_order_relaxed) != before)
            return false;
        std::memcpy(static_cast<void*>(&out), copy.data(), sizeof(T));
        return true;
    }

private:
    static constexpr size_t kWords = (sizeof(T) + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t);

    void writeWords(const T& value) noexcept
    {
        std::array<std::uint32_t, kWords> copy {};
        std::memcpy(copy.data(), &value, sizeof(T));
        for (size_t i = 0; i < kWords; ++i)
            words[i].store(copy[i], std::memory_order_relaxed);
    }

    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<std::uint32_t>, kWords> words {};
};
} // namespace quillon
