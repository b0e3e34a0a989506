/*
 * Runs tanh and gain in place over a buffer, with one loop body compiled at two vector widths and
 * the width chosen on each call.
 */
#include "engine/mix/TanhLanes.h"

#include <cstring>

#include "support/CpuFeatures.h"

namespace quillon
{
namespace tanhlanes
{
namespace
{
template <int lanes>
inline __attribute__((always_inline)) void applyLanes(float* x, int count, float gain) noexcept
{
    using Float = typename Vectors<lanes>::Float;
    // The last step may run past count: with 10 samples, four lanes touch 12 floats and eight
    // touch 16.
    for (int i = 0; i < count; i += lanes)
    {
        Float v;
        // Copying through memcpy lets x have any alignment.
        std::memcpy(&v, x + i, sizeof v);
        v = tanhOf<lanes>(v) * gain;
        std::memcpy(x + i, &v, sizeof v);
    }
}
} // namespace

void tanhTimesGainFourLanes(float* x, int count, float gain) noexcept { applyLanes<4>(x, count, gain); }

// AVX2 without FMA: the same roundings as four lanes.
__attribute__((target("avx2"))) void tanhTimesGainEightLanes(float* x, int count, float gain) noexcept
{
    applyLanes<8>(x, count, gain);
}

bool hasEightLanes() noexcept { return cpuRunsAvx2; }
} // namespace tanhlanes

void tanhTimesGain(float* x, int count, float gain) noexcept
{
    if (tanhlanes::hasEightLanes())
        tanhlanes::tanhTimesGainEightLanes(x, count, gain);
    else
        tanhlanes::tanhTimesGainFourLanes(x, count, gain);
}
} // namespace quillon
