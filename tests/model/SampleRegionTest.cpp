/*
 * Checks the sample region functions without a project service. clampRegion limits the numbers,
 * formatRegion writes them as text, and parseRegion reads a text back, clamping again and falling
 * back to the whole sample when a field cannot be read. migrateLegacyRegionText turns five-field
 * texts into the four-field form, and readSampleRegion looks up a track's text in a tree. Combined
 * checks show that a region survives the round trip, also under a comma locale.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "model/PadContentKeys.h"
#include "model/SampleRegion.h"
#include "support/ScopedNumericLocale.h"

namespace quillon::sample
{
// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// Region to make failed comparisons readable.
void PrintTo(const Region& r, std::ostream* os)
{
    *os << "{" << r.start << ", " << r.end << ", " << (r.reverse ? "reverse" : "forward") << ", "
        << (r.loop ? "loop" : "once") << "}";
}

TEST(SampleRegion, ClampsPositions)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Region in, out;
    };
    // End is held at least 0.005 above start: 0.3 to 0.302 becomes 0.3 to 0.305. NaN falls back to
    // the default of its field, 0 for start and 1 for end.
    const Case cases[] = {
        { { 0.999f, 0.5f, false, false }, { 0.995f, 1.0f, false, false } },
        { { 0.2f, 0.1f, true, false }, { 0.2f, 0.205f, true, false } },
        { { -0.5f, 7.0f, false, true }, { 0.0f, 1.0f, false, true } },
        { { 0.3f, 0.302f, false, false }, { 0.3f, 0.305f, false, false } },
        { { 0.25f, 0.75f, true, true }, { 0.25f, 0.75f, true, true } },
        { { nan, nan, false, false }, { 0.0f, 1.0f, false, false } },
    };
    for (const auto& c : cases)
    {
        const auto clamped = clampRegion(c.in);
        EXPECT_FLOAT_EQ(clamped.start, c.out.start) << c.in.start << " " << c.in.end;
        EXPECT_FLOAT_EQ(clamped.end, c.out.end) << c.in.start << " " << c.in.end;
        EXPECT_EQ(clamped.reverse, c.out.reverse);
        EXPECT_EQ(clamped.loop, c.out.loop);
    }
    EXPECT_EQ(clampRegion({ 0.999f, 0.5f, false, false }).end, 1.0f);
}

TEST(SampleRegion, FormatsSixDecimalsAndFlags)
{
    struct Case
    {
        Region region;
        const char* text;
    };
    const Case cases[] = {
        { clampRegion({ 0.999f, 0.5f, false, false }), "0.995000 1.000000 0 0" },
        { clampRegion({ 0.2f, 0.1f, true, false }), "0.200000 0.205000 1 0" },
        { { 0.0f, 1.0f, false, true }, "0.000000 1.000000 0 1" },
        { { 0.125f, 0.5f, true, true }, "0.125000 0.500000 1 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatRegion(c.region), juce::String(c.text));
}

TEST(SampleRegion, ParsesStoredTextsOrFallsBack)
{
    const Region whole;
    struct Case
    {
        const char* text;
        Region region;
    };
    // Flags have to be integers, so 1.5 rejects the text, while 5 and -3 count as true. Fields
    // after the fourth are ignored. 1e999 is out of float range but still counts as a large start
    // and is clamped to 0.995, whereas nan and hexadecimal are rejected.
    const Case cases[] = {
        { "", whole },
        { "0.2 0.8", whole },
        { "0.2 0.8 1", whole },
        { "a b c d", whole },
        { "0.2 0.8 1.5 0", whole },
        { "0,2 0,8 1 0", whole },
        { "nan 0.5 0 0", whole },
        { "0x1 0.5 0 0", whole },
        { "0.25 0.75 1 1", { 0.25f, 0.75f, true, true } },
        { "0.2 0.8 5 0", { 0.2f, 0.8f, true, false } },
        { "0.2 0.8 0 -3", { 0.2f, 0.8f, false, true } },
        { "-0.5 7 0 0", { 0.0f, 1.0f, false, false } },
        { "2.5e-1 7.5E-1 0 1", { 0.25f, 0.75f, false, true } },
        { "  0.3\t 0.6 0 1 trailing", { 0.3f, 0.6f, false, true } },
        { "0.2 0.1 1 0 30", { 0.2f, 0.205f, true, false } },
        { "1e999 0.5 0 0", { 0.995f, 1.0f, false, false } },
        { "0.999000 0.500000 0 0", { 0.995f, 1.0f, false, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseRegion(c.text), c.region) << "'" << c.text << "'";
}

TEST(SampleRegion, LegacyFiveFieldTextsMigrate)
{
    struct Case
    {
        const char* text;
        std::optional<juce::String> migrated;
    };
    // No value means the text is not in the old form, which needs a number above zero as its fifth
    // field. An empty string is a different answer: the region was migrated and turned out to be
    // the default, as for 0 1 0 0 10.
    const Case cases[] = {
        { "0.2 0.1 1 0 30", juce::String("0.200000 0.205000 1 0") },
        { "0 1 0 0 10", juce::String() },
        { "-1 9 0 1 0.5", juce::String("0.000000 1.000000 0 1") },
        { "0.2 0.8 1 0", std::nullopt },
        { "0.2 0.8 1 0 0", std::nullopt },
        { "0.2 0.8 1 0 -3", std::nullopt },
        { "0.2 0.8 1 0 x", std::nullopt },
        { "junk", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(migrateLegacyRegionText(c.text), c.migrated) << "'" << c.text << "'";
}

TEST(SampleRegion, ReadsFromTheTree)
{
    EXPECT_EQ(readSampleRegion(juce::ValueTree(), 3), Region {});

    juce::ValueTree regions("SampleRegions");
    regions.setProperty(regionKey(3), "0.100000 0.900000 1 0", nullptr);
    regions.setProperty(regionKey(4), "broken", nullptr);
    EXPECT_EQ(readSampleRegion(regions, 3), (Region { 0.1f, 0.9f, true, false }));
    EXPECT_EQ(readSampleRegion(regions, 4), Region {});
    EXPECT_EQ(readSampleRegion(regions, 5), Region {});
    EXPECT_TRUE(readSampleRegion(regions, 5).isDefault());
}

TEST(SampleRegion, TextKeepsPointsUnderAnyLocale)
{
    test::ScopedNumericLocale locale;
    // Stops here without a comma locale, since the checks below would then say nothing about
    // decimal commas.
    ASSERT_TRUE(locale.isActive()) << "the de_DE.UTF-8 locale is missing; scripts/setup generates it";
    ASSERT_EQ(test::ScopedNumericLocale::printfHalf(), "0,5");

    const Region region { 0.25f, 0.75f, true, false };
    const auto text = formatRegion(region);
    EXPECT_EQ(text, juce::String("0.250000 0.750000 1 0"));
    EXPECT_EQ(parseRegion(text), region);
    EXPECT_EQ(parseRegion("0.125 0.5 0 1"), (Region { 0.125f, 0.5f, false, true }));
    EXPECT_EQ(migrateLegacyRegionText("0.2 0.1 1 0 30"), juce::String("0.200000 0.205000 1 0"));
}

TEST(SampleRegion, EveryWrittenTextReadsBack)
{
    for (int i = 0; i <= 200; ++i)
        for (const bool reverse : { false, true })
        {
            // Includes regions that need clamping: i = 0 gives an end of 1.33, cut to 1, and i =
            // 115 gives 0.575 to 0.567, whose end is raised to 0.58.
            const auto region = clampRegion({ (float) i / 200.0f, (float) (200 - i) / 150.0f, reverse, ! reverse });
            const auto back = parseRegion(formatRegion(region));
            // Rounding to six decimals moves a value by at most half of the last one.
            ASSERT_NEAR(back.start, region.start, 5e-7) << i;
            ASSERT_NEAR(back.end, region.end, 5e-7) << i;
            ASSERT_EQ(back.reverse, region.reverse);
            ASSERT_EQ(back.loop, region.loop);
            // Formatting again must give the same text, so repeated saving and loading does not
            // drift.
            ASSERT_EQ(formatRegion(back), formatRegion(region)) << i;
        }
}
} // namespace quillon::sample
