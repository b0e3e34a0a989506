#include <gtest/gtest.h>

#include "engine/parameters/EffectParameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
struct Case
{
    int effect;
    float a, b;
    double code, p1, p2;
};

void expectCases(const Case* begin, const Case* end, double tolerance)
{
    for (auto* c = begin; c != end; ++c)
    {
        SCOPED_TRACE(testing::Message() << "effect " << c->effect << " a " << c->a << " b " << c->b);
        const auto r = quillon::effectParametersFor(c->effect, c->a, c->b);
        EXPECT_EQ(r.code, c->code);
        EXPECT_NEAR(r.p1, c->p1, tolerance * std::max(1.0, std::abs(c->p1)));
        EXPECT_NEAR(r.p2, c->p2, tolerance * std::max(1.0, std::abs(c->p2)));
    }
}
} // namespace

TEST(EffectParameters, EachEffectHasItsOwnKnobCurves)
{
    const Case cases[] = {
        { 0, 0.5f, 0.3f, 0, 0.525, 0.3 }, // Room: size 0.1..0.95, damping straight
        { 0, 0.0f, 1.0f, 0, 0.1, 1.0 },
        { 1, 1.0f, 0.5f, 1, 0.99, 4000 }, // Reverb: cutoff 1 kHz * 2^(4b)
        { 1, 0.0f, 0.0f, 1, 0.5, 1000 },
        { 2, 0.5f, 0.3f, 2, 0.475, 1.0 / 3.0 }, // Delay: 5 x 0.3 rounds to division 2
        { 2, 1.0f, 1.0f, 2, 0.95, 1.0 },
        { 2, 0.0f, 0.5f, 2, 0.0, 0.5 }, // 2.5 rounds away from zero to division 3
        { 2, 0.0f, 0.0f, 2, 0.0, 0.125 },
        { 3, 0.25f, 0.0f, 3, 0.25, 1000 }, // Grit
        { 4, 1.0f, 0.5f, 4, 0.9, 0.5 }, // Tape echo
        { 5, 0.0f, 1.0f, 5, 0.7, 0.6 }, // Gated
        { 5, 1.0f, 0.0f, 5, 0.97, 0.05 },
        { 6, 0.75f, 0.25f, 6, 0.75, 2000 }, // Lo-fi
        { 7, 0.5f, 0.0f, 7, 184.9972113558172, 0.9108751380473152 }, // Resonator: note 18 of 36
        { 7, 1.0f, 1.0f, 7, 523.2511306011972, 0.9986807104260429 },
        { 7, 0.0f, 0.5f, 7, 65.40639132514966, 0.9485636137618667 },
        { 8, 0.0f, 0.4f, 8, 0.1, 0.4 }, // Chorus: rate 0.1 * 30^a
        { 8, 1.0f, 0.0f, 8, 3.0, 0.0 },
        { 9, 1.0f, 1.0f, 9, 2.0, 0.9 }, // Flanger: rate 0.05 * 40^a
        { 9, 0.0f, 0.5f, 9, 0.05, 0.45 },
        { 10, 0.5f, 0.2f, 10, 0.425, 0.25 }, // Reverse
        { 11, 0.3f, 1.0f, 11, 0.3, 16000 }, // Wider
        { 12, 0.6f, 0.75f, 12, 0.6, 8000 }, // Ensemble
        { 13, 1.0f, 0.0f, 13, 0.95, 1000 }, // Plate
        { 13, 0.0f, 0.0f, 13, 0.3, 1000 },
        { 14, 0.5f, 0.5f, 14, 0.745, 1.0 }, // Ducked reverb: duck period 1 quarter
        { 14, 0.0f, 1.0f, 14, 0.5, 4.0 },
        { 14, 0.0f, 0.25f, 14, 0.5, 2.0 / 3.0 }, // 1.5 rounds away from zero to period 2
        { 14, 0.0f, 0.0f, 14, 0.5, 0.25 },
        { 15, 1.0f, 0.0f, 15, 5000, 0.0 }, // Ring mod: 20 Hz .. 5 kHz in 0.1 Hz steps
        { 15, 0.0f, 0.5f, 15, 20, 0.5 },
        { 15, 0.5f, 0.7f, 15, 316.2, 0.7 },
    };
    expectCases(std::begin(cases), std::end(cases), 1e-6);
}

TEST(EffectParameters, StraightLineCurvesAreSinglePrecision)
{
    // The engine has always received these in single precision: 0.95 x 0.5 as a float.
    const auto delay = quillon::effectParametersFor(2, 0.5f, 0.3f);
    EXPECT_EQ(delay.p1, (double) (0.95f * 0.5f));
    EXPECT_NE(delay.p1, 0.95 * 0.5);

    const auto ringMod = quillon::effectParametersFor(15, 1.0f, 0.0f);
    EXPECT_EQ(ringMod.p1, 5000.0);
}

TEST(EffectParameters, EffectAndKnobsAreClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { -3, 0.5f, 0.3f, 0, 0.525, 0.3 }, // below the list: Room
        { 99, 1.0f, 0.0f, 15, 5000, 0.0 }, // above the list: Ring mod
        { 2, -1.0f, -0.5f, 2, 0.0, 0.125 }, // negative knobs give 0
        { 2, 2.0f, 7.0f, 2, 0.95, 1.0 }, // knobs past 1 give 1
        { 1, nan, nan, 1, 0.5, 1000 }, // NaN counts as 0
        { 7, 5.0f, -2.0f, 7, 523.2511306011972, std::pow(10.0, -3.0 / (0.4 * 523.2511306011972)) },
    };
    expectCases(std::begin(cases), std::end(cases), 1e-6);
}
