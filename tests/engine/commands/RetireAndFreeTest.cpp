/*
 * Follows heap objects carried by command records to the place where they are deleted. A retirer
 * queues records, or stashes them once the queue reaches its limit; a free thread empties that
 * queue; a sender frees the objects of a command it cannot queue. Records hold raw pointers, so
 * each object needs exactly one owner at the end: where no free thread runs, the test dequeues the
 * records and frees them itself. Queues are declared before the objects that use them, and so
 * outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/commands/EngineCommandSender.h"
#include "engine/commands/MemoryFreeThread.h"
#include "engine/commands/ResourceRetirer.h"
#include "engine/commands/Snapshot.h"
#include "model/BeatFXBlock.h"
#include "support/DeletionWatch.h"

namespace
{
// Makes a record that owns just this buffer. Whoever takes the record off the queue has to free
// it; a pointer the test keeps is only for watching or comparing.
quillon::EngineCommand carrying(juce::AudioBuffer<float>* buffer)
{
    auto record = quillon::EngineCommand::retiring();
    record.slotAudio = buffer;
    return record;
}
} // namespace

TEST(MemoryFreeThread, FreesARetiredObjectOnItsOwnThread)
{
    quillon::SpscQueue<quillon::EngineCommand> resourceOut(4, 512);
    quillon::ResourceRetirer retirer(resourceOut);
    quillon::MemoryFreeThread freeThread(resourceOut);
    EXPECT_EQ(freeThread.getThreadName(), "com.ostrel.quillonmachine.resourceOutMessageQueue");
    freeThread.startThread();

    auto* buffer = new juce::AudioBuffer<float>(2, 512);
    // The watch has to be set before retire, because the running free thread may delete the buffer
    // as soon as it is queued.
    quillon::test::watchDeletion(buffer);
    retirer.retire(carrying(buffer));

    // The deletion happens on another thread, so the test waits up to five seconds; the deleter's
    // id means something only after that.
    ASSERT_TRUE(quillon::test::waitForWatchedDeletion(5000));
    EXPECT_EQ(quillon::test::watchedObjectDeleter(), freeThread.getThreadId());
    EXPECT_EQ(resourceOut.sizeApprox(), 0u);
}

TEST(MemoryFreeThread, AStopFreesWhatIsStillQueued)
{
    quillon::SpscQueue<quillon::EngineCommand> resourceOut(1, 16);
    auto* buffer = new juce::AudioBuffer<float>(1, 64);
    quillon::test::watchDeletion(buffer);
    // Queued before the thread exists, so the record is already waiting when the thread starts and
    // is told to stop at once. Whether the normal run or the stop frees it does not matter, as
    // long as nothing is left after the scope.
    ASSERT_TRUE(resourceOut.tryEnqueue(carrying(buffer)));

    {
        quillon::MemoryFreeThread freeThread(resourceOut);
        freeThread.startThread();
        freeThread.stopThread(2000);
    }

    EXPECT_TRUE(quillon::test::watchedObjectDeleted());
    EXPECT_EQ(resourceOut.sizeApprox(), 0u);
}

TEST(ResourceRetirer, StashesWhileTheQueueIsNearFullAndSendsInOrderLater)
{
    quillon::SpscQueue<quillon::EngineCommand> resourceOut(1, 16);
    // The last argument is the number of queued records at which retire begins to stash. Of the
    // ten buffers, 0 to 3 are queued, 4 to 7 stashed, and 8 and 9 find no room in either.
    quillon::ResourceRetirer retirer(resourceOut, 4, 4);

    std::vector<juce::AudioBuffer<float>*> buffers;
    for (int i = 0; i < 10; ++i)
    {
        buffers.push_back(new juce::AudioBuffer<float>(1, 1));
        retirer.retire(carrying(buffers.back()));
    }

    // Four fit below the limit, four wait in the stash, the last two are lost.
    EXPECT_EQ(resourceOut.sizeApprox(), 4u);
    EXPECT_EQ(retirer.stashedCount(), 4u);
    // A lost record is only counted. The retirer neither keeps nor frees its buffer, which stays
    // the test's to delete.
    EXPECT_EQ(retirer.lostCount(), 2u);

    std::vector<juce::AudioBuffer<float>*> freedOrder;
    auto drain = [&] {
        quillon::EngineCommand record;
        while (resourceOut.tryDequeue(record))
        {
            // The address is noted before the buffer is freed and is only compared afterwards,
            // never dereferenced.
            freedOrder.push_back(record.slotAudio);
            quillon::freeOwnedObjects(record);
        }
    };

    // Emptying the queue first brings it below its limit; otherwise retryStash would have no room
    // to send the four stashed records.
    drain();
    retirer.retryStash();
    EXPECT_EQ(retirer.stashedCount(), 0u);
    drain();

    // Four records from each drain make eight. Since the stash goes out oldest first, position i
    // must hold buffer i.
    ASSERT_EQ(freedOrder.size(), 8u);
    for (std::size_t i = 0; i < freedOrder.size(); ++i)
        EXPECT_EQ(freedOrder[i], buffers[i]);

    // The two lost ones were never handed over; free them here.
    delete buffers[8];
    delete buffers[9];
}

TEST(ResourceRetirer, EachKindOfObjectARecordOwnsLeavesTheStashWithIt)
{
    using quillon::EngineCommand;
    namespace engine = quillon::engine;
    // Lists the owning pointers in a fixed order, nulls included, so comparing two records also
    // shows that no other field was filled on the way. An owning field added to the record needs
    // an entry here and a row below to be covered.
    const auto owned = [](const EngineCommand& c) {
        return std::vector<const void*> { c.stepStates, c.events,  c.tracks,   c.snapshot,
                                          c.beatRecord, c.fxBlock, c.slotAudio };
    };
    const std::vector<std::pair<const char*, std::function<void(EngineCommand&)>>> kinds {
        { "step states", [](EngineCommand& c) { c.stepStates = new std::vector<engine::StepState>(2); } },
        { "events", [](EngineCommand& c) { c.events = new std::vector<engine::NoteEvent>(2); } },
        { "tracks", [](EngineCommand& c) { c.tracks = new std::vector<engine::TrackRecord>(2); } },
        { "snapshot", [](EngineCommand& c) { c.snapshot = new engine::Snapshot(2); } },
        { "beat record", [](EngineCommand& c) { c.beatRecord = new engine::BeatRecord(); } },
        { "FX block", [](EngineCommand& c) { c.fxBlock = new quillon::BeatFXBlock(); } },
        { "slot audio", [](EngineCommand& c) { c.slotAudio = new juce::AudioBuffer<float>(1, 1); } },
        { "all at once",
          [](EngineCommand& c) {
              // A stash that carried over just one filled field would pass each row above and fail
              // here.
              c.stepStates = new std::vector<engine::StepState>(1);
              c.events = new std::vector<engine::NoteEvent>(1);
              c.tracks = new std::vector<engine::TrackRecord>(1);
              c.snapshot = new engine::Snapshot(1);
              c.beatRecord = new engine::BeatRecord();
              c.fxBlock = new quillon::BeatFXBlock();
              c.slotAudio = new juce::AudioBuffer<float>(1, 1);
          } },
    };

    for (const auto& [name, give] : kinds)
    {
        SCOPED_TRACE(name);
        quillon::SpscQueue<EngineCommand> resourceOut(1, 4);
        quillon::ResourceRetirer retirer(resourceOut, 4, 1);
        // The first fills the queue to its limit; the second waits in the stash.
        retirer.retire(carrying(new juce::AudioBuffer<float>(1, 1)));
        auto record = EngineCommand::retiring();
        give(record);
        // The comparison below relies on retire leaving the pointers in this record. From here on
        // it is a second holder of the same objects and must not be freed; only the dequeued copy
        // is.
        retirer.retire(record);
        ASSERT_EQ(retirer.stashedCount(), 1u);

        EngineCommand out;
        ASSERT_TRUE(resourceOut.tryDequeue(out));
        // Taking the filler off the queue makes the room that retryStash needs, and freeing it
        // here keeps it from leaking when its record is overwritten.
        quillon::freeOwnedObjects(out);
        retirer.retryStash();
        ASSERT_TRUE(resourceOut.tryDequeue(out));
        EXPECT_EQ(owned(out), owned(record));
        quillon::freeOwnedObjects(out);
    }
}

TEST(ResourceRetirer, FreesWhatIsStillStashedWhenDestroyed)
{
    quillon::SpscQueue<quillon::EngineCommand> resourceOut(1, 4);
    auto* buffer = new juce::AudioBuffer<float>(1, 1);
    {
        // With a limit of one, the first buffer is queued and the second is stashed, so the two
        // have different owners when the retirer goes.
        quillon::ResourceRetirer retirer(resourceOut, 4, 1);
        retirer.retire(carrying(new juce::AudioBuffer<float>(1, 1)));
        retirer.retire(carrying(buffer));
        ASSERT_EQ(retirer.stashedCount(), 1u);
        // From here until the scope ends, only the retirer's destructor can delete the buffer.
        quillon::test::watchDeletion(buffer);
    }
    EXPECT_TRUE(quillon::test::watchedObjectDeleted());

    quillon::EngineCommand queued;
    // The destructor leaves queued records alone, so the first buffer still has to be freed here.
    ASSERT_TRUE(resourceOut.tryDequeue(queued));
    quillon::freeOwnedObjects(queued);
}

TEST(ResourceRetirer, IgnoresRecordsThatOwnNothing)
{
    quillon::SpscQueue<quillon::EngineCommand> resourceOut(1, 16);
    quillon::ResourceRetirer retirer(resourceOut);
    // A record whose pointers are all null takes up no place in the queue or the stash.
    retirer.retire(quillon::EngineCommand::retiring());
    EXPECT_EQ(resourceOut.sizeApprox(), 0u);
    EXPECT_EQ(retirer.stashedCount(), 0u);
}

TEST(EngineCommandSender, AFullQueueDropsTheCommandAndFreesItsObjectsOnTheSender)
{
    // Small enough that a single command fills it.
    quillon::SpscQueue<quillon::EngineCommand> commands(1, 2);
    quillon::EngineCommandSender sender(commands);

    auto first = quillon::EngineCommand::make(quillon::EngineCommand::SetSlotAudio);
    first.slot = 1;
    first.slotAudio = new juce::AudioBuffer<float>(2, 8);
    // Noted before the push, so the later check does not depend on what push leaves in the record.
    auto* kept = first.slotAudio;
    EXPECT_TRUE(sender.push(first));

    auto second = quillon::EngineCommand::make(quillon::EngineCommand::SetSlotAudio);
    second.slot = 2;
    second.slotAudio = new juce::AudioBuffer<float>(2, 8);
    quillon::test::watchDeletion(second.slotAudio);
    // A refused push frees the objects before it returns, on the calling thread, so no wait is
    // needed.
    EXPECT_FALSE(sender.push(second));
    EXPECT_TRUE(quillon::test::watchedObjectDeleted());
    EXPECT_EQ(quillon::test::watchedObjectDeleter(), juce::Thread::getCurrentThreadId());
    // The caller's record is cleared too, so it holds no pointer to the deleted buffer.
    EXPECT_EQ(second.slotAudio, nullptr);

    quillon::EngineCommand queued;
    ASSERT_TRUE(commands.tryDequeue(queued));
    // The command already waiting survives; the refused one does not replace it.
    EXPECT_EQ(queued.slot, 1);
    EXPECT_EQ(queued.slotAudio, kept);
    quillon::freeOwnedObjects(queued);
}

TEST(EngineCommand, UnusedIntFieldsHoldIntMaxAndScoreTextIsCut)
{
    const auto c = quillon::EngineCommand::make(quillon::EngineCommand::CueBeat);
    EXPECT_EQ(c.kind, quillon::EngineCommand::CueBeat);
    for (auto field : { c.beat, c.length, c.track, c.stepEntry, c.stepCount, c.midiChannel, c.midiNote, c.slot })
        EXPECT_EQ(field, INT_MAX);
    // The 64-bit field uses the same int-sized marker, not the largest 64-bit value.
    EXPECT_EQ(c.stepValue, (int64_t) INT_MAX);
    EXPECT_FALSE(c.ownsObjects());

    auto text = quillon::EngineCommand::make(quillon::EngineCommand::ScoreText);
    const std::string longText(700, 'x');
    text.setScoreText(longText.c_str());
    // Building a string from the field reads up to its terminating zero, so equality shows both
    // the cut from 700 to 511 characters and that the cut text is terminated.
    EXPECT_EQ(std::string(text.scoreText), std::string(511, 'x'));
}
