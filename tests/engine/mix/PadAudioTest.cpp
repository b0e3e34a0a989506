#include "engine/mix/PadAudio.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/SequencerRig.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// Pad audio on the sequencer rig's player, handing its preloads to a command queue of its own.
struct PadAudioRig
{
    SequencerRig sequencer;
    std::atomic<bool> playing { false };
    DetachedTasks tasks;
    SpscQueue<EngineCommand> commandQueue { 1, 16 };
    EngineCommandSender commands { commandQueue };
    PadAudio padAudio { sequencer.player, playing, tasks, commands };

    ~PadAudioRig() { takeHanded(); }

    // What the preloads queued, as kinds and slots; their buffers are freed here.
    std::vector<EngineCommand> takeHanded()
    {
        std::vector<EngineCommand> handed;
        EngineCommand command;
        while (commandQueue.tryDequeue(command))
        {
            freeOwnedObjects(command);
            handed.push_back(command);
        }
        return handed;
    }
};
} // namespace

// The owner cuts the link in its teardown once its wait is over: a read still running then frees
// what it read instead of queueing it for an audio thread that has gone.
TEST(PadAudio, APreloadReadAfterTheLinkIsCutQueuesNothing)
{
    TemporaryUserFolder root;
    const auto file = root.root().getChildFile("pad.wav");
    ASSERT_TRUE(writeSineWav(file, 48000.0, 2, 4800));
    PadAudioRig rig;

    rig.padAudio.preloadAudioBufferForSlot(5, file);
    ASSERT_TRUE(rig.tasks.waitForAll(-1));
    const auto handed = rig.takeHanded();
    ASSERT_EQ(handed.size(), 1u) << "while linked, the read reaches the queue";
    EXPECT_EQ(handed[0].kind, EngineCommand::SetSlotAudio);
    EXPECT_EQ(handed[0].slot, 5);
    EXPECT_EQ(handed[0].slotAudioRate, 48000.0);

    rig.padAudio.cutPreloadLink();
    rig.padAudio.preloadAudioBufferForSlot(5, file);
    ASSERT_TRUE(rig.tasks.waitForAll(-1));
    EXPECT_TRUE(rig.takeHanded().empty());
}
} // namespace quillon::test
