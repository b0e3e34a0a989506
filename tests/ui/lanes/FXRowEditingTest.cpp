// The FX rows' geometry, drag walk, release commit and row settings, without a view.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "support/HeadlessHost.h"
#include "support/UndoNames.h"
#include "ui/lanes/FXRowSettings.h"
#include "ui/lanes/FXRowsLayout.h"
#include "ui/lanes/FXStepGesture.h"
#include "ui/lanes/LaneColumns.h"

namespace quillon
{
namespace
{
// Collects the steps with a non-zero digit in ascending order, so a whole row can be compared with
// a short list. Which digit a step holds is lost here, so a test that cares about it reads the row
// itself.
std::vector<int> setSteps(const FXRow& row)
{
    std::vector<int> steps;
    for (int s = 0; s < kNumSteps; ++s)
        if (row[(size_t) s] != 0)
            steps.push_back(s);
    return steps;
}

// state is bound to an object owned by host, so host has to stay declared first. Clearing the
// history in SetUp lets the canUndo checks see nothing but the edits made by the test itself.
struct FXRowEditingTest : ::testing::Test
{
    test::HeadlessHost host { 44100.0, 256 };
    ProjectStateService& state = *host.processor().projectState;

    void SetUp() override { state.undoManager.clearUndoHistory(); }

    // Reads the raw property text instead of parsed steps, so a test sees exactly how the row is
    // written. JUCE turns an absent property into an empty string.
    juce::String storedRow(int pad, int row) const
    {
        return state.getProjectState().getChildWithName(keys::FXLanes).getProperty(fxLaneKey(pad, row)).toString();
    }
};
} // namespace

TEST(LaneColumns, CellsFillTheWidthAndHitsKeepThreePixelsOfSlack)
{
    // Sixteen cells of 17.6875 take 283 of the 325 pixels right of x 131. The other 42 fit gaps of
    // 2 inside a group of four and 6 between groups: 12 x 2 + 3 x 6.
    EXPECT_FLOAT_EQ(lanecolumns::cellWidth(456.0f), 17.6875f);
    EXPECT_FLOAT_EQ(lanecolumns::columnX(456.0f, 0), 131.0f);
    EXPECT_FLOAT_EQ(lanecolumns::columnX(456.0f, 4), 131.0f + 82.75f);
    EXPECT_FLOAT_EQ(lanecolumns::columnX(456.0f, 15) + lanecolumns::cellWidth(456.0f), 456.0f)
        << "the last group ends at the right edge";

    struct Case
    {
        float x;
        int column;
    };
    // Column 0 ends at 148.6875 and is still hit just under 3 pixels later. Column 3 ends at
    // 207.75, so its slack runs out at 210.75: 210.7 gives 3 and 211 gives 4, although column 4 is
    // drawn from 213.75. An x left of the cells gives -1, but one beyond the right edge stays on
    // column 15.
    const float end0 = 131.0f + 17.6875f;
    const Case cases[] = { { 130.9f, -1 }, { 131.0f, 0 }, { end0 + 2.9f, 0 }, { end0 + 3.0f, 1 },
                           { 210.7f, 3 },  { 211.0f, 4 }, { 455.0f, 15 },     { 2000.0f, 15 } };
    for (const auto& c : cases)
        EXPECT_EQ(lanecolumns::columnAt(456.0f, c.x), c.column) << c.x;
}

TEST(FXRowsLayout, RowsAndHeaderAreas)
{
    // Four rows share 226 pixels, a pitch of 56.5. Margins of 4 above and below leave 48.5 for the
    // row itself, and rowAt goes by the pitch, so the margins count as part of the row they
    // surround.
    const FXRowsLayout l { 456.0f, 226.0f };
    EXPECT_FLOAT_EQ(l.rowHeight(), 48.5f);
    EXPECT_FLOAT_EQ(l.rowTop(1), 4.0f + 56.5f);
    EXPECT_EQ(l.rowAt(-0.5f), -1);
    EXPECT_EQ(l.rowAt(56.4f), 0);
    EXPECT_EQ(l.rowAt(56.5f), 1);
    EXPECT_EQ((FXRowsLayout { 456.0f, 0.0f }.rowAt(10.0f)), -1) << "a view without rows";

    const float cy = l.rowCentre(2);
    struct Case
    {
        float x, y;
        FXRowArea area;
    };
    // The points sit close to the borders: x 119.9 is still pick, x 120 is name again, and the
    // cells start at 131. The last point has y 227, just past the 226 pixels the four rows share.
    const Case cases[] = {
        { 1.0f, cy - 9.0f, FXRowArea::dot },
        { 19.0f, cy, FXRowArea::name },
        { 10.0f, cy + 9.0f, FXRowArea::name },
        { 82.0f, cy - 11.0f, FXRowArea::hold },
        { 100.0f, cy, FXRowArea::hold },
        { 104.0f, cy, FXRowArea::pick },
        { 119.9f, cy + 10.9f, FXRowArea::pick },
        { 120.0f, cy, FXRowArea::name },
        { 131.0f, cy, FXRowArea::cells },
        { 50.0f, l.rowTop(2), FXRowArea::name },
        { 50.0f, 4.0f * 56.5f + 1.0f, FXRowArea::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ(l.areaAt({ c.x, c.y }), c.area) << c.x << ", " << c.y;
}

TEST(FXStepWalk, PaintsForwardAndClearsBackIncludingBothEnds)
{
    FXRow row {};
    fxsteps::setStep(row, 4, 1, {});
    // The walk from 4 to 7 includes the pressed step. Going back from 7 to 5 clears 7, 6 and 5,
    // which leaves 4. The result tells whether the row changed, so a second pass over the cleared
    // step 5 gives false.
    EXPECT_TRUE(fxsteps::walk(row, 4, 7, 1, false, {}));
    EXPECT_EQ(setSteps(row), (std::vector<int> { 4, 5, 6, 7 }));
    EXPECT_TRUE(fxsteps::walk(row, 7, 5, 1, false, {}));
    EXPECT_EQ(setSteps(row), (std::vector<int> { 4 }));
    EXPECT_FALSE(fxsteps::walk(row, 5, 5, 1, false, {})) << "nothing new to clear";

    FXRow erasing {};
    erasing.fill(2);
    // The second walk starts on step 12, where the first ended, as successive mouse moves of one
    // drag do. Both ends are included, so the shared step is cleared twice without effect.
    fxsteps::walk(erasing, 10, 12, 1, true, {});
    fxsteps::walk(erasing, 12, 14, 1, true, {});
    fxsteps::walk(erasing, 3, 1, 1, true, {});
    std::vector<int> cleared;
    for (int s = 0; s < 16; ++s)
        if (erasing[(size_t) s] == 0)
            cleared.push_back(s);
    EXPECT_EQ(cleared, (std::vector<int> { 1, 2, 3, 10, 11, 12, 13, 14 })) << "an erasing drag clears both ways";

    FXRow copies {};
    // For step 0 this yields 0, 16, 112, 128 and -200. The last two lie outside the row and must
    // be dropped before they are used as an index.
    const auto everyBar = [](int s) { return std::vector<int> { s, s + 16, s + 112, s + 128, s - 200 }; };
    fxsteps::walk(copies, 0, 1, 3, false, everyBar);
    EXPECT_EQ(setSteps(copies), (std::vector<int> { 0, 1, 16, 17, 112, 113 })) << "copies beyond the pad are skipped";
    EXPECT_EQ(copies[16], 3);

    FXRow big {};
    fxsteps::setStep(big, 2, 7, {});
    EXPECT_EQ(big[2], 0) << "a digit of 5 or more is no effect";
}

TEST_F(FXRowEditingTest, CommitWritesOneUndoStepOnlyWhenTheStoredTextChanges)
{
    // Each pair is a step and its digit. In the stored text the position is the step: 1 at step 0,
    // a 0 filling the untouched step 1, then 2 at step 2, and nothing after the last set step.
    const std::vector<std::pair<int, uint8_t>> changes { { 0, 1 }, { 2, 2 } };
    EXPECT_TRUE(fxsteps::commit(state, 5, 1, changes));
    EXPECT_EQ(storedRow(5, 1), "102");
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Edit FX steps" });
    EXPECT_FALSE(state.getProjectState().getChildWithName(keys::FXLanes).hasProperty(fxLaneKey(5, 1)));

    // undoAllNames has undone the first commit, so the same changes are new again here. Clearing
    // the history keeps the text, which makes the next identical commit a no-op.
    EXPECT_TRUE(fxsteps::commit(state, 5, 1, changes));
    state.undoManager.clearUndoHistory();
    EXPECT_FALSE(fxsteps::commit(state, 5, 1, changes)) << "the text is already stored";
    EXPECT_FALSE(fxsteps::commit(state, 5, 1, {}));
    EXPECT_FALSE(fxsteps::commit(state, 16, 1, changes));
    EXPECT_FALSE(fxsteps::commit(state, 5, 4, changes));
    EXPECT_FALSE(fxsteps::commit(state, -1, 0, changes));
    EXPECT_FALSE(state.undoManager.canUndo());

    const auto changed = fxsteps::changedSteps(FXRow {}, [] {
        FXRow r {};
        r[9] = 3;
        r[1] = 1;
        return r;
    }());
    // The pairs come out in step order, even though step 9 was set before step 1.
    EXPECT_EQ(changed, (std::vector<std::pair<int, uint8_t>> { { 1, 1 }, { 9, 3 } }));
}

TEST_F(FXRowEditingTest, EffectMenuOfTheDefaultRack)
{
    FXRackSettings rack;
    state.readFXRack(rack);
    const auto menu = fxrowsettings::makeEffectMenu(rack, 1);
    ASSERT_EQ(menu.entries.size(), 10u);
    EXPECT_EQ(menu.entries[0].kind, MenuModel::Kind::sectionHeader);
    EXPECT_EQ(menu.entries[0].text, "Row 2 effect");

    struct Item
    {
        const char* text;
        bool enabled;
        bool ticked;
    };
    const Item items[] = { { "Repeat  (row 1)", false, false },
                           { "Tape stop  (row 4)", false, false },
                           { "Pitch", true, true },
                           { "Volume", true, false },
                           { "Chopper", true, false },
                           { "Bitrot  (row 3)", false, false },
                           { "Mouth", true, false },
                           { "Filter", true, false },
                           { "Ring mod", true, false } };
    for (int e = 0; e < kNumFXEffects; ++e)
    {
        // Item ids are the effect index plus one, because a menu result of 0 means it was
        // dismissed. With the header, nine effects make the ten entries checked above.
        const auto* item = menu.findItem(e + 1);
        ASSERT_NE(item, nullptr) << e;
        EXPECT_EQ(item->text, items[e].text);
        EXPECT_EQ(item->enabled, items[e].enabled) << items[e].text;
        EXPECT_EQ(item->ticked, items[e].ticked) << items[e].text;
    }

    rack.rowEffect[3] = kFXRingMod;
    EXPECT_EQ(fxrowsettings::makeEffectMenu(rack, 0).findItem(9)->text, "Ring mod  (row 4)");
    EXPECT_EQ(fxrowsettings::effectName(9), "");
}

TEST_F(FXRowEditingTest, ChoosingAnEffectWritesOnlyAFreeOne)
{
    auto project = state.getProjectState();
    // Removed without an undo manager, so the removal is not in the history. The first write then
    // has to create the rack inside its own undo step, and undoing that step takes the rack away
    // again.
    project.removeChild(project.getChildWithName(keys::FXRack), nullptr);

    EXPECT_FALSE(fxrowsettings::chooseEffect(state, 1, 0)) << "dismissed";
    EXPECT_FALSE(fxrowsettings::chooseEffect(state, 1, 10));
    EXPECT_FALSE(fxrowsettings::chooseEffect(state, 4, 4));
    EXPECT_FALSE(fxrowsettings::chooseEffect(state, 1, kFXBitrot + 1)) << "row 3 plays it";
    EXPECT_FALSE(fxrowsettings::chooseEffect(state, 1, kFXPitch + 1)) << "its own effect";
    EXPECT_FALSE(state.undoManager.canUndo());

    EXPECT_TRUE(fxrowsettings::chooseEffect(state, 1, kFXMouth + 1));
    FXRackSettings rack;
    state.readFXRack(rack);
    EXPECT_EQ(rack.rowEffect[1], kFXMouth);
    EXPECT_EQ(test::undoAllNames(state.undoManager), juce::StringArray { "Change FX row effect" });
    EXPECT_FALSE(project.getChildWithName(keys::FXRack).isValid()) << "the missing rack came with the step";
}

TEST_F(FXRowEditingTest, RowSwitchIsOneUndoStepPerRow)
{
    auto project = state.getProjectState();
    project.removeChild(project.getChildWithName(keys::FXRack), nullptr);

    fxrowsettings::setRowOn(state, 2, false);
    // Rows 4 and -1 do not exist. They must neither change a switch nor open a step, or the list
    // of names below would grow.
    fxrowsettings::setRowOn(state, 4, false);
    fxrowsettings::setRowOn(state, -1, false);
    FXRackSettings rack;
    state.readFXRack(rack);
    EXPECT_EQ(rack.rowOn, (std::array<bool, 4> { true, true, false, true }));
    fxrowsettings::setRowOn(state, 2, true);
    // The names come newest first. Switching the same row off and on again gives two steps that
    // are not merged.
    EXPECT_EQ(test::undoAllNames(state.undoManager), (juce::StringArray { "FX row on", "FX row off" }));
    EXPECT_FALSE(project.getChildWithName(keys::FXRack).isValid());
}
} // namespace quillon
