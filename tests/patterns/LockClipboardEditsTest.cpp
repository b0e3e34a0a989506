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
// The helpers below name this pad directly, while the edits under test work on the selected pad,
// so SetUp has to select the same one.
constexpr int kLockClipboardPad = 1;
constexpr int kKickTrack = 0, kHatTrack = 4;

// Each test gets its own service, so the clipboard, the held flags and the undo history start
// fresh.
struct LockClipboardEdits : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override { service.setSelectedBeat(kLockClipboardPad); }

    // Plants a lock through the normal change path, then empties the undo history. The undo checks
    // later see just the edit under test, and a setLock in the middle of a test also wipes earlier
    // entries.
    void setLock(int track, int param, int step, uint8_t value)
    {
        service.applyLockChanges(kLockClipboardPad, { { track, param, step, value } }, "set", true);
        service.undoManager.clearUndoHistory();
    }
    // Reads the whole pad into a block and picks one byte from it; 0 means no lock.
    uint8_t lockAt(int track, int param, int step) const
    {
        test::LockBlock block;
        service.readBeatLocks(block.lanes(), kLockClipboardPad);
        return block.at(track, param, step);
    }
};
} // namespace

// The conditions pile up, so their order matters. Holding Decay blocks that lane alone, holding
// the kick then blocks its Pitch too, and the hat, which is still unheld, shows that a rendered
// file blocks the pad by itself.
TEST_F(LockClipboardEdits, EditableMeansShownUnheldAndNotRendered)
{
    // KICK's lanes: Pitch, Decay, Volume, Filter.
    struct Case
    {
        int track, param;
        bool editable;
    };
    for (const auto& c : { Case { kKickTrack, kLockPitch, true }, Case { kKickTrack, kLockFilter, true },
                           Case { kKickTrack, kLockPan, false }, Case { kHatTrack, kLockPan, true },
                           Case { kHatTrack, kLockPitch, false },
                           Case { 20, kLockPitch, true } }) // clamped to CABASA, which shows Pitch
        EXPECT_EQ(isLockParamEditable(service, c.track, c.param), c.editable) << c.track << " " << c.param;

    toggleHeld(service, keys::HeldLockParams, kLockDecay, kNumLockParameters, true);
    EXPECT_FALSE(isLockParamEditable(service, kKickTrack, kLockDecay));
    EXPECT_TRUE(isLockParamEditable(service, kKickTrack, kLockPitch));
    toggleHeld(service, keys::HeldTracks, kKickTrack, kNumTracks, true);
    EXPECT_FALSE(isLockParamEditable(service, kKickTrack, kLockPitch));

    // The file has to exist for the rest of the test. TemporaryFile deletes it when it goes out of
    // scope.
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    service.renderedBeatFiles[kLockClipboardPad] = rendered.getFile().getFullPathName();
    EXPECT_FALSE(isLockParamEditable(service, kHatTrack, kLockPan));

    EXPECT_EQ(lockParamNames({ kLockPitch, kLockDecay }), "Pitch, Decay");
    // An index past the end falls back to the last parameter.
    EXPECT_EQ(lockParamNames({ 99 }), "Send 3") << "clamped";
}

// Copied locks keep their distance from the start of the copy. Decay at 18 in a copy from 16 has
// distance 2, so pasting at 120 puts it on 122. The 16 copied steps would reach 136, and those
// beyond the pattern's end are dropped.
TEST_F(LockClipboardEdits, PasteMatchesRowsByParameterAndCutsAtTheEnd)
{
    setLock(kKickTrack, kLockPitch, 17, 100);
    setLock(kKickTrack, kLockDecay, 18, 120);
    copyLocksToClipboard(service, kKickTrack, { kLockPitch, kLockDecay }, 16, 32);
    ASSERT_NE(service.lockClipboard, nullptr);
    EXPECT_EQ(service.lockClipboard->start, 16);
    // The end of the range is exclusive: 32 - 16 = 16 steps.
    EXPECT_EQ(service.lockClipboard->steps[0].size(), 16u);
    // Copying changes no pattern data, so it must not add an undo entry.
    EXPECT_FALSE(service.undoManager.canUndo());

    // A parameter has to be both selected and in the clipboard. Filter is editable on the kick but
    // was not copied.
    EXPECT_EQ(pastableLockParams(service, kKickTrack, { kLockDecay, kLockFilter }), (std::vector<int> { kLockDecay }));
    EXPECT_TRUE(pastableLockParams(service, kKickTrack, { kLockFilter }).empty());

    pasteLocksFromClipboard(service, kKickTrack, { kLockDecay, kLockFilter }, 120);
    EXPECT_EQ(lockAt(kKickTrack, kLockDecay, 122), 120);
    EXPECT_EQ(lockAt(kKickTrack, kLockPitch, 121), 0) << "Pitch was not selected";
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste locks"));

    // Without a range at the copy's own start; onto another track whose lanes show the parameter.
    setLock(kKickTrack, kLockDecay, 18, 0);
    // A start of -1 means no range was chosen, so the copy's own start is used and Decay returns
    // to 16 + 2 = 18. That step was emptied just before, so the lock can only come from the paste.
    pasteLocksFromClipboard(service, kKickTrack, { kLockDecay }, -1);
    EXPECT_EQ(lockAt(kKickTrack, kLockDecay, 18), 120);
    pasteLocksFromClipboard(service, kHatTrack, { kLockDecay }, 0);
    EXPECT_EQ(lockAt(kHatTrack, kLockDecay, 2), 120);
}

// Steps 15, 16, 31 and 32 sit on both sides of each range edge, which catches an error of one step
// at either end. Decay is selected but held, Volume is editable but not selected, and the hat's
// lock lies inside the range on another track.
TEST_F(LockClipboardEdits, ClearRemovesEditableSelectedLanesInTheRangeOnly)
{
    for (int param : { kLockPitch, kLockDecay, kLockVolume })
        for (int step : { 15, 16, 31, 32 })
            setLock(kKickTrack, param, step, 50);
    setLock(kHatTrack, kLockVolume, 20, 50);
    toggleHeld(service, keys::HeldLockParams, kLockDecay, kNumLockParameters, true);

    clearLockRange(service, kKickTrack, { kLockPitch, kLockDecay }, 16, 32);

    for (int step : { 16, 31 })
    {
        EXPECT_EQ(lockAt(kKickTrack, kLockPitch, step), 0) << step;
        EXPECT_EQ(lockAt(kKickTrack, kLockDecay, step), 50) << "held " << step;
        EXPECT_EQ(lockAt(kKickTrack, kLockVolume, step), 50) << "not selected " << step;
    }
    EXPECT_EQ(lockAt(kKickTrack, kLockPitch, 15), 50);
    EXPECT_EQ(lockAt(kKickTrack, kLockPitch, 32), 50);
    EXPECT_EQ(lockAt(kHatTrack, kLockVolume, 20), 50);
    // One undo entry covers the whole clear, and toggling the hold has not added one of its own.
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Clear locks"));
}
} // namespace quillon
