#include <gtest/gtest.h>

#include "export/ContentHash.h"
#include "export/ExportFiles.h"
#include "export/ExportNaming.h"
#include "support/ScopedNumericLocale.h"

namespace quillon::test
{
TEST(ExportNaming, FormatNumberWritesWholeTemposPlainAndOthersWithoutTrailingZeros)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = { { 120.0, "120" },   { 92.5, "92.5" },  { 97.25, "97.25" }, { 100.004, "100" },
                           { 119.996, "120" }, { 92.50, "92.5" }, { 60.1, "60.1" },   { 0.0, "0" } };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(ExportNaming, StemNamesFollowTheTracksAndMarkDryStems)
{
    const char* names[] = { "Kick",   "Rim",    "Snare",   "Clap", "Hat",   "OpenHat",
                            "LowTom", "MidTom", "HighTom", "Ride", "Crash", "Cabasa" };
    for (int t = 0; t < 12; ++t)
    {
        EXPECT_EQ(stemName(t, true), names[t]);
        EXPECT_EQ(stemName(t, false), std::string(names[t]) + "-Dry");
    }
    EXPECT_EQ(stemName(12, true), "Track");
    EXPECT_EQ(stemName(-1, true), "Track");
    EXPECT_EQ(jobStemName(-1, false), "Mix");
    EXPECT_EQ(jobStemName(2, false), "Snare-Dry");
}

TEST(ExportNaming, FileNamesCarryPadTempoStemAndFold)
{
    EXPECT_EQ(exportFileName(2, 120.0, "Kick-Dry", 0x00ab12, ".wav"), "Korvanta_Pad03_120bpm_Kick-Dry_00ab12.wav");
    EXPECT_EQ(exportFileName(0, 120.0, "", 0xfedcba, ".mid"), "Korvanta_Pad01_120bpm_fedcba.mid");
    EXPECT_EQ(exportFileName(15, 92.5, "Mix", 0, ".wav"), "Korvanta_Pad16_92.5bpm_Mix_000000.wav");
}

TEST(ExportNaming, NumbersIgnoreTheProcessLocale)
{
    const ScopedNumericLocale comma;
    EXPECT_EQ(formatNumber(92.5), "92.5");
    EXPECT_EQ(contenthash::tempoText(92.5), "92.5");
    EXPECT_EQ(contenthash::tempoText(120.0), "120");
}

TEST(ExportNaming, HashIsFnv1aAndTheFoldMixesItsHighBits)
{
    EXPECT_EQ(contenthash::fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(contenthash::fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(contenthash::fnv1a64("foobar"), 0x85944171f73967e8ull);
    const uint64_t h = 0x0123456789abcdefull;
    EXPECT_EQ(contenthash::fold(h), (uint32_t) (((h >> 24) ^ (h >> 48) ^ h) & 0xffffff));
    EXPECT_EQ(contenthash::fold(0xffffffull << 24), 0xffffffu);
}

TEST(ExportNaming, PartFileSitsBesideTheTarget)
{
    const juce::File target("/tmp/x/N.wav");
    EXPECT_EQ(partFileFor(target).getFullPathName(), "/tmp/x/N.part.wav");
}
} // namespace quillon::test
