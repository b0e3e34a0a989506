/*
 * Tests the text form of a lock row, two hex digits for each of 128 steps, and the reading of a
 * pad's rows from the project tree. Encoding has one form per row, while decoding accepts texts of
 * any length or content and fills the whole row. A run over random rows joins both directions, and
 * the last test goes through the keys of pad, track and parameter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/LockRows.h"
#include "model/PadContentKeys.h"
#include "support/LockBlock.h"

namespace quillon
{
namespace
{
juce::String zeros(int count) { return juce::String::repeatedString("0", count); }

// Wraps the plain array so that rows can be copied, returned and put into the case tables.
struct Row
{
    LockRow bytes {};

    bool operator==(const Row& other) const
    {
        return std::equal(std::begin(bytes), std::end(bytes), std::begin(other.bytes));
    }
};

Row rowOf(std::initializer_list<std::pair<int, int>> steps)
{
    Row row;
    // Steps that aren't listed stay 0, which means no lock.
    for (const auto& [step, value] : steps)
        row.bytes[step] = (uint8_t) value;
    return row;
}
} // namespace

TEST(LockRows, EncodesLowerCaseHex)
{
    struct Case
    {
        const char* name;
        Row row;
        juce::String text;
    };
    // A row without locks gives an empty text and not 256 zeros; any other row is written in full
    // length.
    const Case cases[] = {
        { "no locks", rowOf({}), "" },
        { "128 at step 0", rowOf({ { 0, 128 } }), "80" + zeros(254) },
        { "255 at the last step", rowOf({ { 127, 255 } }), zeros(254) + "ff" },
        { "lower case", rowOf({ { 1, 0xab }, { 2, 0x0c } }), "00ab0c" + zeros(250) },
    };
    for (const auto& c : cases)
    {
        const auto text = encodeLockRow(c.row.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(text.isEmpty() || text.length() == 256) << c.name;
    }
}

TEST(LockRows, DecodesStoredTextsByTheirOwnRules)
{
    struct Case
    {
        const char* name;
        juce::String text;
        Row row;
    };
    // Digits are read in pairs, and a character that isn't 0-9 or a-f counts as 0 but keeps its
    // place: in AbaB the pairs are 0b and a0. A last digit without a partner is dropped, so a lone
    // 8 gives no lock.
    const Case cases[] = {
        { "empty", "", rowOf({}) },
        { "255 digits: the last step is 0", juce::String::repeatedString("f", 255),
          [] {
              Row r;
              std::fill(std::begin(r.bytes), std::end(r.bytes) - 1, (uint8_t) 255);
              return r;
          }() },
        { "upper case reads as 0", juce::String::repeatedString("FF", 128), rowOf({}) },
        { "mixed case", "AbaB", rowOf({ { 0, 0x0b }, { 1, 0xa0 } }) },
        { "garbage", "zz7f-1 9", rowOf({ { 1, 0x7f }, { 2, 0x01 }, { 3, 0x09 } }) },
        { "one digit", "8", rowOf({}) },
        { "past 256 ignored", zeros(254) + "0102", rowOf({ { 127, 1 } }) },
        { "non-ASCII counts as one digit",
          juce::String(juce::CharPointer_UTF8("\xc3\xa9"
                                              "1")),
          rowOf({ { 0, 1 } }) },
    };
    for (const auto& c : cases)
    {
        Row row;
        // Filled with 77 first, so a step that decoding fails to write is noticed.
        std::fill(std::begin(row.bytes), std::end(row.bytes), (uint8_t) 77);
        decodeLockRow(c.text, row.bytes);
        EXPECT_TRUE(row == c.row) << c.name;
    }
}

TEST(LockRows, EveryRowSurvivesItsText)
{
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial)
    {
        Row row;
        // Gives a step a 0 to 3 in 4 chance of a random byte; at 0 the row is empty and takes the
        // empty text through both directions.
        const auto density = random() % 4;
        for (auto& b : row.bytes)
            b = (uint8_t) (random() % 4 < density ? random() % 256 : 0);

        Row back;
        decodeLockRow(encodeLockRow(row.bytes), back.bytes);
        ASSERT_TRUE(back == row) << "trial " << trial;
    }
}

TEST(LockRows, ReadsAPadsLocksFromTheTree)
{
    auto locks = test::makeLockBlock();
    locks->lanes()[0][0][0] = 9;
    // An invalid tree must still clear the 9 left in the block.
    readStepLocks(locks->lanes(), juce::ValueTree(), 3);
    EXPECT_EQ(locks->lanes()[0][0][0], 0);

    auto stepLocks = juce::ValueTree("StepLocks");
    stepLocks.setProperty(lockKey(3, 0, 0), "80" + zeros(254), nullptr);
    stepLocks.setProperty(lockKey(3, 11, 14), zeros(254) + "ff", nullptr);
    // Belongs to pad 4 and must not show up when pad 3 is read.
    stepLocks.setProperty(lockKey(4, 2, 2), "ffff", nullptr);
    stepLocks.setProperty(lockKey(3, 5, 5), 12345, nullptr); // not text: read by its text "12345"

    readStepLocks(locks->lanes(), stepLocks, 3);
    auto expected = test::makeLockBlock();
    expected->lanes()[0][0][0] = 0x80;
    expected->lanes()[11][14][127] = 0xff;
    // From 12345 come the pairs 12 and 34; the single 5 is dropped.
    expected->lanes()[5][5][0] = 0x12;
    expected->lanes()[5][5][1] = 0x34;
    EXPECT_EQ(std::memcmp(locks->lanes(), expected->lanes(), sizeof(locks::Lane)), 0);
}
} // namespace quillon
