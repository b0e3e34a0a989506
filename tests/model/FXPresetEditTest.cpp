/*
 * Edits single FX preset parameters through setFXPresetParam on a real service, then looks at the
 * text stored in the FX rack node, at the values read back and at the undo history. An edit stores
 * all five numbers of the preset, each made valid, even though it names just one of them. The rack
 * node does not exist until the first accepted edit, so its absence shows that an edit was refused
 * or undone.
 */
#include <gtest/gtest.h>

#include "model/FXPresetEdit.h"
#include "model/FXRackSettings.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "model/ProjectStateService.h"
#include "support/RecordingProjectListener.h"
#include "support/ScopedNumericLocale.h"
#include "support/UndoNames.h"

namespace quillon
{
namespace
{
// A new fixture, and so a new service, is made for each test. SetUp clears the undo history, so
// that canUndo tells about the edits of the test alone.
struct FXPresetEditTest : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override { service.undoManager.clearUndoHistory(); }

    // Looked up anew on each call, because an edit can create the node and an undo can remove it.
    // Without the node the tree is invalid and stored() returns empty text.
    juce::ValueTree rack() const { return service.getProjectState().getChildWithName(keys::FXRack); }
    juce::String stored(int effect, int preset) const { return rack()[fxPresetKey(effect, preset)].toString(); }
    // Goes through the service's own rack reader, so it returns snapped values, not the raw stored
    // text.
    FXPreset read(int effect, int preset) const
    {
        FXRackSettings settings;
        service.readFXRack(settings);
        return settings.presets[(size_t) effect][(size_t) preset];
    }
};
} // namespace

TEST_F(FXPresetEditTest, WritesSnappedValuesAsFiveFixedNumbers)
{
    struct Case
    {
        const char* name;
        int effect, preset, param;
        float value;
        const char* text;
    };
    // The rows share one service but no two use the same effect and preset, so the four numbers
    // not edited are still the factory ones. For the division row, 1.2 lies 0.133 from 4/3 and 0.2
    // from 1, so it becomes 1.3333.
    const Case cases[] = {
        { "direction 0.7 is Rev", kFXRepeat, 0, 1, 0.7f, "1.0000 1.0000 0.0000 1.0000 0.0000" },
        { "direction 0.5 is Fwd", kFXRepeat, 2, 1, 0.5f, "1.0000 0.0000 0.0000 1.0000 0.0000" },
        { "tape length clamps to 16", kFXTapeStop, 0, 0, 30.0f, "16.0000 0.3000 0.0000 0.0000 0.0000" },
        { "level clamps to -40", kFXPitch, 1, 4, -50.0f, "-12.0000 -12.0000 1.0000 0.0000 -40.0000" },
        { "1/8 triplet", kFXChopper, 0, 0, 4.0f / 3.0f, "1.3333 0.5000 0.6000 0.0000 0.0000" },
        { "division snaps to a choice", kFXRepeat, 1, 0, 1.2f, "1.3333 0.0000 0.0000 1.0000 0.0000" },
        { "a NaN stays in range", kFXBitrot, 0, 2, std::nanf(""), "12.0000 12.0000 0.0000 0.5000 0.0000" },
        { "infinity clamps", kFXMouth, 3, 2, HUGE_VALF, "3.0000 1.0000 1.0000 1.0000 -3.0000" },
    };
    for (const auto& c : cases)
    {
        setFXPresetParam(service, c.effect, c.preset, c.param, true, c.value);
        EXPECT_EQ(stored(c.effect, c.preset), juce::String(c.text)) << c.name;
    }
    // The text holds just 1.3333, yet the value read back equals 4/3 exactly, because reading
    // snaps it to the nearest division.
    EXPECT_EQ(read(kFXChopper, 0)[0], 4.0f / 3.0f);
    EXPECT_EQ(nearestFXChoice(fxParamDescriptor(kFXChopper, 0), read(kFXChopper, 0)[0]), 13); // "1/8T"
}

TEST_F(FXPresetEditTest, FactoryPresetWrittenWholeUnderACommaLocale)
{
    // This locale writes decimals with a comma. Formatting that followed it would store "1,0000",
    // and the text would then depend on the machine it was saved on.
    test::ScopedNumericLocale locale;
    ASSERT_TRUE(locale.isActive()) << "the de_DE.UTF-8 locale is missing; scripts/setup generates it";
    ASSERT_FALSE(rack().isValid());

    // The factory value here is already 1.0, so the edit changes no number, yet it still stores
    // the whole preset.
    setFXPresetParam(service, kFXRepeat, 0, 3, true, 1.0f);
    EXPECT_EQ(stored(kFXRepeat, 0), juce::String("1.0000 0.0000 0.0000 1.0000 0.0000"));

    setFXPresetParam(service, kFXRingMod, 3, 2, true, 0.5f);
    EXPECT_EQ(stored(kFXRingMod, 3), juce::String("1.0000 0.3471 0.5000 1.0000 0.0000"));
    EXPECT_EQ(read(kFXRingMod, 3), (FXPreset { 1.0f, 0.3471f, 0.5f, 1.0f, 0.0f }));
}

TEST_F(FXPresetEditTest, PlacesWithoutAParameterChangeNothing)
{
    struct Case
    {
        const char* name;
        int effect, preset, param;
    };
    const Case cases[] = {
        { "tape stop place 3", kFXTapeStop, 0, 3 },
        { "pitch place 3", kFXPitch, 2, 3 },
        { "effect 9", 9, 0, 0 },
        { "preset 4", kFXRepeat, 4, 0 },
        { "negative effect", -1, 0, 0 },
        { "negative preset", kFXRepeat, -1, 0 },
        { "negative place", kFXRepeat, 0, -1 },
        { "place 5", kFXRepeat, 0, 5 },
    };
    for (const auto& c : cases)
    {
        // A refused edit must leave neither a rack node nor an undo step. The rows share one
        // service, so a single accepted edit would fail the later rows too.
        setFXPresetParam(service, c.effect, c.preset, c.param, true, 0.5f);
        EXPECT_FALSE(rack().isValid()) << c.name;
        EXPECT_FALSE(service.undoManager.canUndo()) << c.name;
    }
}

TEST_F(FXPresetEditTest, UndoStepsFollowTheBeginFlag)
{
    test::RecordingProjectListener recorder(service);

    // True opens an undo step and false joins the open one. The first three edits therefore form
    // one step, as a drag would, and the fourth forms the second. The first undo takes back only
    // parameter 3, from 0.1 to its factory 0.75.
    setFXPresetParam(service, kFXVolume, 2, 1, true, 0.2f);
    setFXPresetParam(service, kFXVolume, 2, 1, false, 0.3f);
    setFXPresetParam(service, kFXVolume, 2, 4, false, -6.0f);
    setFXPresetParam(service, kFXVolume, 2, 3, true, 0.1f);
    EXPECT_EQ(stored(kFXVolume, 2), juce::String("1.0000 0.3000 0.0000 0.1000 -6.0000"));
    EXPECT_GT(recorder.count("onDidChangeBeatFX(-1)"), 0);

    service.undoManager.undo();
    EXPECT_EQ(stored(kFXVolume, 2), juce::String("1.0000 0.3000 0.0000 0.7500 -6.0000"));
    // The first step also created the rack node; undoing it leaves no FX rack and the factory values.
    service.undoManager.undo();
    EXPECT_FALSE(rack().isValid());
    EXPECT_EQ(read(kFXVolume, 2), kFXDefaultPresets[kFXVolume][2]);
    EXPECT_FALSE(service.undoManager.canUndo());

    // Both steps are redone first, so that there are two names left to collect.
    service.undoManager.redo();
    service.undoManager.redo();
    EXPECT_EQ(test::undoAllNames(service.undoManager), juce::StringArray({ "Edit FX preset", "Edit FX preset" }));
}

TEST_F(FXPresetEditTest, BadStoredTextIsWrittenBackValid)
{
    struct Case
    {
        const char* name;
        int effect, preset;
        juce::String text;
        const char* written;
    };
    // Each row sets only Level to -3, so the other four numbers show how the old text was
    // repaired. Letters read as 0, absent numbers come from the factory preset and extra ones are
    // dropped. For "nan" the length becomes 0.0833, the shortest division.
    const Case cases[] = {
        { "letters", kFXPitch, 0, "abc x1 1 0 0", "0.0000 0.0000 1.0000 0.0000 -3.0000" },
        { "too few numbers", kFXBitrot, 1, "9", "9.0000 8.0000 0.3000 0.5000 -3.0000" },
        { "too many numbers", kFXFilter, 2, "1 0.1 0.2 0.3 -1 7 7 7", "1.0000 0.1000 0.2000 0.3000 -3.0000" },
        { "nan and huge (a tie between both directions keeps Fwd)", kFXRepeat, 3, "nan 1e30 -1e30 2 1e999",
          "0.0833 0.0000 -12.0000 1.0000 -3.0000" },
    };
    for (const auto& c : cases)
    {
        // Plants the text directly in the tree, past the checks of setFXPresetParam and without an
        // undo step.
        service.getProjectState()
            .getOrCreateChildWithName(keys::FXRack, nullptr)
            .setProperty(fxPresetKey(c.effect, c.preset), c.text, nullptr);
        setFXPresetParam(service, c.effect, c.preset, 4, true, -3.0f);
        EXPECT_EQ(stored(c.effect, c.preset), juce::String(c.written)) << c.name;
    }
}
} // namespace quillon
