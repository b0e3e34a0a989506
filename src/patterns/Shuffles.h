#pragma once

#include <random>
#include <vector>

namespace quillon
{
inline constexpr int kLastBarImportance = 100;

// The rank of bar number bar among 1..bars: 100 for the last bar, otherwise the number of
// trailing zero bits (so 4 outranks 2 and 6, which outrank the odd bars); 0 for bar <= 0.
int barImportance(int bar, int bars) noexcept;

// Bars ranked by importance: the bar numbers 1..n, the last bar first, then by the power of two
// that divides the number (with eight bars 8, 4, then 2 and 6, then the odd bars). Bars of equal
// rank come in shuffled order. Draws n - 1 numbers from gen (none for n <= 1).
std::vector<int> shuffledSequence(int n, std::mt19937& gen);

// The same ranking by bar index 0..n-1, bar 0 first, then by the power of two that divides the
// index. Draws n - 1 numbers from gen (none for n <= 1).
std::vector<int> shuffledIndexSequence(int n, std::mt19937& gen);
} // namespace quillon
