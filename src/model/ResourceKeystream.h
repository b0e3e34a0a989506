#pragma once

#include <cstddef>
#include <cstdint>

namespace quillon
{
// The byte stream that sealed resources are XORed with, drawn from the seed stored in front of
// them. Shared by the build-time sealing tool and the reader, so it must not change on its own.
class ResourceKeystream
{
public:
    explicit ResourceKeystream(uint64_t seed) noexcept : state(seed ^ 0x6a09e667f3bcc909ull) {}

    uint8_t next() noexcept
    {
        if (used == 8)
        {
            word = mix();
            used = 0;
        }
        return (uint8_t) (word >> (8 * used++));
    }

    void apply(uint8_t* bytes, std::size_t count) noexcept
    {
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] ^= next();
    }

    static uint64_t readSeed(const uint8_t* bytes) noexcept
    {
        uint64_t s = 0;
        for (int i = 7; i >= 0; --i)
            s = (s << 8) | bytes[i];
        return s;
    }

    static void writeSeed(uint64_t seed, uint8_t* bytes) noexcept
    {
        for (int i = 0; i < 8; ++i)
            bytes[i] = (uint8_t) (seed >> (8 * i));
    }

private:
    uint64_t mix() noexcept
    {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    uint64_t state;
    uint64_t word = 0;
    int used = 8;
};
} // namespace quillon
