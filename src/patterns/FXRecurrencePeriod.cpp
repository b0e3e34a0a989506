#include "patterns/FXRecurrencePeriod.h"

#include <algorithm>

#include "patterns/RandomDraws.h"

namespace quillon
{
int fxRecurrencePeriod(int level, int units, std::mt19937& gen, double shortChance)
{
    if (level == 0)
        return 0;

    int cycle = 4 * units;
    if (level != 1)
        cycle = drawChance(gen, shortChance) ? units : 2 * units;

    int period = std::max(cycle / 8, 1);
    if (cycle >= 16)
    {
        // A long cycle's period must divide the whole; small periods give up and halve once more.
        while (units % period != 0)
        {
            const bool small = period <= 3;
            period /= 2;
            if (small)
                break;
        }
    }

    return units / period < 2 ? 0 : period;
}
} // namespace quillon
