/*
 * Checks the text form in which a pad's effect rows are stored. Each character stands for one
 * step, 0 to 4 are real values and anything else reads as 0. Encoding drops the zeros at the end,
 * so decoding has to fill the rest of the row again. Reading a whole pad goes through the same
 * decoding, with one property per row.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/BeatFXRows.h"
#include "model/PadContentKeys.h"

namespace quillon
{
namespace
{
FXRow rowOf(std::initializer_list<std::pair<int, int>> steps)
{
    FXRow row {};
    for (const auto& [step, value] : steps)
        row[(size_t) step] = (uint8_t) value;
    return row;
}
} // namespace

TEST(BeatFXRows, DecodesStoredTexts)
{
    struct Case
    {
        const char* name;
        juce::String text;
        FXRow expected;
    };
    // Unreadable characters still take up a step, so in "-1 2" the digits land on steps 1 and 3.
    // The accented letter is two bytes but one step, so steps are counted in characters. In the
    // last case the 2 falls on step 127 and the 3 behind it is dropped.
    const Case cases[] = {
        { "digits 0 to 9", "0123456789", rowOf({ { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } }) },
        { "letters read 0", "a3b4", rowOf({ { 1, 3 }, { 3, 4 } }) },
        { "empty", "", rowOf({}) },
        { "signs and spaces", "-1 2", rowOf({ { 1, 1 }, { 3, 2 } }) },
        { "non-ASCII is one step",
          juce::String(juce::CharPointer_UTF8("\xc3\xa9"
                                              "4")),
          rowOf({ { 1, 4 } }) },
        { "past step 127 ignored", juce::String::repeatedString("0", 127) + "23", rowOf({ { 127, 2 } }) },
    };
    for (const auto& c : cases)
    {
        FXRow row;
        // Filled with a stray value so that steps the text doesn't reach show whether they were
        // reset.
        row.fill(9);
        decodeFXRow(c.text, row);
        EXPECT_EQ(row, c.expected) << c.name;
    }
}

TEST(BeatFXRows, EncodesRowsWithoutTrailingZeros)
{
    struct Case
    {
        const char* name;
        FXRow row;
        unsigned index;
        juce::String text;
    };
    // Values above 4 turn into zeros before the end is trimmed, so 7 and 255 vanish and "001"
    // remains.
    const Case cases[] = {
        { "empty row", rowOf({}), 0, "" },
        { "3 at step 5", rowOf({ { 5, 3 } }), 0, "000003" },
        { "values above 4 count as 0", rowOf({ { 2, 1 }, { 5, 7 }, { 9, 255 } }), 1, "001" },
        { "last step", rowOf({ { 0, 4 }, { 127, 2 } }), 3, "4" + juce::String::repeatedString("0", 126) + "2" },
        { "row index past 3", rowOf({ { 5, 3 } }), 4, "" },
    };
    for (const auto& c : cases)
    {
        BeatFXRows rows {};
        // For index 4 the row is stored in row 3, the last one. The empty text then comes from the
        // index being out of range and not from empty rows.
        rows[std::min(c.index, 3u)] = c.row;
        EXPECT_EQ(encodeFXRow(rows, c.index), c.text) << c.name;
    }
}

TEST(BeatFXRows, EveryRowSurvivesItsText)
{
    // The fixed seed repeats the same rows on each run, so a failing trial can be reproduced.
    std::mt19937 random(17);
    for (int trial = 0; trial < 200; ++trial)
    {
        BeatFXRows rows {};
        // About two thirds of the steps are forced to 0, which gives gaps and trimmed ends along
        // with the values.
        for (auto& row : rows)
            for (auto& step : row)
                step = (uint8_t) (random() % 3 == 0 ? random() % 5 : 0);

        for (unsigned r = 0; r < (unsigned) kNumFXRows; ++r)
        {
            FXRow back;
            decodeFXRow(encodeFXRow(rows, r), back);
            ASSERT_EQ(back, rows[r]) << "trial " << trial << " row " << r;
        }
    }
}

TEST(BeatFXRows, ReadsAPadsRowsFromTheTree)
{
    BeatFXRows rows;
    rows[0].fill(1);
    // An invalid tree clears the rows, so nothing of a pad read before remains.
    readFXRows(rows, juce::ValueTree(), 3);
    EXPECT_EQ(rows, BeatFXRows {});

    // As a tree rebuilt from a saved state: every property is text.
    const auto fxLanes = juce::ValueTree::fromXml("<FXLanes FX3_1=\"0002\" FX3_3=\"x1\" FX4_1=\"4444\"/>");
    ASSERT_TRUE(fxLanes.isValid());
    // The property name holds the pad and then the row, so FX4_1 belongs to another pad and is
    // ignored. Rows without a property come out as zeros.
    readFXRows(rows, fxLanes, 3);

    BeatFXRows expected {};
    expected[1][3] = 2;
    expected[3][1] = 1;
    EXPECT_EQ(rows, expected);
}
} // namespace quillon
