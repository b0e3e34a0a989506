/*
 * Feeds pseudo-random strings to the parsers of stored project text and checks that the results
 * keep to their valid ranges. The first test gives one text per trial to each decoder directly;
 * the second fills an FXRack tree with such texts and checks the rack read from it as a whole.
 * Both get their strings from randomText with a fixed seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/BeatFXRows.h"
#include "model/FXRackSettings.h"
#include "model/LockRows.h"
#include "model/LockSlotTable.h"
#include "model/PadContentKeys.h"
#include "model/SampleRegion.h"

// Whatever a damaged or hand-edited project holds, every stored text reads as valid values.
namespace quillon
{
namespace
{
// Joins 0 to 39 pieces that come close to valid input: digits, hex letters in both cases,
// separators, signs and blanks. Added to these are nan, inf, a non-ASCII letter and 1e999, which
// is too large for a float or a double.
juce::String randomText(std::mt19937& random)
{
    static const juce::StringArray pieces {
        "0",   "1",   "4",  "7",     "9",
        "f",   "a",   "F",  "x",     ".",
        ",",   "-",   "+",  "e",     "E",
        " ",   "  ",  "\t", "1e999", "nan",
        "inf", "0.5", "14", "8",     juce::String(juce::CharPointer_UTF8("\xc3\xa9"))
    };
    juce::String text;
    const auto count = random() % 40;
    for (unsigned i = 0; i < count; ++i)
        text << pieces[(int) (random() % (unsigned) pieces.size())];
    return text;
}
} // namespace

TEST(StoredTextRobustness, RandomTextsReadAsValidValues)
{
    std::mt19937 random(2024);
    for (int trial = 0; trial < 3000; ++trial)
    {
        const auto text = randomText(random);
        SCOPED_TRACE("'" + text.toStdString() + "'");

        FXRow fx;
        decodeFXRow(text, fx);
        for (const auto v : fx)
            ASSERT_LE(v, kMaxFXStepValue);

        LockRow row;
        decodeLockRow(text, row);
        const auto encoded = encodeLockRow(row);
        // A row encodes to nothing or to exactly 256 lowercase hex digits, so uppercase digits in
        // the input must not reappear in the output.
        ASSERT_TRUE(encoded.isEmpty() || (encoded.length() == 256 && encoded.containsOnly("0123456789abcdef")));

        TrackLockSlots slots { -1, -1, -1, -1 };
        if (parseLockSlotsText(text, slots))
        {
            for (size_t lane = 0; lane < slots.size(); ++lane)
            {
                ASSERT_GE(slots[lane], 0);
                ASSERT_LT(slots[lane], kNumLockParameters);
                // Comparing with the lower lanes is enough to cover each pair once; no parameter
                // may sit in two lanes.
                for (size_t other = 0; other < lane; ++other)
                    ASSERT_NE(slots[lane], slots[other]);
            }
        }

        for (int e = 0; e < kNumFXEffects; ++e)
        {
            // Starting from a default preset means that a value the parser leaves alone is still a
            // defined one when it is checked.
            auto preset = kFXDefaultPresets[(size_t) e][0];
            parseFXPreset(text, e, preset);
            for (int k = 0; k < kNumFXParams; ++k)
            {
                ASSERT_TRUE(std::isfinite(preset[(size_t) k])) << e << "/" << k;
                // Snapping a value that was read must change nothing, so the parser has to deliver
                // values already on the parameter's grid.
                ASSERT_EQ(snapFXParamValue(e, k, preset[(size_t) k]), preset[(size_t) k]) << e << "/" << k;
            }
        }

        const auto region = sample::parseRegion(text);
        ASSERT_GE(region.start, 0.0f);
        ASSERT_LE(region.start, sample::kMaxRegionStart);
        ASSERT_GE(region.end, region.start + sample::kMinRegionLength);
        ASSERT_LE(region.end, 1.0f);

        // No result and an empty text are both skipped. Any other migrated text must already be in
        // the form that formatRegion writes.
        if (const auto migrated = sample::migrateLegacyRegionText(text); migrated && migrated->isNotEmpty())
        {
            ASSERT_EQ(sample::formatRegion(sample::parseRegion(*migrated)), *migrated);
        }
    }
}

TEST(StoredTextRobustness, RandomRackPropertiesReadAsAValidRack)
{
    std::mt19937 random(99);
    for (int trial = 0; trial < 300; ++trial)
    {
        juce::ValueTree fxRack("FXRack");
        fxRack.setProperty("Muted", randomText(random), nullptr);
        for (int r = 0; r < kNumFXRows; ++r)
        {
            fxRack.setProperty(rowFxKey(r), randomText(random), nullptr);
            fxRack.setProperty(rowOnKey(r), randomText(random), nullptr);
        }
        // Each effect gets a text under one randomly chosen index from 0 to 3, so damaged presets
        // are mixed with absent ones.
        for (int e = 0; e < kNumFXEffects; ++e)
            fxRack.setProperty(fxPresetKey(e, (int) (random() % 4)), randomText(random), nullptr);

        const auto rack = readFXRackSettings(fxRack);
        auto validated = rack;
        validateFXRack(validated);
        // Validation must find nothing left to repair in a rack that has just been read.
        ASSERT_EQ(validated, rack) << "trial " << trial;
        std::array<bool, kNumFXEffects> used {};
        for (const auto effect : rack.rowEffect)
        {
            ASSERT_GE(effect, 0);
            ASSERT_LT(effect, kNumFXEffects);
            ASSERT_FALSE(used[(size_t) effect]);
            used[(size_t) effect] = true;
        }
    }
}
} // namespace quillon
