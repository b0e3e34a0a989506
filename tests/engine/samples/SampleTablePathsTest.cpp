/*
 * Checks the naming and text rules around sample tables, mostly through rows of inputs and
 * expected results run through free functions. A track and layer give a table number, and the same
 * pair with a source file gives the names of two derived files. A path is then judged for use
 * inside a score line, by its characters and by the length of the finished statement.
 */
#include <gtest/gtest.h>

#include "engine/samples/SampleTablePaths.h"

namespace quillon::test
{
TEST(SampleTablePaths, TablesNumberTracksInBlocksOfEightLayersFromOne)
{
    struct Case
    {
        int track, layer, table;
    };
    // The number is track * 8 + layer + 1, so track 2, layer 1 gives 16 + 1 + 1 = 18, and no pair
    // maps to 0.
    const Case cases[] = { { 0, 0, 1 }, { 0, 7, 8 }, { 1, 0, 9 }, { 2, 1, 18 }, { 11, 7, 96 } };
    for (const auto& c : cases)
        EXPECT_EQ(sampleTableNumber(c.track, c.layer), c.table) << c.track << "/" << c.layer;
}

TEST(SampleTablePaths, OnlyPathsTheScoreReaderTakesAsTheyAreAreSafe)
{
    struct Case
    {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        { "", true },
        { "/home/user/Samples/Kick_01-hard.wav", true },
        { "C:/drums/snare.aif", true },
        { "/samples/kick 1.wav", true }, // a space after k, before a digit
        { "/samples/drum kick.wav", true }, // after m, before a letter
        { "/samples/fan _x.wav", true }, // after n, before "_"
        { " /lead.wav", true }, // a space may come first
        { "/samples/drum 1.wav", false }, // after m, before a digit
        { "/samples/open 2.wav", false }, // after n, before a digit
        { "/samples/drum -1.wav", false }, // after m, before "-"
        { "/samples/two  spaces.wav", false },
        { "/samples/trailing ", false },
        { "/samples/kick (1).wav", false },
        { "/samples/say \"hi\".wav", false },
        { "/samples/line\nbreak.wav", false },
        { "/samples/carriage\rreturn.wav", false },
        { "/samples/tab\there.wav", false },
        { "/samples/semi;colon.wav", false },
        { "/samples/dollar$.wav", false },
        { "/samples/back\\slash.wav", false },
        { "/samples/caf\xc3\xa9.wav", false }, // not ASCII
    };
    // fromUTF8 turns the bytes c3 a9 into one non-ASCII character before the check sees them.
    for (const auto& c : cases)
        EXPECT_EQ(isSafeScorePath(juce::String::fromUTF8(c.path)), c.safe) << c.path;
}

TEST(SampleTablePaths, ConvertedAndStandInNamesCarryTrackLayerAndTheSanitisedName)
{
    const juce::File folder("/tmp/QuillonMachine_conv_0123");
    struct Case
    {
        const char* source;
        int track, layer;
        const char* converted;
        const char* alias;
    };
    // Each character other than a letter, digit, hyphen or underscore becomes its own underscore,
    // without merging runs: the quote, space and bracket after "hi" give three. Just the last
    // extension is dropped, so snare.v2 becomes snare_v2. The second name ends in .wav for a WAV
    // source in either case, and in .aif for the other sources here.
    const Case cases[] = {
        { "/s/Kick-01_a.wav", 2, 1, "t2_s1_Kick-01_a_conv.wav", "t2_s1_Kick-01_a_src.wav" },
        { "/s/say \"hi\" (2).WAV", 0, 7, "t0_s7_say__hi___2__conv.wav", "t0_s7_say__hi___2__src.wav" },
        { "/s/line\nbreak.aiff", 11, 0, "t11_s0_line_break_conv.wav", "t11_s0_line_break_src.aif" },
        { "/s/snare.v2.flac", 3, 4, "t3_s4_snare_v2_conv.wav", "t3_s4_snare_v2_src.aif" },
        { "/s/caf\xc3\xa9.wav", 1, 2, "t1_s2_caf__conv.wav", "t1_s2_caf__src.wav" },
    };
    for (const auto& c : cases)
    {
        const juce::File source(juce::String::fromUTF8(c.source));
        EXPECT_EQ(conversionTarget(folder, c.track, c.layer, source), folder.getChildFile(c.converted)) << c.source;
        EXPECT_EQ(aliasTarget(folder, c.track, c.layer, source), folder.getChildFile(c.alias)) << c.source;
    }
}

TEST(SampleTablePaths, TheStatementQuotesThePathAndMustFitOneScoreString)
{
    EXPECT_EQ(sampleTableStatement(18, "/tmp/a.wav"), "f 18 0 0 1 \"/tmp/a.wav\" 0 0 0");

    struct Case
    {
        juce::String path;
        bool fits;
    };
    // Table 96 adds 19 characters around the path: 485 characters make a statement of 504, which
    // fits, and 495 make 514, which does not.
    const Case cases[] = {
        { "/tmp/a.wav", true },
        { "/" + juce::String::repeatedString("a", 480) + ".wav", true },
        { "/" + juce::String::repeatedString("a", 490) + ".wav", false }, // the statement would be cut
        { "/tmp/a\".wav", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitsScoreStatement(96, c.path), c.fits) << c.path.length();
}
} // namespace quillon::test
