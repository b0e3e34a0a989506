// The LOCK menu's clipboard and editability, through the project state.
#include <gtest/gtest.h>

#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"
#include "patterns/LockClipboardEdits.h"
#include "support/LockBlock.h"

namespace quillon
{
namespace
{
using namespace locks;
constexpr int kPad = 1;
constexpr int kKick = 0, kHat = 4;

struct LockClipboardEdits : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override { service.setSelectedBeat(kPad); }

    void setLock(int track, int param, int step, uint8_t value)
    {
        service.applyLockChanges(kPad, { { track, param, step, value } }, "set", true);
        service.undoManager.clearUndoHistory();
    }
    uint8_t lockAt(int track, int param, int step) const
    {
        test::LockBlock block;
        service.readBeatLocks(block.lanes(), kPad);
        return block.at(track, param, step);
    }
};
} // namespace

TEST_F(LockClipboardEdits, EditableMeansShownUnheldAndNotRendered)
{
    // KICK's lanes: Pitch, Decay, Volume, Filter.
    struct Case
    {
        int track, param;
        bool editable;
    };
    for (const auto& c : { Case { kKick, kLockPitch, true }, Case { kKick, kLockFilter, true },
                           Case { kKick, kLockPan, false }, Case { kHat, kLockPan, true },
                           Case { kHat, kLockPitch, false },
                           Case { 20, kLockPitch, true } }) // clamped to CABASA, which shows Pitch
        EXPECT_EQ(isLockParamEditable(service, c.track, c.param), c.editable) << c.track << " " << c.param;

    toggleHeld(service, keys::HeldLockParams, kLockDecay, kNumLockParameters, true);
    EXPECT_FALSE(isLockParamEditable(service, kKick, kLockDecay));
    EXPECT_TRUE(isLockParamEditable(service, kKick, kLockPitch));
    toggleHeld(service, keys::HeldTracks, kKick, kNumTracks, true);
    EXPECT_FALSE(isLockParamEditable(service, kKick, kLockPitch));

    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    service.renderedBeatFiles[kPad] = rendered.getFile().getFullPathName();
    EXPECT_FALSE(isLockParamEditable(service, kHat, kLockPan));

    EXPECT_EQ(lockParamNames({ kLockPitch, kLockDecay }), "Pitch, Decay");
    EXPECT_EQ(lockParamNames({ 99 }), "Send 3") << "clamped";
}

TEST_F(LockClipboardEdits, PasteMatchesRowsByParameterAndCutsAtTheEnd)
{
    setLock(kKick, kLockPitch, 17, 100);
    setLock(kKick, kLockDecay, 18, 120);
    copyLocksToClipboard(service, kKick, { kLockPitch, kLockDecay }, 16, 32);
    ASSERT_NE(service.lockClipboard, nullptr);
    EXPECT_EQ(service.lockClipboard->start, 16);
    EXPECT_EQ(service.lockClipboard->steps[0].size(), 16u);
    EXPECT_FALSE(service.undoManager.canUndo());

    EXPECT_EQ(pastableLockParams(service, kKick, { kLockDecay, kLockFilter }), (std::vector<int> { kLockDecay }));
    EXPECT_TRUE(pastableLockParams(service, kKick, { kLockFilter }).empty());

    pasteLocksFromClipboard(service, kKick, { kLockDecay, kLockFilter }, 120);
    EXPECT_EQ(lockAt(kKick, kLockDecay, 122), 120);
    EXPECT_EQ(lockAt(kKick, kLockPitch, 121), 0) << "Pitch was not selected";
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste locks"));

    // Without a range at the copy's own start; onto another track whose lanes show the parameter.
    setLock(kKick, kLockDecay, 18, 0);
    pasteLocksFromClipboard(service, kKick, { kLockDecay }, -1);
    EXPECT_EQ(lockAt(kKick, kLockDecay, 18), 120);
    pasteLocksFromClipboard(service, kHat, { kLockDecay }, 0);
    EXPECT_EQ(lockAt(kHat, kLockDecay, 2), 120);
}

TEST_F(LockClipboardEdits, ClearRemovesEditableSelectedLanesInTheRangeOnly)
{
    for (int param : { kLockPitch, kLockDecay, kLockVolume })
        for (int step : { 15, 16, 31, 32 })
            setLock(kKick, param, step, 50);
    setLock(kHat, kLockVolume, 20, 50);
    toggleHeld(service, keys::HeldLockParams, kLockDecay, kNumLockParameters, true);

    clearLockRange(service, kKick, { kLockPitch, kLockDecay }, 16, 32);

    for (int step : { 16, 31 })
    {
        EXPECT_EQ(lockAt(kKick, kLockPitch, step), 0) << step;
        EXPECT_EQ(lockAt(kKick, kLockDecay, step), 50) << "held " << step;
        EXPECT_EQ(lockAt(kKick, kLockVolume, step), 50) << "not selected " << step;
    }
    EXPECT_EQ(lockAt(kKick, kLockPitch, 15), 50);
    EXPECT_EQ(lockAt(kKick, kLockPitch, 32), 50);
    EXPECT_EQ(lockAt(kHat, kLockVolume, 20), 50);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Clear locks"));
}
} // namespace quillon
