#pragma once

#include <cstdint>
#include <vector>

namespace quillon
{
// Which side of zero each value of a signal lies on, one bit a value (at or below zero is the low
// side): all that finding a zero crossing needs, at a thirty-second of the signal's size.
class ZeroSides
{
public:
    ZeroSides() = default;
    // From whole values; implicit, so a plain signal serves wherever sides are asked for.
    ZeroSides(const std::vector<float>& values) // NOLINT(google-explicit-constructor)
    {
        reserve((long long) values.size());
        for (const float v : values)
            push(v <= 0.0f);
    }

    void reserve(long long count) { words.reserve((size_t) ((count + 63) / 64)); }

    void push(bool low)
    {
        if ((size % 64) == 0)
            words.push_back(0);
        if (low)
            words.back() |= std::uint64_t { 1 } << (size % 64);
        ++size;
    }

    bool isLow(long long index) const noexcept { return ((words[(size_t) (index / 64)] >> (index % 64)) & 1u) != 0; }
    long long count() const noexcept { return size; }

private:
    std::vector<std::uint64_t> words;
    long long size = 0;
};
} // namespace quillon
