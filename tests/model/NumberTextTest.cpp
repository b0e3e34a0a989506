/*
 * Checks number formatting and parsing that must not depend on the system's locale. The readers
 * take a text pointer, skip leading blanks and move the pointer past what they read, so calls can
 * follow one another through one string. On failure they leave their output unchanged, which the
 * tests see from a -999 placed there beforehand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "model/NumberText.h"
#include "support/ScopedNumericLocale.h"

namespace quillon::numbertext
{
TEST(NumberText, FormatsFixedDecimals)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    // Floats widened to double carry extra digits, as 0.995f does, and rounding to the asked
    // decimals hides them.
    const Case cases[] = {
        { 0.5, 4, "0.5000" },
        { -12.0, 4, "-12.0000" },
        { (double) 0.995f, 6, "0.995000" },
        { (double) 0.2917f, 4, "0.2917" },
        { 1.0 / 3.0, 6, "0.333333" },
        { 0.0, 6, "0.000000" },
        { 1.0, 6, "1.000000" },
        { (double) (4.0f / 3.0f), 4, "1.3333" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), juce::String(c.text)) << c.text;
}

TEST(NumberText, ReadsDecimalNumbersOnly)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* text;
        bool read;
        double value;
        int consumed;
    };
    // Reading stops at the first character that cannot continue the number: "1e" gives 1 and
    // leaves the e, "0x10" gives 0 and leaves the x, and "  -.5x" consumes five characters, blanks
    // included. Too large a number still succeeds as infinity and too small a one as 0, but the
    // words inf and nan are refused.
    const Case cases[] = {
        { "0.25", true, 0.25, 4 },     { "  -.5x", true, -0.5, 5 }, { "+3", true, 3.0, 2 },
        { "2.5e-1 7", true, 0.25, 6 }, { "1E2", true, 100.0, 3 },   { "1e", true, 1.0, 1 },
        { "1,5", true, 1.0, 1 },       { "0x10", true, 0.0, 1 },    { "1e400", true, inf, 5 },
        { "-1e400", true, -inf, 6 },   { "1e-400", true, 0.0, 6 },  { "12.", true, 12.0, 3 },
        { "", false, 0, 0 },           { "e5", false, 0, 0 },       { ".", false, 0, 0 },
        { "-", false, 0, 0 },          { "inf", false, 0, 0 },      { "nan", false, 0, 0 },
        { ",5", false, 0, 0 },         { "abc", false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const char* p = c.text;
        double value = -999.0;
        EXPECT_EQ(readDouble(p, value), c.read) << "'" << c.text << "'";
        EXPECT_EQ(p - c.text, c.consumed) << "'" << c.text << "'";
        if (c.read)
            EXPECT_EQ(value, c.value) << "'" << c.text << "'";
        else
            EXPECT_EQ(value, -999.0) << "'" << c.text << "'";
    }
}

TEST(NumberText, ReadsFloatsAndSaturatingInts)
{
    // 1e39 fits a double but lies above the largest float, about 3.4e38.
    const char* big = "1e39";
    float f = 0.0f;
    ASSERT_TRUE(readFloat(big, f));
    EXPECT_TRUE(std::isinf(f) && f > 0);

    struct Case
    {
        const char* text;
        bool read;
        int value;
    };
    // Values outside the int range stop at INT_MAX or INT_MIN instead of wrapping, and a decimal
    // point ends the number.
    const Case cases[] = {
        { "-12", true, -12 },
        { "+7", true, 7 },
        { " 4 5", true, 4 },
        { "99999999999", true, INT_MAX },
        { "-99999999999", true, INT_MIN },
        { "1.5", true, 1 },
        { "a", false, 0 },
        { "-", false, 0 },
        { "", false, 0 },
    };
    for (const auto& c : cases)
    {
        const char* p = c.text;
        int value = -999;
        EXPECT_EQ(readInt(p, value), c.read) << "'" << c.text << "'";
        EXPECT_EQ(value, c.read ? c.value : -999) << "'" << c.text << "'";
    }
}

TEST(NumberText, IgnoresACommaDecimalLocale)
{
    test::ScopedNumericLocale locale;
    ASSERT_TRUE(locale.isActive()) << "the de_DE.UTF-8 locale is missing; scripts/setup generates it";
    // Proves that C formatting really uses the comma here; otherwise the checks below could pass
    // without testing anything.
    ASSERT_EQ(test::ScopedNumericLocale::printfHalf(), "0,5");

    EXPECT_EQ(formatFixed(0.5, 4), juce::String("0.5000"));
    EXPECT_EQ(formatFixed(-30.25, 6), juce::String("-30.250000"));

    const char* text = "0.25 1,5";
    double value = 0.0;
    ASSERT_TRUE(readDouble(text, value));
    EXPECT_EQ(value, 0.25);
    // Continues at the blank after 0.25. A result of 1.5 would mean that the comma was taken as a
    // decimal point.
    ASSERT_TRUE(readDouble(text, value));
    EXPECT_EQ(value, 1.0);
}
} // namespace quillon::numbertext
