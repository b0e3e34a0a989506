/*
 * Pins the coding of lock values to fixed numbers: a real value is snapped to its parameter's grid
 * and stored as a byte from 1 to 255, and decoding has to land on that grid again. The tables are
 * read by parameter index, so the order of the rows is part of what is checked.
 */
#include <gtest/gtest.h>

#include "patterns/LockParameters.h"

namespace quillon
{
namespace lk = locks;

TEST(LockParameters, ValuesEncodeToTheirBytes)
{
    struct Case { int param; float value; int byte; float snapped; };
    // Volume runs from -24 to 6: -0.3 snaps to -0.5, which is 23.5 / 30 of the range, and 1 + 254
    // * 23.5 / 30 rounds to 200. Parameter 15 reads as row 14 and -1 as row 0.
    const Case cases[] = {
        { 5, -24.0f, 1, -24.0f },  { 5, 6.0f, 255, 6.0f },     { 5, 0.0f, 204, 0.0f },   { 5, -0.3f, 200, -0.5f },
        { 0, 0.0f, 128, 0.0f },    { 0, 0.4f, 128, 0.0f },     { 0, 0.5f, 139, 1.0f },   { 0, -0.5f, 117, -1.0f },
        { 2, 0.0f, 1, 0.05f },     { 6, 1.0f, 255, 0.95f },    { 9, 0.0f, 197, 0.0f },   { 11, 0.0f, 197, 0.0f },
        { 0, 99.0f, 255, 12.0f },  { 15, 0.5f, 128, 0.5f },    { -1, 0.5f, 139, 1.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ((int) lk::encodeLockValue(c.param, c.value), c.byte) << c.param << " " << c.value;
        EXPECT_FLOAT_EQ(lk::snapLockValue(c.param, c.value), c.snapped) << c.param << " " << c.value;
    }
}

TEST(LockParameters, BytesDecodeOntoTheGrid)
{
    for (int p = 0; p < kNumLockParameters; ++p)
    {
        const auto& row = lk::kLockParameters[(size_t) p];
        EXPECT_FLOAT_EQ(lk::decodeLockValue(p, 1), row.min) << row.name;
        EXPECT_FLOAT_EQ(lk::decodeLockValue(p, 255), row.max) << row.name;
        const auto& range = lk::kLockRandomizeRanges[(size_t) p];
        EXPECT_TRUE(range.min >= row.min && range.max <= row.max && range.min < range.max) << row.name;
    }

    struct Case { int param; int byte; float value; };
    // Byte 128 is the middle of 1 to 255, so a symmetric range decodes to 0 there.
    const Case cases[] = { { 0, 128, 0.0f }, { 1, 128, 0.0f }, { 4, 128, 0.0f }, { 9, 199, 0.5f }, { 10, 199, 0.5f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(lk::decodeLockValue(c.param, (uint8_t) c.byte), c.value) << c.param << " " << c.byte;

    const char* names[] = { "Pitch", "Filter", "Decay", "Crush", "Pan", "Volume", "Attack", "Reso",
                            "Drive", "Low", "Mid", "High", "Send 1", "Send 2", "Send 3" };
    for (int p = 0; p < kNumLockParameters; ++p)
        EXPECT_STREQ(lk::kLockParameters[(size_t) p].name, names[p]);
}
} // namespace quillon
