#pragma once

#include <random>

namespace quillon
{
// The period, in the unit of units, after which a generated gesture recurs; 0 means it does not
// recur. level 0 gives 0 and level 1 a long period without drawing; higher levels draw whether the
// period is short (chance shortChance) or middling. A period always fits at least twice.
int fxRecurrencePeriod(int level, int units, std::mt19937& gen, double shortChance);
} // namespace quillon
