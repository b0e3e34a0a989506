// Whole-pad copy, paste, clear and rename through the project state service.
#include <gtest/gtest.h>

#include <functional>

#include "model/LockParameters.h"
#include "model/PadEdits.h"
#include "model/ProjectStateService.h"
#include "support/EventBuilders.h"
#include "support/LockBlock.h"
#include "support/UndoNames.h"

namespace quillon
{
namespace
{
using test::hitsAt;
using test::LockBlock;

// Pad 0 full (events, a shorter length, locks, FX rows), pad 1 with content of its own, its own
// name, note and lock flag.
struct PadEditsTest : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override
    {
        auto& source = service.getBeatSlot(0);
        source.tracks[0] = hitsAt({ 0, 4, 8 });
        source.tracks[4] = hitsAt({ 2, 6 }, 70);
        service.getBeatSlot(1).tracks[2] = hitsAt({ 12 });
        // Beat slots hold the pads in memory, and this call writes them to the project tree. The
        // length of 16 is then set in the tree alone.
        service.writeBeatsToState();
        service.getBeat(0).setProperty(keys::BeatCount, 16, nullptr);

        service.applyLockChanges(0, { { 0, locks::kLockPitch, 4, 200 }, { 4, locks::kLockVolume, 2, 30 } }, {}, false);
        service.applyLockChanges(1, { { 2, locks::kLockDecay, 12, 99 } }, {}, false);
        BeatFXRows none {}, fx {};
        fx[1][3] = 2;
        service.writeBeatFXLanes(0, none, fx, {}, false);
        BeatFXRows other {};
        other[0][0] = 4;
        service.writeBeatFXLanes(1, none, other, {}, false);

        padedits::renamePad(service, 1, "Verse");
        service.setBeatPitch(1, 50);
        // Renaming leaves an undo step, which would otherwise show up among the step names the
        // tests compare.
        service.undoManager.clearUndoHistory();
    }

    // Reads through the service, so comparisons see what was stored rather than what SetUp()
    // passed in.
    LockBlock locksOf(int pad) const
    {
        LockBlock block;
        service.readBeatLocks(block.lanes(), pad);
        return block;
    }

    BeatFXRows fxOf(int pad) const
    {
        BeatFXRows rows {};
        service.readBeatFXLanes(rows, pad);
        return rows;
    }

    // Holds what a paste replaces. Name and note are left out because they must stay with the
    // target pad, and the paste test checks them separately.
    struct PadContent
    {
        BeatTracks tracks;
        int beatCount; // the stored length
        LockBlock locks;
        BeatFXRows fx;
        bool operator==(const PadContent& o) const
        {
            return tracks == o.tracks && beatCount == o.beatCount && locks == o.locks && fx == o.fx;
        }
    };

    // Draws on two sources: events come from the slot in memory, the length from the project tree,
    // where a missing value counts as 32. The result can be kept as a picture of the pad while the
    // pad itself changes.
    PadContent contentOf(int pad) const
    {
        return { service.getBeatSlot(pad).tracks, (int) service.getBeat(pad).getProperty(keys::BeatCount, 32),
                 locksOf(pad), fxOf(pad) };
    }
};
} // namespace

TEST_F(PadEditsTest, PasteCopiesEventsLengthLocksAndFXButKeepsNameAndNoteAndOneUndoRestores)
{
    const auto target = contentOf(1);
    padedits::copyPad(service, 0);
    ASSERT_TRUE(padedits::pastePad(service, 1));

    EXPECT_TRUE(contentOf(1) == contentOf(0));
    EXPECT_EQ(contentOf(1).beatCount, 16);
    EXPECT_EQ(padedits::padName(service, 1), "Verse");
    EXPECT_EQ(service.getBeatPitch(1), 50);

    // undoAllNames() undoes the steps whose names it collects, so the next line already sees the
    // restored pad. The single name shows that events, length, locks and FX were one step.
    EXPECT_EQ(test::undoAllNames(service.undoManager), juce::StringArray({ "Paste pad" }));
    EXPECT_TRUE(contentOf(1) == target);
}

// A save after the undo writes the restored pad, not the length and legacy lists of the paste.
TEST_F(PadEditsTest, ASaveAfterUndoingAPasteOrAClearKeepsTheRestoredPad)
{
    const std::vector<LegacyBeatEvent> padOneLegacy { { 12, 0, 100 } };
    service.getBeatSlot(1).legacyTracks[2] = padOneLegacy;
    service.getBeatSlot(0).legacyTracks[0] = { { 0, 0, 100 }, { 4, 0, 100 } };
    // The slot needs the length too, because the next line writes the slots to the tree.
    service.getBeatSlot(0).beatCount = 16;
    service.writeBeatsToState();
    service.undoManager.clearUndoHistory();

    // Both edits run on pad 1. The first pass ends with its undo and a save, so the second starts
    // from the same content.
    for (const auto& edit : { std::function<bool()>([&] {
                                  padedits::copyPad(service, 0);
                                  return padedits::pastePad(service, 1);
                              }),
                              std::function<bool()>([&] { return padedits::clearPad(service, 1); }) })
    {
        // A ValueTree refers to shared data, so a plain copy would change along with the pad;
        // createCopy() keeps the old values.
        const auto before = service.getBeat(1).createCopy();
        ASSERT_TRUE(edit());
        ASSERT_TRUE(service.undoManager.undo());
        // Undo restores the tree, and this writes the slots over it. Slots that still held the
        // pasted or cleared values would spoil the restored node.
        service.writeBeatsToState();

        EXPECT_TRUE(service.getBeat(1).isEquivalentTo(before)) << service.getBeat(1).toXmlString();
        EXPECT_EQ(service.getBeatSlot(1).beatCount, 32);
        EXPECT_EQ(service.getBeatSlot(1).legacyTracks[2], padOneLegacy);
    }
}

TEST_F(PadEditsTest, TheClipboardIsASnapshotTakenAtCopy)
{
    padedits::copyPad(service, 0);
    const auto copied = contentOf(0);
    // Changes the source after the copy, so a clipboard that only pointed at pad 0 would paste
    // without the hits of track 0.
    service.getBeatSlot(0).tracks[0].clear();
    service.writeBeatsToState();

    ASSERT_TRUE(padedits::pastePad(service, 2));
    EXPECT_TRUE(contentOf(2) == copied);
}

TEST_F(PadEditsTest, ClearLeavesAnEmptyPadOf32BeatsAsOneStep)
{
    ASSERT_TRUE(padedits::clearPad(service, 0));

    EXPECT_FALSE(padedits::padHasEvents(service, 0));
    EXPECT_EQ(locksOf(0), LockBlock());
    EXPECT_EQ(fxOf(0), BeatFXRows {});
    EXPECT_EQ(contentOf(0).beatCount, 32);

    // One undo has to bring back the events and the stored length of 16 together.
    EXPECT_EQ(test::undoAllNames(service.undoManager), juce::StringArray({ "Clear pad" }));
    EXPECT_TRUE(padedits::padHasEvents(service, 0));
    EXPECT_EQ(contentOf(0).beatCount, 16);
}

TEST_F(PadEditsTest, RefusedWritesChangeNothing)
{
    juce::TemporaryFile rendered(".wav");
    // The render file exists on disk during the test, and TemporaryFile deletes it at the end.
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    const auto before = contentOf(1);

    // An empty clipboard, and pads outside 0..15.
    EXPECT_FALSE(padedits::pastePad(service, 1));
    padedits::copyPad(service, 16);
    padedits::copyPad(service, -1);
    EXPECT_EQ(service.padClipboard, nullptr);
    // From here the clipboard is filled, so the refusals below come from the pad and not from an
    // empty clipboard.
    padedits::copyPad(service, 0);
    EXPECT_FALSE(padedits::pastePad(service, 16));
    EXPECT_FALSE(padedits::clearPad(service, -1));
    EXPECT_FALSE(padedits::renamePad(service, 16, "Sixteen"));

    // A rendered pad can be copied, but is neither pasted into nor cleared.
    service.renderedBeatFiles[1] = rendered.getFile().getFullPathName();
    EXPECT_FALSE(padedits::pastePad(service, 1));
    EXPECT_FALSE(padedits::clearPad(service, 1));
    padedits::copyPad(service, 1);
    // ASSERT ends the test on a null clipboard, since the next line follows the pointer.
    ASSERT_NE(service.padClipboard, nullptr);
    EXPECT_EQ(service.padClipboard->beat.tracks, before.tracks);

    EXPECT_TRUE(contentOf(1) == before);
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST_F(PadEditsTest, RenameTrimsCutsAndNamesItsStep)
{
    struct Case
    {
        int pad;
        juce::String typed;
        juce::String stored;
        juce::String undoName; // empty: no step
    };
    // Order matters: the second case needs the name that the first one stored. Names end at 24
    // characters and are trimmed again after the cut: 23 letters, two blanks and a z are cut to 23
    // letters and one blank, which then goes.
    const Case cases[] = {
        { 3, "  Intro  ", "Intro", "Rename pad" },
        { 3, "Intro", "Intro", "" }, // the same name
        { 4, "   ", "", "" }, // spaces on an unnamed pad
        { 1, " \t ", "", "Remove pad name" }, // spaces on a named pad
        { 5, "abcdefghijklmnopqrstuvwx yz", "abcdefghijklmnopqrstuvwx", "Rename pad" },
        { 6, "abcdefghijklmnopqrstuvw  z", "abcdefghijklmnopqrstuvw", "Rename pad" }, // cut, then trimmed
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Each case looks at the newest undo name, so an older step must not remain when a case
        // makes none.
        service.undoManager.clearUndoHistory();
        EXPECT_EQ(padedits::renamePad(service, c.pad, c.typed), c.undoName.isNotEmpty());
        EXPECT_EQ(padedits::padName(service, c.pad), c.stored);
        EXPECT_EQ(service.undoManager.getUndoDescription(), c.undoName);
    }
}

TEST_F(PadEditsTest, TheFirstNameCreatesThePadNamesNodeAndUndoRemovesIt)
{
    // A fresh service is needed because SetUp() has already named a pad in the other one, and with
    // that its names node exists.
    ProjectStateService fresh(nullptr);
    ASSERT_FALSE(fresh.getProjectState().getChildWithName(keys::PadNames).isValid());
    ASSERT_TRUE(padedits::renamePad(fresh, 2, "Intro"));
    EXPECT_EQ(fresh.getProjectState().getChildWithName(keys::PadNames).getProperty("Name2").toString(), "Intro");

    EXPECT_EQ(test::undoAllNames(fresh.undoManager), juce::StringArray({ "Rename pad" }));
    EXPECT_FALSE(fresh.getProjectState().getChildWithName(keys::PadNames).isValid());
}
} // namespace quillon
