/*
 * Fixes the text shown for a lock value: a table covers unit, sign and rounding per parameter, and
 * further tests cover the decimal separator and input outside the valid ranges.
 */
#include <gtest/gtest.h>

#include "model/LockParameters.h"
#include "patterns/LockValueText.h"
#include "support/ScopedNumericLocale.h"

namespace quillon
{
namespace
{
using namespace locks;

struct Case
{
    int param;
    float value;
    const char* text;
};

// Halves round away from zero: 2.5 gives +3, -2.5 gives -3 and 0.125 gives 13%. The filter's sign
// picks LP or HP, and 0.01 still counts as Off. Volume at its minimum prints -inf, but Mid prints
// -Inf.
const Case cases[] = {
    { kLockPitch, 5.0f, "+5 st" },      { kLockPitch, -12.0f, "-12 st" },  { kLockPitch, 0.0f, "+0 st" },
    { kLockPitch, 2.5f, "+3 st" },      { kLockPitch, -2.5f, "-3 st" },    { kLockFilter, -0.5f, "LP 50%" },
    { kLockFilter, 0.004f, "Off" },     { kLockFilter, 0.01f, "Off" },     { kLockFilter, 0.35f, "HP 35%" },
    { kLockPan, 0.004f, "C" },          { kLockPan, -0.25f, "L 25%" },     { kLockPan, 1.0f, "R 100%" },
    { kLockVolume, -24.0f, "-inf dB" }, { kLockVolume, -6.5f, "-6.5 dB" }, { kLockVolume, 3.0f, "+3.0 dB" },
    { kLockLow, 0.2f, "0 dB" },         { kLockMid, -30.5f, "-Inf" },      { kLockHigh, 4.5f, "+4.5 dB" },
    { kLockHigh, -0.5f, "-0.5 dB" },    { kLockDecay, 0.5f, "50%" },       { kLockAttack, 0.955f, "96%" },
    { kLockReso, 0.0f, "0%" },          { kLockSend3, 1.0f, "100%" },      { kLockCrush, 0.125f, "13%" },
};
} // namespace

TEST(LockValueText, EachParameterPrintsItsOwnUnits)
{
    for (const auto& c : cases)
        EXPECT_EQ(formatLockValue(c.param, c.value), c.text) << lockParameter(c.param).name << " " << c.value;
}

TEST(LockValueText, DecibelsKeepThePointUnderACommaLocale)
{
    // Formatting that followed this locale would print -6,5 dB.
    test::ScopedNumericLocale comma;
    EXPECT_EQ(formatLockValue(kLockVolume, -6.5f), "-6.5 dB");
    EXPECT_EQ(formatLockValue(kLockLow, 2.5f), "+2.5 dB");
}

TEST(LockValueText, ParametersOutsideTheTableReadTheNearestRowAndStayShort)
{
    // -3 falls to the first row, pitch, and 99 to the last, a send.
    EXPECT_EQ(formatLockValue(-3, 4.0f), "+4 st");
    EXPECT_EQ(formatLockValue(99, 0.5f), "50%");
    for (int p = 0; p < kNumLockParameters; ++p)
        for (float v : { -1.0e9f, 1.0e9f, lockParameter(p).min, lockParameter(p).max })
            EXPECT_LE(formatLockValue(p, v).size(), 23u) << p << " " << v;
}
} // namespace quillon
