/*
 * Pins the exact text that goes into an export's file name: tempo, stem, 64-bit fingerprint and
 * the part file beside the target. The naming functions are called directly with literal inputs,
 * and no test relies on another. A change in digits, letter case or separators shows up as a
 * string mismatch.
 */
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
    // 100.004 and 119.996 end as whole numbers because rounding to hundredths comes before
    // trailing zeros are dropped; 97.25 keeps both digits.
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
    // An index outside 0 to 11 falls back to "Track", while jobStemName takes -1 as the whole mix.
    EXPECT_EQ(stemName(12, true), "Track");
    EXPECT_EQ(stemName(-1, true), "Track");
    EXPECT_EQ(jobStemName(-1, false), "Mix");
    EXPECT_EQ(jobStemName(2, false), "Snare-Dry");
}

TEST(ExportNaming, FileNamesCarryPadTempoStemAndFingerprint)
{
    // The pad index counts from 0 but is written from 1 in two digits. The fingerprint is padded
    // to 16 lower-case hex digits, and an empty stem drops its underscore too.
    EXPECT_EQ(exportFileName(2, 120.0, "Kick-Dry", 0x0123456789abcdefull, ".wav"),
              "Korvanta_Pad03_120bpm_Kick-Dry_0123456789abcdef.wav");
    EXPECT_EQ(exportFileName(0, 120.0, "", 0xfedcba9876543210ull, ".mid"),
              "Korvanta_Pad01_120bpm_fedcba9876543210.mid");
    EXPECT_EQ(exportFileName(15, 92.5, "Mix", 0xab12, ".wav"), "Korvanta_Pad16_92.5bpm_Mix_000000000000ab12.wav");
}

TEST(ExportNaming, NumbersIgnoreTheProcessLocale)
{
    const ScopedNumericLocale comma;
    EXPECT_EQ(formatNumber(92.5), "92.5");
    EXPECT_EQ(contenthash::tempoText(92.5), "92.5");
    EXPECT_EQ(contenthash::tempoText(120.0), "120");
}

// The first eight bytes of the text's SHA-256, over its UTF-8 bytes (not its characters).
TEST(ExportNaming, TheFingerprintIsTheStartOfTheSha256OfTheKey)
{
    EXPECT_EQ(contenthash::fingerprint(""), 0xe3b0c44298fc1c14ull);
    EXPECT_EQ(contenthash::fingerprint("abc"), 0xba7816bf8f01cfeaull);
    EXPECT_EQ(contenthash::fingerprint(juce::String::fromUTF8("Kick \xc3\xbc")), 0xc1ffbc031b352135ull);
}

TEST(ExportNaming, PartFileSitsBesideTheTarget)
{
    const juce::File target("/tmp/x/N.wav");
    EXPECT_EQ(partFileFor(target).getFullPathName(), "/tmp/x/N.part.wav");
}
} // namespace quillon::test
