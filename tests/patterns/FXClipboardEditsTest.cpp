// The FX menu's clipboard: which copied row lands where, and paste and clear of FX digits.
#include <gtest/gtest.h>

#include "model/BeatFXRows.h"
#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"
#include "patterns/FXClipboardEdits.h"

namespace quillon
{
namespace
{
constexpr int kFXClipboardPad = 4;

// SetUp selects pad 4, and the helpers read and write that same pad, so the edits under test and
// the checks work on the same rows.
struct FXClipboardEdits : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override { service.setSelectedBeat(kFXClipboardPad); }

    // Fills the clipboard by hand, without a copy, so a case can hold contents of its own
    // choosing, such as the digit 7 used further down.
    void copied(std::vector<int> rows, std::vector<std::vector<uint8_t>> steps = {}, int start = 0)
    {
        service.fxClipboard = std::make_unique<FXClipboard>();
        service.fxClipboard->rows = std::move(rows);
        service.fxClipboard->start = start;
        // The length is taken from the first row, so the rows are expected to be equally long. It
        // has to be read before the next line moves steps away.
        service.fxClipboard->length = steps.empty() ? 0 : (int) steps.front().size();
        service.fxClipboard->steps = std::move(steps);
    }
    BeatFXRows rows() const
    {
        BeatFXRows out {};
        service.readBeatFXLanes(out, kFXClipboardPad);
        return out;
    }
    // Writes the digits from the given step on as a real edit, then clears the history so that the
    // tests see the undo steps of their own edits alone.
    void writeRow(int row, int from, std::vector<uint8_t> digits)
    {
        auto before = rows();
        auto after = before;
        for (size_t k = 0; k < digits.size(); ++k)
            after[(size_t) row][(size_t) from + k] = digits[k];
        service.writeBeatFXLanes(kFXClipboardPad, before, after, "write", true);
        service.undoManager.clearUndoHistory();
    }
};
} // namespace

TEST_F(FXClipboardEdits, PasteTargetsPairCopiedRowsWithSelectedRows)
{
    EXPECT_TRUE(fxPasteTargets(service, { 0 }).empty()) << "no clipboard";
    struct Case
    {
        std::vector<int> copied, selected;
        FXPasteTargets targets;
    };
    // The first number of a target is an index into the copied rows, not a row. With one selected
    // row the copies land on consecutive rows from there and gaps close up: rows 0 and 2 onto row
    // 1 go to rows 1 and 2. With several selected rows they pair in ascending order, and a single
    // copied row goes to each selected one.
    const Case cases[] = {
        { { 0, 2 }, { 1 }, { { 0, 1 }, { 1, 2 } } },
        { { 0, 2 }, { 3, 1 }, { { 0, 1 }, { 1, 3 } } },
        { { 1 }, { 0, 2, 3 }, { { 0, 0 }, { 0, 2 }, { 0, 3 } } },
        { { 0, 1, 3 }, { 2 }, { { 0, 2 }, { 1, 3 } } }, // the third has no row left
    };
    for (const auto& c : cases)
    {
        copied(c.copied);
        EXPECT_EQ(fxPasteTargets(service, c.selected), c.targets) << c.copied.size() << " onto " << c.selected.size();
    }
    copied({ 1 });
    // Holding row 2 takes it out of the targets, while rows 0 and 3 still receive the copy.
    toggleHeld(service, keys::HeldFXRows, 2, kNumFXRows, true);
    EXPECT_EQ(fxPasteTargets(service, { 0, 2, 3 }), (FXPasteTargets { { 0, 0 }, { 0, 3 } }));
    EXPECT_TRUE(fxPasteTargets(service, { 2 }).empty());
}

TEST_F(FXClipboardEdits, CopyPasteAndClearAreEachOneUndoStep)
{
    writeRow(0, 4, { 1, 2, 0, 3 });
    writeRow(2, 6, { 4 });
    // The range ends before step 8, so four steps are copied, 4 to 7. The 4 that row 2 has at step
    // 6 therefore sits at index 2. The rows are given as 2, 0 but stored in ascending order.
    copyFXSteps(service, { 2, 0 }, 4, 8);
    ASSERT_NE(service.fxClipboard, nullptr);
    EXPECT_EQ(service.fxClipboard->rows, (std::vector<int> { 0, 2 }));
    EXPECT_EQ(service.fxClipboard->steps, (std::vector<std::vector<uint8_t>> { { 1, 2, 0, 3 }, { 0, 0, 4, 0 } }));
    EXPECT_FALSE(service.undoManager.canUndo());

    // Onto row 1 alone: rows 1 and 2 at step 20.
    pasteFXSteps(service, { 1 }, 20);
    auto after = rows();
    EXPECT_EQ(after[1][20], 1);
    EXPECT_EQ(after[1][23], 3);
    EXPECT_EQ(after[2][22], 4);
    EXPECT_EQ(after[2][6], 4) << "the source stays";
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste FX"));

    // The range starts at step 16, so the digits pasted from step 20 on go, while the source digit
    // at step 6 of row 2 stays.
    clearFXSteps(service, { 1, 2 }, 16, 32);
    EXPECT_EQ(rows()[1][20], 0);
    EXPECT_EQ(rows()[2][6], 4);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray({ "Clear FX", "Paste FX" }));
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(rows(), after);
    EXPECT_NE(service.fxClipboard, nullptr) << "undo leaves the clipboard";
}

TEST_F(FXClipboardEdits, PasteDropsBadDigitsStopsAtTheEndAndSparesHeldRows)
{
    copied({ 0 }, { { 2, 7, 3, 4 } }, 8);
    pasteFXSteps(service, { 0 }, 125);
    const auto pasted = rows();
    EXPECT_EQ(pasted[0][125], 2);
    EXPECT_EQ(pasted[0][126], 0) << "a digit of 5 or more pastes as 0";
    EXPECT_EQ(pasted[0][127], 3) << "the rest falls past the last step";

    pasteFXSteps(service, { 1 }, -1);
    EXPECT_EQ(rows()[1][8], 2) << "without a range at the copy's start";

    toggleHeld(service, keys::HeldFXRows, 3, kNumFXRows, true);
    const auto before = rows();
    // The pastes above left undo steps of their own. With an empty history, canUndo shows whether
    // the two edits on the held row added one.
    service.undoManager.clearUndoHistory();
    pasteFXSteps(service, { 3 }, 0);
    clearFXSteps(service, { 3 }, 0, 128);
    EXPECT_EQ(rows(), before);
    EXPECT_FALSE(service.undoManager.canUndo());
}
} // namespace quillon
