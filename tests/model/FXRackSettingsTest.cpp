/*
 * Checks the table of effects and parameters, the factory rack, and the rules that turn stored
 * text or an edited rack into valid settings. Reading starts from the factory values, replaces
 * what the text holds, then clamps ranges, snaps choices and makes the four row effects distinct.
 * The expected values are written out as tables, so they also record the ties and odd inputs that
 * a rewrite could easily change. The last test formats a preset as text and parses it again under
 * a locale with decimal commas.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/FXRackSettings.h"
#include "model/PadContentKeys.h"
#include "support/ScopedNumericLocale.h"

namespace quillon
{
TEST(FXEffectTable, DescribesTheNineEffects)
{
    // The position in this list is the effect number used in stored keys and presets, so the order
    // matters as much as the names.
    const char* names[] = {
        "Repeat", "Tape stop", "Pitch", "Volume", "Chopper", "Bitrot", "Mouth", "Filter", "Ring mod"
    };
    for (int e = 0; e < kNumFXEffects; ++e)
    {
        EXPECT_STREQ(kFXEffectNames[(size_t) e], names[e]);
        // Compares addresses: for the nine effects, Level comes from one shared descriptor.
        EXPECT_EQ(&fxParamDescriptor(e, kFXLevelIndex), &kFXLevelParam);
        EXPECT_STREQ(kFXParamTable[(size_t) e][kFXLevelIndex].name, "Level");
        EXPECT_EQ(kFXParamTable[(size_t) e][kFXLevelIndex].minimum, -40.0f);
    }
    EXPECT_STREQ(kFXLevelParam.name, "Level");
    EXPECT_EQ(kFXLevelParam.minimum, -40.0f);
    EXPECT_EQ(kFXLevelParam.maximum, 6.0f);
    EXPECT_STREQ(kFXLevelParam.unit, "db");

    struct Case
    {
        int effect, param;
        const char* name;
        float min, max;
        const char* unit;
        int choices;
    };
    // A parameter with choices has 0 for both limits, so it must be snapped to a choice and not
    // clamped to its range. Unused places and numbers out of range give a blank descriptor from 0
    // to 1 instead of failing. The row -1, 4 shows that the effect is checked even for the Level
    // place.
    const Case cases[] = {
        { kFXRepeat, 0, "Length", 0, 0, "div", 18 },
        { kFXRepeat, 1, "Direction", 0, 0, "", 2 },
        { kFXRepeat, 2, "Pitch", -12, 12, "st", 0 },
        { kFXTapeStop, 0, "Length", 1, 16, "steps", 0 },
        { kFXTapeStop, 3, "", 0, 1, "", 0 },
        { kFXPitch, 3, "", 0, 1, "", 0 },
        { kFXVolume, 0, "Mode", 0, 0, "", 2 },
        { kFXChopper, 0, "Chop", 0, 0, "div", 18 },
        { kFXChopper, 1, "Gate", 0.1f, 0.9f, "", 0 },
        { kFXBitrot, 1, "End bits", 2, 16, "bits", 0 },
        { kFXMouth, 1, "To", 0, 0, "", 5 },
        { kFXFilter, 1, "From", 0, 1, "hz", 0 },
        { kFXRingMod, 0, "Shape", 0, 0, "", 2 },
        { kFXRingMod, 3, "Mix", 0, 1, "", 0 },
        { 9, 0, "", 0, 1, "", 0 },
        { -1, 4, "", 0, 1, "", 0 },
        { 0, 5, "", 0, 1, "", 0 },
        { 0, -1, "", 0, 1, "", 0 },
    };
    for (const auto& c : cases)
    {
        const auto& d = fxParamDescriptor(c.effect, c.param);
        const auto label = std::to_string(c.effect) + "/" + std::to_string(c.param);
        EXPECT_STREQ(d.name, c.name) << label;
        EXPECT_EQ(d.minimum, c.min) << label;
        EXPECT_EQ(d.maximum, c.max) << label;
        EXPECT_STREQ(d.unit, c.unit) << label;
        EXPECT_EQ(d.choiceCount, c.choices) << label;
    }

    const auto& vowels = fxParamDescriptor(kFXMouth, 0);
    EXPECT_STREQ(vowels.choiceLabels[4], "U");
    EXPECT_EQ(vowels.choiceValues[4], 4.0f);
}

TEST(FXEffectTable, DivisionsCountSixteenthSteps)
{
    FXParamDescriptor d;
    fxDivisionDescriptor(d, "Chop");
    const char* labels[] = { "1/128", "1/128T", "1/128D", "1/64", "1/64T", "1/64D", "1/32", "1/32T", "1/32D",
                             "1/16",  "1/16T",  "1/16D",  "1/8",  "1/8T",  "1/8D",  "1/4",  "1/4T",  "1/4D" };
    // One unit is a sixteenth step, so 1/8 is 2. A triplet is two thirds of that, 4/3, and a
    // dotted length one and a half times it, 3. The list is not ascending: 1/128T at 0.083 comes
    // after 1/128 at 0.125, so a search for the nearest value cannot stop early.
    const float values[] = { 0.125f, 1.0f / 12.0f, 0.1875f, 0.25f, 1.0f / 6.0f, 0.375f, 0.5f, 1.0f / 3.0f, 0.75f,
                             1.0f,   2.0f / 3.0f,  1.5f,    2.0f,  4.0f / 3.0f, 3.0f,   4.0f, 8.0f / 3.0f, 6.0f };
    ASSERT_EQ(d.choiceCount, 18);
    for (size_t i = 0; i < 18; ++i)
    {
        EXPECT_STREQ(d.choiceLabels[i], labels[i]);
        EXPECT_EQ(d.choiceValues[i], values[i]) << labels[i];
    }
    EXPECT_STREQ(d.name, "Chop");
    EXPECT_STREQ(d.unit, "div");
}

TEST(FXRackSettings, DefaultsAndDefaultPresets)
{
    const FXRackSettings rack;
    EXPECT_EQ(rack.rowEffect, (std::array<int32_t, 4> { 0, 2, 5, 1 }));
    EXPECT_EQ(rack.rowOn, (std::array<bool, 4> { true, true, true, true }));
    EXPECT_FALSE(rack.muted);
    // An invalid tree and a node without properties both read as the factory rack, so a project
    // that has never stored a rack needs no special case.
    EXPECT_EQ(readFXRackSettings(juce::ValueTree()), rack);
    EXPECT_EQ(readFXRackSettings(juce::ValueTree("FXRack")), rack);

    struct Case
    {
        int effect, preset;
        FXPreset values;
    };
    const Case cases[] = {
        { kFXRepeat, 1, { 4.0f / 3.0f, 0, 0, 1, 0 } }, { kFXRepeat, 3, { 1.0f / 6.0f, 0, 12, 0.6f, 0 } },
        { kFXTapeStop, 2, { 2, 0.5f, 1, 0, 0 } },      { kFXChopper, 2, { 2.0f / 3.0f, 0.25f, 1, 0, 0 } },
        { kFXMouth, 2, { 2, 4, 0.6f, 1, -6 } },        { kFXRingMod, 3, { 1, 0.3471f, 0.7254f, 1, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(rack.presets[(size_t) c.effect][(size_t) c.preset], c.values) << c.effect << "/" << c.preset;

    // Every factory preset is already valid.
    FXRackSettings validated = rack;
    validateFXRack(validated);
    EXPECT_EQ(validated, rack);
}

TEST(FXRackSettings, RowEffectsBecomeDistinct)
{
    struct Case
    {
        std::array<int32_t, 4> stored, read;
    };
    // Each number is first clamped to 0..8, then the rows are taken in order, and a repeat gets
    // the lowest effect not yet in use. For 8, 9, 99, 8 the first row keeps 8, and the others all
    // arrive as 8 and take 0, 1 and 2.
    const Case cases[] = {
        { { 2, 2, 2, 2 }, { 2, 0, 1, 3 } }, { { 12, 2, 5, 1 }, { 8, 2, 5, 1 } }, { { -1, 2, 5, 1 }, { 0, 2, 5, 1 } },
        { { 5, 5, 1, 1 }, { 5, 0, 1, 2 } }, { { 8, 9, 99, 8 }, { 8, 0, 1, 2 } }, { { 3, 4, 6, 7 }, { 3, 4, 6, 7 } },
    };
    for (const auto& c : cases)
    {
        // The function works in place, so the row's stored numbers are copied and remain available
        // for the failure message.
        auto effects = c.stored;
        makeRowEffectsDistinct(effects);
        EXPECT_EQ(effects, c.read) << c.stored[0] << "," << c.stored[1] << "," << c.stored[2] << "," << c.stored[3];
    }
}

TEST(FXRackSettings, PresetTextsReadWithSnapping)
{
    struct Case
    {
        const char* name;
        int effect, preset;
        juce::String text;
        FXPreset read;
    };
    // A field that is absent keeps the factory value, while one that is empty or unreadable counts
    // as 0 and is then clamped or snapped. So "12  0.5 1 0" gives 2 end bits, the minimum, for the
    // empty second field. Length 0.1 lies 0.017 from 1/12 and 0.025 from 1/8, so it becomes 1/12.
    // A stored filter type of 2 reads as 0 and is not pulled to 1, although 1.4 is.
    const Case cases[] = {
        { "three fields keep parameter 3, Level 0", kFXMouth, 1, "1 3 0.5", { 1, 3, 0.5f, 0.6f, 0 } },
        { "length 1.1 is 1/16", kFXRepeat, 0, "1.1 0 0 1 0", { 1, 0, 0, 1, 0 } },
        { "length 0.1 is 1/128T", kFXRepeat, 0, "0.1 0 0 1 0", { 1.0f / 12.0f, 0, 0, 1, 0 } },
        { "filter type 2 is LP", kFXFilter, 0, "2 0.5 0.5 0.5 0", { 0, 0.5f, 0.5f, 0.5f, 0 } },
        { "filter type 1.4 is HP", kFXFilter, 0, "1.4 0.5 0.5 0.5 0", { 1, 0.5f, 0.5f, 0.5f, 0 } },
        { "level clamps", kFXRepeat, 0, "1 0 0 1 -80", { 1, 0, 0, 1, -40 } },
        { "level clamps above", kFXPitch, 0, "12 12 1 0 9", { 12, 12, 1, 0, 6 } },
        { "tape length clamps", kFXTapeStop, 0, "40 0.3 0 0 0", { 16, 0.3f, 0, 0, 0 } },
        { "empty slot stores 0", kFXTapeStop, 0, "2 0.3 0 9 0", { 2, 0.3f, 0, 0, 0 } },
        { "choice tie takes the first", kFXVolume, 0, "0.5 1 0.4 1 0", { 0, 1, 0.4f, 1, 0 } },
        { "nearest vowel", kFXMouth, 0, "2.6 -3 0.3 0.5 0", { 3, 0, 0.3f, 0.5f, 0 } },
        { "garbage field reads 0", kFXChopper, 0, "abc 0.5", { 1.0f / 12.0f, 0.5f, 0.6f, 0, 0 } },
        { "double space is an empty field", kFXBitrot, 0, "12  0.5 1 0", { 12, 2, 0.5f, 1, 0 } },
        { "exponent notation", kFXChopper, 0, "1 1e-1 2.5E-1 0 -1.5e1", { 1, 0.1f, 0.25f, 0, -15 } },
        { "comma decimals read the whole part", kFXPitch, 0, "0,5 3,7 1 0 0", { 0, 3, 1, 0, 0 } },
        { "extra fields ignored", kFXPitch, 0, "1 2 0.5 7 -3 99 99", { 1, 2, 0.5f, 0, -3 } },
        { "empty text keeps the default", kFXMouth, 1, "", { 0, 2, 0.4f, 0.6f, -2 } },
        { "a lone space: two empty fields", kFXBitrot, 0, " ", { 2, 2, 0.2f, 0.5f, 0 } },
        { "huge values clamp", kFXPitch, 0, "1e999 -1e999 1e-999 0 0", { 12, -12, 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        // Parsing overwrites only the fields it finds, so the factory preset has to be in place
        // first.
        auto preset = kFXDefaultPresets[(size_t) c.effect][(size_t) c.preset];
        parseFXPreset(c.text, c.effect, preset);
        // Compared one by one with a small tolerance, so that a failure names the parameter and a
        // last-digit difference in parsing decimals does not count.
        for (size_t k = 0; k < preset.size(); ++k)
            EXPECT_FLOAT_EQ(preset[k], c.read[k]) << c.name << ", parameter " << k;
    }
}

TEST(FXRackSettings, ReadsTheRackFromSavedText)
{
    // Built from XML so that the values arrive as text, as in a saved project. Both "0" and
    // "false" must switch a row off, and the rows without a RowOn attribute stay on.
    const auto fxRack = juce::ValueTree::fromXml(
        "<FXRack Muted=\"1\" RowOn1=\"0\" RowOn3=\"false\" RowFx0=\"12\" RowFx1=\"8\" RowFx2=\"junk\" "
        "Preset7_2=\"2 0.25 0.75 0.5 3.0000\" Preset0_0=\"\" Preset5_3=\"4\"/>");
    ASSERT_TRUE(fxRack.isValid());

    const auto rack = readFXRackSettings(fxRack);
    EXPECT_TRUE(rack.muted);
    EXPECT_EQ(rack.rowOn, (std::array<bool, 4> { true, false, true, false }));
    // 12 clamps to 8; row 1 repeats 8 and takes 0; "junk" reads 0, taken, so 1; row 3 keeps its default 1, taken, so 2.
    EXPECT_EQ(rack.rowEffect, (std::array<int32_t, 4> { 8, 0, 1, 2 }));
    EXPECT_EQ(rack.presets[kFXFilter][2], (FXPreset { 0, 0.25f, 0.75f, 0.5f, 3 }));
    // An empty preset text changes nothing, while the single "4" of Preset5_3, checked next,
    // replaces the first number and leaves the other four at their factory values.
    EXPECT_EQ(rack.presets[kFXRepeat][0], kFXDefaultPresets[kFXRepeat][0]);
    EXPECT_EQ(rack.presets[kFXBitrot][3], (FXPreset { 4, 3, 0.9f, 1, 0 }));
    EXPECT_EQ(rack.presets[kFXRingMod], kFXDefaultPresets[kFXRingMod]);
}

TEST(FXRackSettings, ValidatesAnEditedRack)
{
    FXRackSettings rack;
    rack.rowEffect = { 4, 4, -7, 40 };
    // Length 5 lies midway between 4 and 6, and the choice listed first, 4, wins. The other
    // numbers are clamped or snapped: direction 0.7 to 1, pitch 40 to 12, -1 to 0 and Level 100 to
    // 6.
    rack.presets[kFXRepeat][0] = { 5.0f, 0.7f, 40.0f, -1.0f, 100.0f };
    // The fourth place is unused for tape stop, so its 5 becomes 0 rather than the blank
    // descriptor's maximum of 1.
    rack.presets[kFXTapeStop][1] = { 0.0f, 2.0f, 0.4f, 5.0f, -100.0f };
    validateFXRack(rack);

    EXPECT_EQ(rack.rowEffect, (std::array<int32_t, 4> { 4, 0, 1, 8 }));
    EXPECT_EQ(rack.presets[kFXRepeat][0], (FXPreset { 4.0f, 1.0f, 12.0f, 0.0f, 6.0f }));
    EXPECT_EQ(rack.presets[kFXTapeStop][1], (FXPreset { 1.0f, 1.0f, 0.0f, 0.0f, -40.0f }));
}

TEST(FXRackSettings, PresetTextKeepsPointsUnderAnyLocale)
{
    // Stays in force until the end of the test, so both formatting and parsing run under decimal
    // commas.
    test::ScopedNumericLocale locale;
    ASSERT_TRUE(locale.isActive()) << "the de_DE.UTF-8 locale is missing; scripts/setup generates it";

    const FXPreset preset { 4.0f / 3.0f, 0.0f, -12.0f, 0.2917f, -40.0f };
    const auto text = formatFXPreset(preset);
    EXPECT_EQ(text, juce::String("1.3333 0.0000 -12.0000 0.2917 -40.0000"));

    FXPreset back = kFXDefaultPresets[kFXRepeat][0];
    parseFXPreset(text, kFXRepeat, back);
    // Four decimals are enough for an exact match here: 1.3333 snaps back to 4/3, and the other
    // numbers have no more than four decimals to begin with.
    EXPECT_EQ(back, (FXPreset { 4.0f / 3.0f, 0.0f, -12.0f, 0.2917f, -40.0f }));
}
} // namespace quillon
