/*
 * Produces random orders in which important bars or indices come first. The values are shuffled
 * and then sorted by importance, so chance decides only among equals.
 */
#include "patterns/Shuffles.h"

#include <algorithm>
#include <numeric>

#include "patterns/RandomDraws.h"

namespace quillon
{
namespace
{
int trailingZeroBits(int value) noexcept
{
    // Zero gives 0 instead of looping without end; 12, binary 1100, gives 2.
    int bits = 0;
    for (auto v = (unsigned) value; v != 0 && (v & 1u) == 0; v >>= 1)
        ++bits;
    return bits;
}

// Written out rather than std::shuffle, whose draws differ between standard libraries: the
// lock generator shares the engine and must see the same draws.
void forwardShuffle(std::vector<int>& values, std::mt19937& gen)
{
    const auto n = values.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const auto j = drawIndex(gen, n - i);
        if (j != 0)
            std::swap(values[i], values[i + j]);
    }
}

template <typename KeyFn>
std::vector<int> rankedSequence(int n, int first, std::mt19937& gen, KeyFn key)
{
    std::vector<int> values((std::size_t) std::max(n, 0));
    std::iota(values.begin(), values.end(), first);
    forwardShuffle(values, gen);
    // The sort has to be stable, since the shuffled order is what must survive among equal keys.
    std::stable_sort(values.begin(), values.end(), [&key](int a, int b) { return key(a) > key(b); });
    return values;
}
} // namespace

int barImportance(int bar, int bars) noexcept
{
    if (bar == bars)
        return kLastBarImportance;
    return bar <= 0 ? 0 : trailingZeroBits(bar);
}

std::vector<int> shuffledSequence(int n, std::mt19937& gen)
{
    // With n of 8, bar 4 has key 2, bars 2 and 6 have 1 and the odd bars 0, so 2 and 6 follow 4 in
    // drawn order.
    return rankedSequence(n, 1, gen, [n](int bar) { return barImportance(bar, n); });
}

std::vector<int> shuffledIndexSequence(int n, std::mt19937& gen)
{
    // Index 0 has no set bit and would otherwise rank with the odd indices.
    return rankedSequence(n, 0, gen,
                          [](int index) { return index == 0 ? kLastBarImportance : trailingZeroBits(index); });
}
} // namespace quillon
