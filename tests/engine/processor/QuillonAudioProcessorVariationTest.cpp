// The randomiser's varied copy of a pad, as the processor prepares it for the audio thread.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/commands/BeatRecord.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "generator/FXMutation.h"
#include "model/BeatFXBlock.h"
#include "model/FXRackSettings.h"
#include "model/Keys.h"
#include "model/LoopWindow.h"
#include "support/AllocationCounter.h"
#include "support/CapturedOutput.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
// Each test here fills, plays and prepares this one pad. Pads run from 0 to 15, so 16 and -1 serve
// as the indices just outside.
constexpr int pad = 5;

// No audio thread drains the queue here: the test takes the commands itself.
struct UnpreparedHostWithFilledPad
{
    // Members are built in this order and destroyed in reverse: the temporary folder and the
    // output capture are in place before the host makes its processor, and the folder is still
    // there while the processor is torn down.
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host { 44100.0, 64, HeadlessHost::Preparation::none };
    // Refers into host, so it has to stay declared after it.
    QuillonAudioProcessor& processor = host.processor();

    // Fills the pad with notes, locks and FX rows, so that each of the three mutation stages has
    // something to change, then empties the queue and fixes the seed.
    UnpreparedHostWithFilledPad()
    {
        auto& project = *processor.projectState;
        BeatTracks tracks;
        // The first hit moves with the track: track 0 starts at step 32, track 1 at 33, track 3 at
        // 35 and track 4 at 32 again. Neighbouring tracks thus differ, and a list that ended up on
        // the wrong neighbour would show.
        for (int t = 0; t < kNumTracks; ++t)
            tracks[(size_t) t] = hitsAt({ 32 + t % 4, 40, 44, 52, 56, 60, 62 }, 90);
        std::vector<int> all;
        for (int t = 0; t < kNumTracks; ++t)
            all.push_back(t);
        project.setBeatTracks(pad, 32, all, {}, tracks, {});

        LockSlotTable slots {};
        project.readLockSlots(slots);
        std::vector<LockChange> changes;
        // Each lock slot of each track gets a value at steps 40, 44, 48, 52, 56 and 60. The value
        // names the track: 60 for track 0, 70 for track 1, and so on. It fits a uint8_t up to
        // track 19, which gives 250.
        for (int t = 0; t < kNumTracks; ++t)
            for (auto p : slots[(size_t) t])
                for (int s = 40; s < 64; s += 4)
                    changes.push_back({ t, p, s, (uint8_t) (60 + 10 * t) });
        project.applyLockChanges(pad, changes, "locks", true);

        BeatFXRows rows {};
        // Two separate gestures in two rows: steps 36 to 39 of row 0 and steps 50 and 51 of row 2.
        for (int s = 36; s < 40; ++s)
            rows[0][(size_t) s] = 2;
        rows[2][50] = rows[2][51] = 1;
        project.writeBeatFXLanes(pad, {}, rows, "fx", true);

        // A null undo manager keeps the loop range out of the undo history. The bars 2 and 3 set
        // here are the ones the FX check further down passes to LoopWindow::ofBars; change them
        // together.
        project.getBeat(pad).setProperty(keys::StartBeatKey, 2, nullptr);
        project.getBeat(pad).setProperty(keys::EndBeatKey, 3, nullptr);
        // Whatever the edits above queued has to go, since takePrepared expects nothing but
        // prepared copies in the queue.
        drain();
        // A fixed seed, so that a failure shows again on the next run; the processor seeds
        // itself from the system otherwise.
        processor.beatGeneration.rng.seed(20240611u);
        // Only the start-up is kept quiet: test failures must still be seen.
        quiet.finish();
    }

    // Call this before preparePlayingBeat, which works from the levels as they stand at that
    // moment. With notesOff true the notes are left alone; a level of 0 does the same for locks or
    // FX.
    void setLevels(bool notesOff, int locksLevel, int fxLevel)
    {
        auto& temporary = processor.projectState->temporaryState;
        temporary.setProperty(keys::MutateNotesOff, notesOff, nullptr);
        temporary.setProperty(keys::MutateLocksLevel, locksLevel, nullptr);
        temporary.setProperty(keys::MutateFXLevel, fxLevel, nullptr);
    }

    // Frees whatever the queue holds; the test stands in for the freeing thread too.
    void drain()
    {
        EngineCommand command;
        while (processor.engineHost.commandQueue.tryDequeue(command))
            freeOwnedObjects(command);
    }

    // The one prepared record the last preparation queued, owned by the caller.
    std::unique_ptr<engine::BeatRecord> takePrepared(int expectedLength = 32)
    {
        // Stays null when nothing was queued, and that alone fails no expectation, so callers
        // check the result. Were two copies queued, the later one would be returned and the
        // earlier one freed by reset.
        std::unique_ptr<engine::BeatRecord> record;
        EngineCommand command;
        while (processor.engineHost.commandQueue.tryDequeue(command))
        {
            EXPECT_EQ(command.kind, EngineCommand::SetPreparedBeat);
            EXPECT_EQ(command.beat, pad);
            EXPECT_EQ(command.length, expectedLength);
            EXPECT_EQ(command.track, INT_MAX);
            record.reset(command.beatRecord);
            // The record now belongs to the unique_ptr. Without this line freeOwnedObjects would
            // delete it as well.
            command.beatRecord = nullptr;
            freeOwnedObjects(command);
        }
        return record;
    }

    // The pad's own engine lists, as the project sends them.
    std::vector<engine::EventList> ownLists()
    {
        // Start with an empty queue: this loop consumes everything in it, and a prepared copy
        // still waiting there would be freed unseen.
        processor.sendBeatToEngine(pad);
        std::vector<engine::EventList> lists;
        EngineCommand command;
        while (processor.engineHost.commandQueue.tryDequeue(command))
        {
            // The list is copied out before its command is freed below. Lists come in queue order,
            // and the comparisons use that position as the track number.
            if (command.kind == EngineCommand::SetTrackEvents)
                lists.push_back(*command.events);
            freeOwnedObjects(command);
        }
        return lists;
    }
};

// Compares just the fields listed here, so a difference in another field of an event goes
// unnoticed. Two empty lists count as equal.
bool sameVariedEvents(const engine::EventList& a, const engine::EventList& b)
{
    // Has to come first: the loop indexes b with a's size.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].startTick != b[i].startTick || a[i].endTick != b[i].endTick || a[i].velocity != b[i].velocity
            || a[i].trackNote != b[i].trackNote || std::memcmp(a[i].locks, b[i].locks, sizeof(a[i].locks)) != 0)
            return false;
    return true;
}

// Equal means the same events on each track, the same varied flag and the same FX steps. Pad
// number and loop lengths are not looked at.
bool sameRecord(const engine::BeatRecord& a, const engine::BeatRecord& b)
{
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        if (! sameVariedEvents(*a.tracks[t].events, *b.tracks[t].events))
            return false;
    return a.fxRowsVaried == b.fxRowsVaried && a.fxBlock.steps == b.fxBlock.steps;
}

// Needs at least kNumTracks lists in own, in track order, as ownLists gives them when the pad
// sends one list per track.
bool playsOwnLists(const engine::BeatRecord& record, const std::vector<engine::EventList>& own)
{
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        if (! sameVariedEvents(*record.tracks[t].events, own[t]))
            return false;
    return true;
}
} // namespace

TEST(QuillonAudioProcessorVariation, WithEveryControlAtZeroTheCopyIsTheStoredPad)
{
    UnpreparedHostWithFilledPad fixture;
    // For the notes, zero is the switch set to true: it turns their mutation off.
    fixture.setLevels(true, 0, 0);
    const auto own = fixture.ownLists();
    ASSERT_EQ(own.size(), (size_t) kNumTracks);

    fixture.processor.preparePlayingBeat(pad);
    const auto record = fixture.takePrepared();
    ASSERT_NE(record, nullptr);

    EXPECT_TRUE(playsOwnLists(*record, own));
    EXPECT_EQ(record->beat, pad);
    EXPECT_EQ(record->variationOf, pad);
    // The loop range is two bars, but the copy keeps the pad's length until the player shortens it.
    EXPECT_EQ(record->loopLength, 32);
    for (const auto& track : record->tracks)
        EXPECT_EQ(track.loopLength, 32);
    EXPECT_FALSE(record->fxRowsVaried);
    // The pad does have FX rows, yet the block stays at its default. Its steps mean something only
    // when fxRowsVaried is set.
    EXPECT_EQ(record->fxBlock.steps, BeatFXRows {});

    // A pad outside 0..15 prepares nothing.
    fixture.processor.preparePlayingBeat(16);
    fixture.processor.preparePlayingBeat(-1);
    EXPECT_EQ(fixture.processor.engineHost.commandQueue.sizeApprox(), 0u);
}

// Prepares the same pad twice from the same random state, first with levels of 4 and then with the
// higher ones, and expects equal copies. Afterwards the project, its undo history and the pad's
// own lists must be unchanged.
TEST(QuillonAudioProcessorVariation, StoredLevelsAboveFourActAsFourAndTheProjectStaysAsItWas)
{
    struct Case
    {
        bool notesOff;
        int locks;
        int fx;
        // The levels expected to act like locks and fx: 9 becomes 4, while 0 stays 0.
        int sameLocks;
        int sameFX;
    };
    const Case cases[] { { true, 9, 0, 4, 0 }, { true, 0, 12, 0, 4 }, { false, 5, 7, 4, 4 } };

    UnpreparedHostWithFilledPad fixture;
    auto& processor = fixture.processor;
    const auto own = fixture.ownLists();
    BeatFXRows storedRows {};
    processor.projectState->readBeatFXLanes(storedRows, pad);

    for (const auto& c : cases)
    {
        SCOPED_TRACE("locks " + std::to_string(c.locks) + " fx " + std::to_string(c.fx));
        const auto undoBefore = processor.projectState->undoManager.getNumActionsInCurrentTransaction();
        const bool couldUndo = processor.projectState->undoManager.canUndo();
        // A copy of the generator, not a reference. The first preparation advances the original,
        // and putting the copy back gives the second one the same draws.
        const auto seededAt = processor.beatGeneration.rng;

        fixture.setLevels(c.notesOff, c.sameLocks, c.sameFX);
        processor.preparePlayingBeat(pad);
        const auto atFour = fixture.takePrepared();

        processor.beatGeneration.rng = seededAt;
        fixture.setLevels(c.notesOff, c.locks, c.fx);
        // Taken after setLevels, so that the test's own writes cannot show up as a change to the
        // project.
        const auto treeBefore = processor.projectState->stateTree.toXmlString();
        processor.preparePlayingBeat(pad);
        const auto above = fixture.takePrepared();

        ASSERT_NE(atFour, nullptr);
        ASSERT_NE(above, nullptr);
        EXPECT_TRUE(sameRecord(*atFour, *above));
        // The flag follows the level, not the outcome: it is set even when the mutation left no FX
        // step in the window.
        EXPECT_EQ(above->fxRowsVaried, c.fx > 0);
        // Only the second case gets here. In the others the notes or the locks are mutated too, so
        // a replay of the FX stage alone from seededAt need not meet the same draws.
        if (c.notesOff && c.locks == 0)
        {
            // The FX stage draws first here, so the same draws give the copy's rows. A mutation
            // may well empty the window (both gestures removed): only the rows themselves tell.
            auto draws = seededAt;
            // The level is passed as one less than the stored one: 12 acts as 4, which is 3 here.
            const auto rows = mutateFXWindow(*processor.projectState, pad, 3, draws);
            FXRackSettings rack;
            processor.projectState->readFXRack(rack);
            BeatFXBlock expected;
            const auto window = LoopWindow::ofBars(2, 3);
            sliceFXLanes(expected, rows, rack, window.startStep, window.length);
            EXPECT_EQ(above->fxBlock.steps, expected.steps) << "the window's varied rows are carried";
        }
        // Something was mutated, yet the project holds what it held.
        EXPECT_FALSE(playsOwnLists(*above, own) && ! above->fxRowsVaried);
        EXPECT_EQ(processor.projectState->stateTree.toXmlString(), treeBefore);
        BeatFXRows rowsAfter {};
        processor.projectState->readBeatFXLanes(rowsAfter, pad);
        EXPECT_EQ(rowsAfter, storedRows);
        EXPECT_EQ(processor.projectState->undoManager.getNumActionsInCurrentTransaction(), undoBefore);
        EXPECT_EQ(processor.projectState->undoManager.canUndo(), couldUndo);
        const auto ownAfter = fixture.ownLists();
        ASSERT_EQ(ownAfter.size(), own.size());
        for (size_t t = 0; t < own.size(); ++t)
            EXPECT_TRUE(sameVariedEvents(ownAfter[t], own[t])) << "the pad itself plays as before, track " << t;
    }
}

// Counts allocations around a preparation, once with room in the queue and once with the queue
// full. Everything a refused copy allocated must be released before preparePlayingBeat returns.
TEST(QuillonAudioProcessorVariation, ACopyTheFullQueueRefusesIsFreedOnTheSendingThread)
{
    UnpreparedHostWithFilledPad fixture;
    auto& processor = fixture.processor;
    fixture.setLevels(false, 4, 4);

    // Once first, so that everything made only on first use exists before counting.
    processor.preparePlayingBeat(pad);
    fixture.drain();

    {
        ScopedAllocationCount counted;
        processor.preparePlayingBeat(pad);
        // More than kNumTracks blocks must outlive the call: the record itself and a list for each
        // track.
        EXPECT_GT(counted.count() - counted.releases(), kNumTracks) << "the queued copy lives on in the queue";
    }
    fixture.drain();

    auto filler = EngineCommand::make(EngineCommand::SetTrackAudible);
    // Fills the queue until it refuses, so that the next prepared copy finds no room.
    while (processor.engineHost.commandQueue.tryEnqueue(filler))
    {
    }
    {
        ScopedAllocationCount counted;
        processor.preparePlayingBeat(pad);
        // Shows that the copy really was built before it was refused. Without this, a call that
        // did nothing would pass the next check with 0 equal to 0.
        EXPECT_GT(counted.count(), kNumTracks);
        EXPECT_EQ(counted.count(), counted.releases()) << "the refused copy and its lists are freed";
    }
    fixture.drain();
}
TEST(QuillonAudioProcessorVariation, ThePlayersRequestAndSwitchingTheRandomiserOnPrepareACopy)
{
    UnpreparedHostWithFilledPad fixture;
    auto& processor = fixture.processor;
    fixture.setLevels(true, 0, 0);
    // Switching the randomiser on names no pad, and the copy is expected to be of the selected
    // one. The drain after it removes what the selection may have queued.
    processor.projectState->setSelectedBeat(pad);
    fixture.drain();

    struct Step
    {
        const char* name;
        std::function<void()> action;
        bool prepares;
    };
    // The order matters, as each step starts from the state the one before left. Going from 0 to
    // any cycle count prepares a copy; going from 2 to 4, or back to 0, does not.
    const Step steps[] {
        { "the player asks for a copy",
          [&] {
              processor.engineHost.playerEventQueue.tryEnqueue({ PlayerEvent::VariationWanted, pad });
              // Called by hand, because no message loop runs here to fire the timer that takes the
              // player's events.
              processor.timerCallback();
          },
          true },
        { "the randomiser goes on", [&] { processor.setRandomiserCycles(2); }, true },
        { "another cycle count while on", [&] { processor.setRandomiserCycles(4); }, false },
        { "the randomiser goes off", [&] { processor.setRandomiserCycles(0); }, false },
        { "and on again", [&] { processor.setRandomiserCycles(1); }, true },
    };
    for (const auto& step : steps)
    {
        step.action();
        // A step that prepares nothing must give null. Any other kind of command in the queue
        // fails inside takePrepared, so this also checks that the steps send nothing else.
        const auto record = fixture.takePrepared();
        EXPECT_EQ(record != nullptr, step.prepares) << step.name;
        if (record != nullptr)
            EXPECT_EQ(record->variationOf, pad) << step.name;
        fixture.drain();
    }
}
} // namespace quillon::test
