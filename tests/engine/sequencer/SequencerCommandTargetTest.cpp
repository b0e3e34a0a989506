/*
 * Checks how commands change the sequencer's records and who deletes the objects that the commands
 * carry. A command brings its object as a raw pointer; the target takes it and hands back or
 * retires what it replaced, through the resourceOut queue, for a freeing thread to delete. An
 * object that the target does not take stays in the command, whose holder must free it. The tests
 * follow single objects by address or with a deletion watch, so that a leak or a deletion on the
 * wrong thread shows.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/commands/MemoryFreeThread.h"
#include "support/DeletionWatch.h"
#include "support/SequencerRig.h"

using namespace quillon;
using quillon::test::noteAt;
using quillon::test::SequencerRig;

namespace
{
// The caller owns the new record until it is put into a command that the target takes over.
engine::BeatRecord* variationOf(int beat)
{
    auto* r = new engine::BeatRecord();
    r->variationOf = beat;
    return r;
}
} // namespace

// Each case gives a retiring record one kind of object, at times nested deep in another, and
// watches the innermost one: the event list inside a snapshot is deleted only if the snapshot is
// deleted with all it holds.
TEST(EngineCommand, FreeingARetiredRecordDeletesEveryObjectItOwns)
{
    struct Case
    {
        const char* name;
        // Fills the record and returns the object whose deletion shows that it was freed.
        std::function<const void*(EngineCommand&)> fill;
    };
    const Case cases[] {
        { "event list",
          [](EngineCommand& c) {
              c.events = new engine::EventList { noteAt(0) };
              return (const void*) c.events;
          } },
        { "events inside a snapshot",
          [](EngineCommand& c) {
              c.snapshot = new engine::Snapshot(16);
              auto& events = c.snapshot->beats[3].tracks[7].events;
              events = std::make_unique<engine::EventList>(engine::EventList { noteAt(24000) });
              return (const void*) events.get();
          } },
        { "events inside a beat record",
          [](EngineCommand& c) {
              c.beatRecord = new engine::BeatRecord();
              auto& events = c.beatRecord->tracks[11].events;
              events = std::make_unique<engine::EventList>(engine::EventList { noteAt(0) });
              return (const void*) events.get();
          } },
        { "track records",
          [](EngineCommand& c) {
              c.tracks = new std::vector<engine::TrackRecord>(12);
              return (const void*) c.tracks;
          } },
        { "step states",
          [](EngineCommand& c) {
              c.stepStates = new std::vector<engine::StepState>(32);
              return (const void*) c.stepStates;
          } },
        { "FX block",
          [](EngineCommand& c) {
              c.fxBlock = new BeatFXBlock();
              return (const void*) c.fxBlock;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto record = EngineCommand::retiring();
        // The watch has to be set before the free, and it needs just the address, which fill
        // returns while the object is still alive.
        quillon::test::watchDeletion(c.fill(record));
        ASSERT_TRUE(record.ownsObjects());
        freeOwnedObjects(record);
        EXPECT_TRUE(quillon::test::watchedObjectDeleted());
        // The pointers are cleared as well, so freeing the same record again would not delete
        // anything twice.
        EXPECT_FALSE(record.ownsObjects());
    }
}

TEST(SequencerCommandTarget, NewTrackEventsSwapInAndTheOldListIsFreedOnTheFreeingThread)
{
    SequencerRig rig;
    // Declared after the rig and so destroyed before it, as the thread works on the rig's queue.
    MemoryFreeThread freeThread(rig.resourceOut);
    freeThread.startThread();

    rig.setTrack(2, 5, { noteAt(0) });
    const auto* first = rig.store.record(2)->tracks[5].events.get();
    ASSERT_NE(first, nullptr);
    // Watches the first list before the second setTrack replaces it; later it could already be
    // gone.
    quillon::test::watchDeletion(first);

    rig.setTrack(2, 5, { noteAt(24000), noteAt(48000) });
    EXPECT_EQ(rig.store.record(2)->tracks[5].events->size(), 2u);
    // Deletion happens on another thread at a time of its own, so the test waits up to five
    // seconds for it.
    ASSERT_TRUE(quillon::test::waitForWatchedDeletion(5000));
    EXPECT_EQ(quillon::test::watchedObjectDeleter(), freeThread.getThreadId());
    freeThread.stopThread(2000);
}

// Beat 16 and track 12 are each one past the last, beat 40 is far outside, and -1 is no beat at
// all. Such commands leave the records as they were, and the final check shows that nothing was
// put in the queue either.
TEST(SequencerCommandTarget, ACommandForABeatOrTrackWithoutARecordChangesNothingAndLeaksNothing)
{
    SequencerRig rig;
    rig.setLoopLength(1, 8);

    auto events = EngineCommand::make(EngineCommand::SetTrackEvents);
    events.beat = 1;
    events.track = 12;
    events.events = new engine::EventList();
    rig.target.setTrackEvents(events);
    EXPECT_NE(events.events, nullptr) << "left in the record for the freeing thread";
    freeOwnedObjects(events);

    auto fx = EngineCommand::make(EngineCommand::SetBeatFX);
    fx.beat = 16;
    fx.fxBlock = new BeatFXBlock();
    fx.fxBlock->length = 7;
    rig.target.setBeatFX(fx);
    EXPECT_NE(fx.fxBlock, nullptr);
    freeOwnedObjects(fx);

    // A command for a beat that exists but without a block must leave that beat's effects alone.
    auto noBlock = EngineCommand::make(EngineCommand::SetBeatFX);
    noBlock.beat = 1;
    rig.target.setBeatFX(noBlock);
    EXPECT_EQ(rig.store.record(1)->fxBlock.length, 0);

    rig.setLoopLength(40, 4);
    rig.cue(-1);
    EXPECT_EQ(rig.player.cue, -1);
    EXPECT_EQ(rig.store.record(1)->loopLength, 8);
    for (const auto& t : rig.store.record(1)->tracks)
        EXPECT_EQ(t.loopLength, 8);
    EXPECT_EQ(rig.resourceOut.sizeApprox(), 0u);
}

TEST(SequencerCommandTarget, ACueWhileAVariationIsInUseRetiresItAndThePreparedOne)
{
    SequencerRig rig;
    rig.player.setRandomiserCycles(1);

    // The first variation is taken into use, which makes room for the second one to wait as
    // prepared. After setPreparedBeat the command's pointer is null, as the store now owns the
    // record.
    for (int k = 0; k < 2; ++k)
    {
        auto prepared = EngineCommand::make(EngineCommand::SetPreparedBeat);
        prepared.beatRecord = variationOf(0);
        rig.target.setPreparedBeat(prepared);
        EXPECT_EQ(prepared.beatRecord, nullptr);
        if (k == 0)
            rig.store.takePreparedVariation(rig.retirer);
    }
    ASSERT_NE(rig.store.variationInUse(), nullptr);
    ASSERT_NE(rig.store.preparedVariation(), nullptr);
    // Both addresses are kept before the cue, because the store forgets them when it retires the
    // records.
    auto* inUse = rig.store.variationInUse();
    auto* waiting = rig.store.preparedVariation();

    rig.cue(3);
    EXPECT_EQ(rig.store.variationInUse(), nullptr);
    EXPECT_EQ(rig.store.preparedVariation(), nullptr);
    EXPECT_EQ(rig.player.cycleCount, 0);
    EXPECT_TRUE(rig.player.resyncPending);

    // No freeing thread runs here, so the test takes the retired records out and frees them
    // itself. The variation in use comes first, then the waiting one.
    EngineCommand record;
    ASSERT_TRUE(rig.resourceOut.tryDequeue(record));
    EXPECT_EQ(record.beatRecord, inUse);
    freeOwnedObjects(record);
    ASSERT_TRUE(rig.resourceOut.tryDequeue(record));
    EXPECT_EQ(record.beatRecord, waiting);
    freeOwnedObjects(record);
}

TEST(SequencerCommandTarget, AReplacedSnapshotGoesToTheFreeingThreadAndTheNewOnePlays)
{
    SequencerRig rig;
    rig.setTrack(0, 0, { noteAt(0) });
    auto* old = &rig.store.snapshot();

    auto command = EngineCommand::make(EngineCommand::ReplaceSnapshot);
    command.snapshot = new engine::Snapshot(16);
    auto* incoming = command.snapshot;
    command.snapshot->beats[0].tracks[1].events =
        std::make_unique<engine::EventList>(engine::EventList { noteAt(0, 99) });
    // The call swaps: the store gets the incoming snapshot and the command is left with the old
    // one, which must still be retired afterwards.
    rig.target.replaceSnapshot(command);

    EXPECT_EQ(&rig.store.snapshot(), incoming);
    EXPECT_EQ(command.snapshot, old) << "the previous snapshot waits in the record to be retired";
    rig.retirer.retire(command);

    rig.cue(0);
    rig.runBlock(64);
    // Instrument 3 is track 1 of the new snapshot; instrument 2 would be the hit on track 0 that
    // the old one held.
    ASSERT_EQ(rig.engine.withInstrument(3).size(), 1u);
    EXPECT_TRUE(rig.engine.withInstrument(2).empty());
}
