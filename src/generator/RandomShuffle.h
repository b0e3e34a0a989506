#pragma once

#include <random>
#include <utility>
#include <vector>

#include "patterns/RandomDraws.h"

namespace quillon
{
// Forward Fisher-Yates: each position but the last swaps with one drawn from itself to the end.
// A list of fewer than two items is left alone without a draw.
template <typename Item>
void shuffleInPlace(std::vector<Item>& items, std::mt19937& rng)
{
    if (items.size() < 2)
        return;

    for (std::size_t k = 0; k + 1 < items.size(); ++k)
        std::swap(items[k], items[k + drawIndex(rng, items.size() - k)]);
}
} // namespace quillon
