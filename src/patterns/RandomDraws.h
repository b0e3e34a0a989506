#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace quillon
{
// The random draws of the generator and the beat variation. A seed must give the same beat again,
// so every draw goes through these few helpers, each consuming the engine in one fixed way.

// A uniform real in [0, 1) from two successive 32-bit outputs, first + second * 2^32, over 2^64.
inline double drawUnit(std::mt19937& rng)
{
    const auto first = (double) rng();
    const auto second = (double) rng();
    const auto u = (first + second * 4294967296.0) * 0x1p-64;

    // The sum can round up to 2^64; the result must stay below 1.
    return u < 1.0 ? u : 0x1.fffffffffffffp-1;
}

// One chance: true with probability p. The draw is made whatever p is.
inline bool drawChance(std::mt19937& rng, double p) { return drawUnit(rng) < p; }

// A uniform int in first..last inclusive.
inline int drawInt(std::mt19937& rng, int first, int last)
{
    return std::uniform_int_distribution<int>(first, last)(rng);
}

// A uniform index into a list of the given size (not 0).
inline std::size_t drawIndex(std::mt19937& rng, std::size_t size)
{
    return (std::size_t) std::uniform_int_distribution<std::int64_t>(0, (std::int64_t) size - 1)(rng);
}

// A weighted choice over the listed weights, in list order; a weight of 0 is never chosen.
inline std::size_t drawWeighted(std::mt19937& rng, const std::vector<double>& weights)
{
    return (std::size_t) std::discrete_distribution<int>(weights.begin(), weights.end())(rng);
}
} // namespace quillon
