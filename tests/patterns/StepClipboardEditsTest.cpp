// The step menu's clipboard: pairing, copy, paste into pads and clear, through the project state.
#include <gtest/gtest.h>

#include "model/HeldToggle.h"
#include "model/Keys.h"
#include "model/LockParameters.h"
#include "model/ProjectStateService.h"
#include "patterns/StepClipboardEdits.h"
#include "support/EventBuilders.h"
#include "support/LockBlock.h"
#include "support/RecordingProjectListener.h"
#include "support/UndoNames.h"

namespace quillon
{
namespace
{
using test::hitsAt;
using test::stepsOf;

constexpr int kKick = 0, kRim = 1, kSnare = 2, kClap = 3, kHat = 4;
// Must stay clear of pads 3 and 9, which the paste-to-all test marks as rendered; that test copies
// from this pad and expects to paste into it as well.
constexpr int kStepClipboardPad = 6;

// GoogleTest builds a new fixture for each test, so the clipboard, the held toggles and the undo
// history start afresh every time.
struct StepClipboardEdits : ::testing::Test
{
    ProjectStateService service { nullptr };

    void SetUp() override { service.setSelectedBeat(kStepClipboardPad); }

    // Replaces the whole track, writes it to the state and wipes the undo history. Called after an
    // edit under test, it would erase the entry that edit left.
    void setEvents(int pad, int track, std::vector<BeatEventV3> events)
    {
        service.getBeatSlot(pad).tracks[(size_t) track] = std::move(events);
        service.writeBeatsToState();
        service.undoManager.clearUndoHistory();
    }
    // Goes through the service's own lock writer with the target pad selected for the moment, then
    // puts the old selection back. Like setEvents it wipes the undo history.
    void setLock(int pad, int track, int param, int step, uint8_t value)
    {
        const int selected = service.getSelectedBeat();
        service.setSelectedBeat(pad);
        service.applyLockChanges(pad, { { track, param, step, value } }, "set", true);
        service.setSelectedBeat(selected);
        service.undoManager.clearUndoHistory();
    }
    // Collects the locks the service has stored for the pad; a step without a lock reads 0.
    test::LockBlock locksOf(int pad) const
    {
        test::LockBlock block;
        service.readBeatLocks(block.lanes(), pad);
        return block;
    }
    // Gives step numbers alone, so velocity, offset and ratchet changes do not show in checks made
    // through it.
    std::vector<int> eventSteps(int pad, int track) const
    {
        return stepsOf(service.getBeatSlot(pad).tracks[(size_t) track]);
    }
    void hold(int track) { toggleHeld(service, keys::HeldTracks, track, kNumTracks, true); }
    // Replaces the clipboard with one that names tracks but has no events or locks put into it,
    // which is enough where just the pairing matters.
    void copyWithTracks(std::vector<int> tracks)
    {
        service.stepClipboard = std::make_unique<StepClipboard>();
        service.stepClipboard->tracks = std::move(tracks);
    }
};
} // namespace

TEST_F(StepClipboardEdits, PasteMappingPairsCopiedAndDestinationTracks)
{
    EXPECT_TRUE(stepPasteMapping(service, { 4, 3 }).empty()) << "no clipboard";
    struct Case
    {
        std::vector<int> copied, candidates;
        StepPastePairs pairs;
    };
    // One copied track goes to all the candidates, highest first. Several copied tracks pair off
    // downwards from the highest candidate: with one candidate they continue on the tracks below
    // it (5 and 2 onto 7 give 7 and 6), with more they use those given, and whatever has no
    // partner is left out.
    const Case cases[] = {
        { { 0 }, { 2, 4, 3 }, { { 0, 4 }, { 0, 3 }, { 0, 2 } } },
        { { 5, 2 }, { 7 }, { { 5, 7 }, { 2, 6 } } },
        { { 2, 1, 0 }, { 5, 6 }, { { 2, 6 }, { 1, 5 } } },
        { { 2, 1, 0 }, { 1 }, { { 2, 1 }, { 1, 0 } } }, // no destination below KICK
        { { 9, 3 }, { 11, 10, 0 }, { { 9, 11 }, { 3, 10 } } },
    };
    for (const auto& c : cases)
    {
        copyWithTracks(c.copied);
        EXPECT_EQ(stepPasteMapping(service, c.candidates), c.pairs)
            << c.copied.size() << " onto " << c.candidates.size();
    }

    copyWithTracks({ 0 });
    hold(3);
    EXPECT_EQ(stepPasteMapping(service, { 4, 3, 2 }), (StepPastePairs { { 0, 4 }, { 0, 2 } }))
        << "held destinations drop";
    // With its single candidate held, the mapping is empty even though a clipboard exists.
    EXPECT_TRUE(stepPasteMapping(service, { 3 }).empty());
}

TEST_F(StepClipboardEdits, CopyTakesEventsAndLocksOfTheRangeRelativeToItsStart)
{
    setEvents(kStepClipboardPad, kKick, hitsAt({ 2, 4, 6, 7, 9 }));
    setLock(kStepClipboardPad, kKick, locks::kLockPitch, 5, 200);
    setLock(kStepClipboardPad, kKick, locks::kLockPitch, 8, 90); // outside the range
    // Attached after the setup, so the calls recorded are those of the copy alone.
    test::RecordingProjectListener listener(service);

    // The end step is exclusive and positions count from the start: hits 4, 6 and 7 become 0, 2
    // and 3, and the lock on step 5 moves to 1.
    copyStepsToClipboard(service, { kSnare, kKick }, 4, 8);

    ASSERT_NE(service.stepClipboard, nullptr);
    const auto& clipboard = *service.stepClipboard;
    EXPECT_EQ(listener.calls, juce::StringArray("onDidRequestClearSelection()"));
    EXPECT_EQ(clipboard.tracks, (std::vector<int> { kSnare, kKick }));
    EXPECT_EQ(clipboard.start, 4);
    EXPECT_EQ(clipboard.length, 4);
    EXPECT_EQ(stepsOf(clipboard.events.at(kKick)), (std::vector<int> { 0, 2, 3 }));
    EXPECT_TRUE(clipboard.events.at(kSnare).empty()) << "every copied track has an entry";
    EXPECT_EQ(clipboard.locks[kKick][locks::kLockPitch][1], 200);
    // Index 4 is where the lock on step 8 would have landed had the end been inclusive.
    EXPECT_EQ(clipboard.locks[kKick][locks::kLockPitch][4], 0) << "nothing past the length";
    EXPECT_FALSE(service.undoManager.canUndo()) << "Copy changes no project data";
}

TEST_F(StepClipboardEdits, PasteReplacesTheCopiedLengthFromTheStartAndCutsAtTheEnd)
{
    // KICK 4..7 onto SNARE 8..15: 8..11 replaced, 12..15 kept.
    setEvents(kStepClipboardPad, kKick, hitsAt({ 4, 6 }));
    setEvents(kStepClipboardPad, kSnare, hitsAt({ 8, 9, 10, 12, 15 }));
    setLock(kStepClipboardPad, kKick, locks::kLockDecay, 6, 77);
    copyStepsToClipboard(service, { kKick }, 4, 8);
    EXPECT_TRUE(pasteStepClipboard(service, { kSnare }, 8, { kStepClipboardPad }, "Paste"));
    // KICK's hits 4 and 6 sit at 0 and 2 in the clipboard and land on 8 and 10. The hit on 9 goes,
    // because empty copied steps replace too; 12 and 15 lie past the copied length of 4.
    EXPECT_EQ(eventSteps(kStepClipboardPad, kSnare), (std::vector<int> { 8, 10, 12, 15 }));
    // Locks move by the same distance as events: 6 - 4 + 8 = 10.
    EXPECT_EQ(locksOf(kStepClipboardPad).at(kSnare, locks::kLockDecay, 10), 77);
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste"));

    // A copy of 120..127 pasted at 124 writes 124..127 only.
    service.undoManager.clearUndoHistory();
    setEvents(kStepClipboardPad, kHat, hitsAt({ 120, 123, 124, 127 }));
    setEvents(kStepClipboardPad, kClap, {});
    setLock(kStepClipboardPad, kHat, locks::kLockVolume, 121, 40);
    // The hits are held as 0, 3, 4 and 7. Pasted at 124 they would fall on 124, 127, 128 and 131,
    // and the last two lie beyond the final step, 127.
    copyStepsToClipboard(service, { kHat }, 120, 128);
    pasteStepClipboard(service, { kClap }, 124, { kStepClipboardPad }, "Paste");
    // HAT's lanes show Volume; CLAP's do not, so its copied Volume lock is dropped by the writer.
    EXPECT_EQ(eventSteps(kStepClipboardPad, kClap), (std::vector<int> { 124, 127 }));

    // Without a range the copy goes back to where it was taken.
    setEvents(kStepClipboardPad, kRim, {});
    // A start of -1 falls back on the start kept in the clipboard, 120, where all four hits fit
    // again.
    pasteStepClipboard(service, { kRim }, -1, { kStepClipboardPad }, "Paste");
    EXPECT_EQ(eventSteps(kStepClipboardPad, kRim), (std::vector<int> { 120, 123, 124, 127 }));
}

TEST_F(StepClipboardEdits, PasteToAllPadsSkipsRenderedPadsAndIsOneUndoStep)
{
    juce::TemporaryFile rendered(".wav");
    ASSERT_TRUE(rendered.getFile().replaceWithText("RIFF"));
    for (int pad : { 3, 9 })
        service.renderedBeatFiles[(size_t) pad] = rendered.getFile().getFullPathName();
    setEvents(kStepClipboardPad, kKick, hitsAt({ 0, 5 }));
    copyStepsToClipboard(service, { kKick }, 0, 16);
    // Attached after the copy, which asks for the selection to be cleared as well; listening
    // earlier would make the count below 2.
    test::RecordingProjectListener listener(service);

    std::vector<int> pads;
    for (int pad = 0; pad < kNumPads; ++pad)
        pads.push_back(pad);
    // The list includes the source pad and both rendered pads. Skipping those two does not make
    // the paste fail, since other pads take it.
    EXPECT_TRUE(pasteStepClipboard(service, { kKick }, 0, pads, "Paste to all pads"));

    const std::vector<int> none, pasted { 0, 5 };
    for (int pad = 0; pad < kNumPads; ++pad)
        EXPECT_EQ(eventSteps(pad, kKick), (pad == 3 || pad == 9) ? none : pasted) << pad;
    EXPECT_EQ(listener.count("onDidRequestClearSelection()"), 1);
    EXPECT_EQ(listener.calls[0], "onDidRequestClearSelection()") << "before anything changes";
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Paste to all pads"));
    ASSERT_TRUE(service.undoManager.undo());
    // The single undo empties the pads pasted into, while the source pad keeps the events it had
    // before.
    for (int pad = 0; pad < kNumPads; ++pad)
        EXPECT_EQ(eventSteps(pad, kKick), pad == kStepClipboardPad ? pasted : none) << pad;
}

TEST_F(StepClipboardEdits, NothingToPasteSendsNothing)
{
    test::RecordingProjectListener listener(service);
    EXPECT_FALSE(pasteStepClipboard(service, { kKick }, 0, { kStepClipboardPad }, "Paste")) << "no clipboard";
    copyWithTracks({ kKick });
    hold(kSnare);
    // Forgets what came before, including anything the hold itself reported, so the list checked
    // below belongs to the next paste.
    listener.clear();
    EXPECT_FALSE(pasteStepClipboard(service, { kSnare }, 0, { kStepClipboardPad }, "Paste"))
        << "only held destinations";
    EXPECT_TRUE(listener.calls.isEmpty());
    EXPECT_FALSE(service.undoManager.canUndo());
}

TEST_F(StepClipboardEdits, ClearSkipsHeldTracksAndKeepsHeldLockParameters)
{
    setEvents(kStepClipboardPad, kKick, hitsAt({ 0, 4, 20 }));
    setEvents(kStepClipboardPad, kSnare, hitsAt({ 4, 8 }));
    setLock(kStepClipboardPad, kKick, locks::kLockPitch, 4, 10);
    setLock(kStepClipboardPad, kKick, locks::kLockDecay, 4, 20);
    setLock(kStepClipboardPad, kKick, locks::kLockDecay, 20, 30);
    hold(kSnare);
    // Holds a lock parameter, not a track: Decay locks are to survive on tracks that are otherwise
    // cleared.
    toggleHeld(service, keys::HeldLockParams, locks::kLockDecay, kNumLockParameters, true);

    // Succeeds although one of the two tracks is held, because KICK still has something to clear.
    EXPECT_TRUE(clearStepRange(service, { kSnare, kKick }, 0, 16));

    EXPECT_EQ(eventSteps(kStepClipboardPad, kKick), (std::vector<int> { 20 }));
    EXPECT_EQ(eventSteps(kStepClipboardPad, kSnare), (std::vector<int> { 4, 8 })) << "held track";
    const auto after = locksOf(kStepClipboardPad);
    EXPECT_EQ(after.at(kKick, locks::kLockPitch, 4), 0);
    // The hit on step 4 is gone but its held Decay lock stays, so a lock can remain on a step
    // without an event.
    EXPECT_EQ(after.at(kKick, locks::kLockDecay, 4), 20) << "held lock parameter";
    EXPECT_EQ(after.at(kKick, locks::kLockDecay, 20), 30) << "outside the range";
    EXPECT_EQ(service.undoManager.getUndoDescriptions(), juce::StringArray("Clear"));
    // Events and locks were committed together, so this one undo has to restore the hits on 0 and
    // 4 as well as the Pitch lock.
    ASSERT_TRUE(service.undoManager.undo());
    EXPECT_EQ(eventSteps(kStepClipboardPad, kKick), (std::vector<int> { 0, 4, 20 }));
    EXPECT_EQ(locksOf(kStepClipboardPad).at(kKick, locks::kLockPitch, 4), 10);

    test::RecordingProjectListener listener(service);
    EXPECT_FALSE(clearStepRange(service, { kSnare }, 0, 128)) << "every track held";
    // A clear with no track left to work on has to stay silent, without even a request to clear
    // the selection.
    EXPECT_TRUE(listener.calls.isEmpty());
}
} // namespace quillon
