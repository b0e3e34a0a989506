#include <gtest/gtest.h>

#include "engine/mix/TanhLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
uint32_t bitsOf(float x)
{
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

float floatOf(uint32_t u)
{
    float x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

using Lanes = void (*)(float*, int, float) noexcept;

// The ways the processor may run: four lanes always, eight where it has AVX2.
std::vector<std::pair<const char*, Lanes>> ways()
{
    std::vector<std::pair<const char*, Lanes>> w { { "four lanes", quillon::tanhlanes::tanhTimesGainFourLanes } };
    if (quillon::tanhlanes::hasEightLanes())
        w.push_back({ "eight lanes", quillon::tanhlanes::tanhTimesGainEightLanes });
    return w;
}

// The bit patterns first, first + step, ... up to last against std::tanh, bit for bit (any NaN for
// a NaN), each way. Returns how many differ; the first few are printed.
uint64_t countDifferences(uint64_t first, uint64_t last, uint64_t step)
{
    constexpr int batch = 4096;
    uint64_t differences = 0;
    std::vector<float> x(batch), y(batch);
    for (const auto& [name, lanes] : ways())
        for (uint64_t u = first; u <= last; u += batch * step)
        {
            for (int i = 0; i < batch; ++i)
                x[(size_t) i] = floatOf((uint32_t) std::min(u + (uint64_t) i * step, last));
            y = x;
            lanes(y.data(), batch, 1.0f);
            for (size_t i = 0; i < x.size(); ++i)
            {
                const float expected = std::tanh(x[i]);
                const bool same = std::isnan(expected) ? std::isnan(y[i]) : bitsOf(y[i]) == bitsOf(expected);
                if (! same && ++differences <= 5)
                    ADD_FAILURE() << name << ": " << std::hexfloat << x[i] << " gives " << y[i] << ", not " << expected;
            }
        }
    return differences;
}
} // namespace

TEST(TanhLanes, GivesTheLibraryTanhToTheBitAtEveryBranchEdge)
{
    // Where the routine changes its way: 2^-55 and 2^-26 (below them the result is x, or expm1
    // passes its argument through), ln2 / 4 and 0.75 ln2 (reduction by one ln2), 1, about 7.8 and
    // 19.4 (how the result is put together again), 22, the largest float and infinity, the NaNs;
    // each with eight neighbours, both signs.
    const uint32_t edges[] = { 0x00000004, 0x24000000, 0x33000000, 0x3e317218, 0x3eb17218, 0x3f800000,
                               0x40f9999a, 0x419b3333, 0x41b00000, 0x7f7ffffb, 0x7f800000, 0x7fc00000 };
    for (const auto edge : edges)
        for (const uint32_t sign : { 0u, 0x80000000u })
            EXPECT_EQ(countDifferences((edge - 4) | sign, (edge + 4) | sign, 1), 0u) << std::hex << edge;
}

TEST(TanhLanes, GivesTheLibraryTanhToTheBitAcrossTheFloats)
{
    // A stride through all bit patterns (both signs, subnormals, NaNs), then densely where audio
    // driven into the saturation lives: from 2^-12 to 8, both signs.
    EXPECT_EQ(countDifferences(0, 0xffffffffu, 997), 0u);
    EXPECT_EQ(countDifferences(0x39800000, 0x41000000, 13), 0u);
    EXPECT_EQ(countDifferences(0xb9800000, 0xc1000000, 13), 0u);
}
