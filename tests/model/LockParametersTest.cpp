/*
 * Pins the table of lock parameters and the conversion between values and lock bytes. A value is
 * held to its row's range, snapped to the row's step and spread over the bytes 1 to 255, which
 * leaves 0 free to mean no lock. Known pairs come first, then loops over every byte and every grid
 * value check that a conversion there and back gives the same value, and the last test covers odd
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/LockParameters.h"

namespace quillon::locks
{
TEST(LockParameters, TableRowsInLockOrder)
{
    struct Case
    {
        int param;
        const char* name;
        float min, max, step, neutral;
    };
    const Case cases[] = {
        { kLockPitch, "Pitch", -12, 12, 1, 0 },        { kLockFilter, "Filter", -1, 1, 0.01f, 0 },
        { kLockDecay, "Decay", 0.05f, 1, 0.01f, 1 },   { kLockCrush, "Crush", 0, 1, 0.01f, 0 },
        { kLockPan, "Pan", -1, 1, 0.01f, 0 },          { kLockVolume, "Volume", -24, 6, 0.5f, 0 },
        { kLockAttack, "Attack", 0, 0.95f, 0.01f, 0 }, { kLockReso, "Reso", 0, 1, 0.01f, 0 },
        { kLockDrive, "Drive", 0, 1, 0.01f, 0 },       { kLockLow, "Low", -30.5f, 9, 0.5f, 0 },
        { kLockMid, "Mid", -30.5f, 9, 0.5f, 0 },       { kLockHigh, "High", -30.5f, 9, 0.5f, 0 },
        { kLockSend1, "Send 1", 0, 1, 0.01f, 0 },      { kLockSend2, "Send 2", 0, 1, 0.01f, 0 },
        { kLockSend3, "Send 3", 0, 1, 0.01f, 0 },
    };
    // A row added to the table without a case here stops the test.
    ASSERT_EQ(std::size(cases), kLockParameters.size());
    for (const auto& c : cases)
    {
        const auto& row = kLockParameters[(size_t) c.param];
        EXPECT_STREQ(row.name, c.name);
        EXPECT_EQ(row.min, c.min) << c.name;
        EXPECT_EQ(row.max, c.max) << c.name;
        EXPECT_EQ(row.step, c.step) << c.name;
        EXPECT_EQ(row.defaultValue, c.neutral) << c.name;
    }
}

TEST(LockParameters, RandomizeRangesLieInsideLockRanges)
{
    for (size_t p = 0; p < kLockRandomizeRanges.size(); ++p)
    {
        const auto& range = kLockRandomizeRanges[p];
        EXPECT_LT(range.min, range.max) << kLockParameters[p].name;
        // A random value must be one the lock can hold; Volume, for example, is drawn from -12
        // upwards although its row goes down to -24.
        EXPECT_GE(range.min, kLockParameters[p].min) << kLockParameters[p].name;
        EXPECT_LE(range.max, kLockParameters[p].max) << kLockParameters[p].name;
    }
    EXPECT_EQ(kLockRandomizeRanges[kLockVolume].min, -12.0f);
    EXPECT_EQ(kLockRandomizeRanges[kLockLow].max, 4.0f);
}

TEST(LockParameters, EncodesKnownValues)
{
    struct Case
    {
        int param;
        float value;
        uint8_t byte;
        float snapped;
    };
    // The bytes fit 1 + round(254 * (snapped - min) / (max - min)). Volume -0.3 snaps to -0.5, and
    // 254 * 23.5 / 30 is about 199, which gives 200. Halves go away from zero, so Pitch 0.5
    // becomes 1 and -0.5 becomes -1.
    const Case cases[] = {
        { kLockVolume, -24.0f, 1, -24.0f }, { kLockVolume, 6.0f, 255, 6.0f },  { kLockVolume, 0.0f, 204, 0.0f },
        { kLockVolume, -0.3f, 200, -0.5f }, { kLockPitch, 0.0f, 128, 0.0f },   { kLockPitch, 0.4f, 128, 0.0f },
        { kLockPitch, 0.5f, 139, 1.0f },    { kLockPitch, -0.5f, 117, -1.0f }, { kLockDecay, 0.0f, 1, 0.05f },
        { kLockAttack, 1.0f, 255, 0.95f },  { kLockLow, 0.0f, 197, 0.0f },     { kLockMid, 0.0f, 197, 0.0f },
        { kLockHigh, 0.0f, 197, 0.0f },     { kLockPitch, 2.5f, 0, 3.0f },     { kLockPitch, 100.0f, 255, 12.0f },
        { kLockFilter, -7.0f, 1, -1.0f },
    };
    for (const auto& c : cases)
    {
        const auto name = kLockParameters[(size_t) c.param].name;
        EXPECT_FLOAT_EQ(snapLockValue(c.param, c.value), c.snapped) << name << " " << c.value;
        // Byte 0 in the table marks a case that checks the snapping alone, as with Pitch 2.5.
        if (c.byte != 0)
        {
            EXPECT_EQ(encodeLockValue(c.param, c.value), c.byte) << name << " " << c.value;
        }
    }
}

TEST(LockParameters, DecodesKnownBytes)
{
    struct Case
    {
        int param;
        uint8_t byte;
        float value;
    };
    // Decoding snaps as well: Low byte 199 lies at -30.5 + 39.5 * 198 / 254, about 0.29, and reads
    // as 0.5.
    const Case cases[] = {
        { kLockLow, 199, 0.5f },    { kLockMid, 199, 0.5f }, { kLockHigh, 199, 0.5f },   { kLockPitch, 128, 0.0f },
        { kLockFilter, 128, 0.0f }, { kLockPan, 128, 0.0f }, { kLockVolume, 204, 0.0f }, { kLockPitch, 139, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(decodeLockValue(c.param, c.byte), c.value) << kLockParameters[(size_t) c.param].name;
}

TEST(LockParameters, EndBytesDecodeToTheRowEnds)
{
    for (int p = 0; p < kNumLockParameters; ++p)
    {
        EXPECT_FLOAT_EQ(decodeLockValue(p, 1), kLockParameters[(size_t) p].min) << kLockParameters[(size_t) p].name;
        EXPECT_FLOAT_EQ(decodeLockValue(p, 255), kLockParameters[(size_t) p].max) << kLockParameters[(size_t) p].name;
    }
}

// Every byte of every parameter: its value is on the grid and in range, values never fall as
// bytes rise, and encoding the value gives a byte that decodes to the same value.
TEST(LockParameters, EveryByteRoundTrips)
{
    for (int p = 0; p < kNumLockParameters; ++p)
    {
        const auto& row = kLockParameters[(size_t) p];
        // Lets the first byte pass the comparison below whatever the row's minimum is.
        float previous = -std::numeric_limits<float>::infinity();
        for (int b = 1; b <= 255; ++b)
        {
            const float value = decodeLockValue(p, (uint8_t) b);
            ASSERT_GE(value, row.min) << row.name << " byte " << b;
            ASSERT_LE(value, row.max) << row.name << " byte " << b;
            ASSERT_GE(value, previous) << row.name << " byte " << b;
            // Grid values are whole multiples of the step counted from 0. The tolerance is needed
            // because a step such as 0.01 has no exact float.
            ASSERT_NEAR(value / row.step, std::round(value / row.step), 1e-3) << row.name << " byte " << b;
            previous = value;

            const uint8_t again = encodeLockValue(p, value);
            ASSERT_NE(again, kNoLock);
            // Values are compared and not bytes, since several bytes may share a value: Pitch byte
            // 127 reads as 0, which encodes as 128.
            ASSERT_FLOAT_EQ(decodeLockValue(p, again), value) << row.name << " byte " << b;
        }
    }
}

// Every value on a parameter's grid survives encoding: the byte grid is finer than every step.
TEST(LockParameters, EveryGridValueRoundTrips)
{
    for (int p = 0; p < kNumLockParameters; ++p)
    {
        const auto& row = kLockParameters[(size_t) p];
        // Rounded and not cut off, as a float quotient may land just below the whole number and
        // lose a grid value at the end.
        const int first = (int) std::lround(row.min / row.step);
        const int last = (int) std::lround(row.max / row.step);
        for (int n = first; n <= last; ++n)
        {
            // Multiplying may overshoot the row's end by a rounding error. Even the fullest rows,
            // Filter and Pan with 201 grid values, fit into the 255 bytes.
            const float value = std::clamp((float) n * row.step, row.min, row.max);
            const uint8_t byte = encodeLockValue(p, value);
            ASSERT_FLOAT_EQ(decodeLockValue(p, byte), value) << row.name << " " << value;
        }
    }
}

TEST(LockParameters, OutOfRangeNumbersAndOddValuesStaySafe)
{
    // Comparing addresses shows that a number outside the table leads to the nearest row itself,
    // 14 from above and 0 from below.
    EXPECT_EQ(&lockParameter(15), &kLockParameters[14]);
    EXPECT_EQ(&lockParameter(-3), &kLockParameters[0]);
    EXPECT_FLOAT_EQ(decodeLockValue(15, 255), kLockParameters[14].max);
    EXPECT_FLOAT_EQ(decodeLockValue(-1, 1), kLockParameters[0].min);
    EXPECT_EQ(encodeLockValue(99, 1.0f), 255);

    struct Case
    {
        float value;
        uint8_t byte;
    };
    // Infinities go to the ends of the row. NaN fails every ordering comparison, so it wouldn't be
    // caught by limiting the value to a range and needs its own answer.
    const Case cases[] = {
        { std::numeric_limits<float>::infinity(), 255 },
        { -std::numeric_limits<float>::infinity(), 1 },
        { std::numeric_limits<float>::quiet_NaN(), 204 }, // the neutral 0 dB
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeLockValue(kLockVolume, c.value), c.byte) << c.value;

    // Byte 0 is no lock; read as a value it is the row's minimum rather than below it.
    EXPECT_FLOAT_EQ(decodeLockValue(kLockVolume, 0), -24.0f);
}
} // namespace quillon::locks
