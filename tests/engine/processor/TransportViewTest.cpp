/*
 * Reads playback state through a view over atomics that belong to the test and its rig. Values are
 * stored after the view is built and must show through it, and the per-track query is tried at
 * both ends of the kit and just beyond them.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/processor/TransportView.h"
#include "support/SequencerRig.h"

namespace quillon
{
TEST(TransportView, ReadsEachFlagAndPlayerValueFromItsOwnAtomic)
{
    test::SequencerRig rig;
    std::atomic<bool> playing { false }, sync { true };
    // The view follows later stores to these objects, so they are declared first and outlive it.
    const TransportView view { playing, sync, rig.player };

    EXPECT_FALSE(view.isPlaying());
    EXPECT_TRUE(view.isSyncEnabled());
    playing.store(true);
    sync.store(false);
    EXPECT_TRUE(view.isPlaying());
    EXPECT_FALSE(view.isSyncEnabled());

    // Distinct values, so that an accessor reading a neighbour's atomic shows.
    rig.player.playingBeat.store(3);
    rig.player.pendingSwitch.store(7);
    rig.player.beatPosition.store(1.25);
    // Two numbers share one integer, 2 + 21 * 256 = 5378, and the view must hand it back whole.
    rig.player.playhead.store(2 | (21 << 8));
    rig.player.nextBar.store(5);
    rig.player.loopProgress.store(0.5f);
    rig.player.randomiserProgress.store(0.75f);
    EXPECT_EQ(view.playingBeat(), 3);
    EXPECT_EQ(view.pendingSwitch(), 7);
    EXPECT_DOUBLE_EQ(view.beatPosition(), 1.25);
    EXPECT_EQ(view.playhead(), 2 | (21 << 8));
    EXPECT_EQ(view.nextBar(), 5);
    EXPECT_FLOAT_EQ(view.loopProgress(), 0.5f);
    EXPECT_FLOAT_EQ(view.randomiserProgress(), 0.75f);
}

TEST(TransportView, ASoundingTrackShowsAndATrackOutsideTheKitNeverDoes)
{
    test::SequencerRig rig;
    std::atomic<bool> playing { true }, sync { false };
    const TransportView view { playing, sync, rig.player };
    for (auto& sounding : rig.player.sounding)
        sounding.store(true);
    // One silent track among sounding ones exposes a lookup with the wrong index.
    rig.player.sounding[4].store(false);

    struct Case
    {
        int track;
        bool sounding;
    };
    for (const auto& c : { Case { 0, true }, Case { 4, false }, Case { kNumTracks - 1, true }, Case { -1, false },
                           Case { kNumTracks, false } })
        EXPECT_EQ(view.isSounding(c.track), c.sounding) << "track " << c.track;
}
} // namespace quillon
