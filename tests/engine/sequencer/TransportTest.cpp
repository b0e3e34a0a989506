/*
 * Checks the play state and the musical position that the transport works out for each audio
 * block. A block is one update, which sets the state, blockStartPpq and blockBeats, and then one
 * finishBlock, which moves the internal clock on by the block's length. Tests that look at a
 * single update leave out finishBlock.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/sequencer/Transport.h"

using quillon::engine::Transport;

TEST(Transport, PlayFlagsOfTwoBlocksGiveTheState)
{
    struct Case
    {
        bool was, now;
        int state;
    };
    const Case cases[] { { false, false, Transport::Stopped },
                         { false, true, Transport::Starting },
                         { true, false, Transport::Stopping },
                         { true, true, Transport::Playing } };

    for (const auto& c : cases)
    {
        Transport t;
        t.isPlaying = c.was;
        // An ordinary earlier position, so that its reset to DBL_MAX on a start can be seen.
        t.lastBlockPpq = 3.0;
        t.numSamples = 100;
        t.update(c.now, false, true);
        EXPECT_EQ(t.state, c.state);
        EXPECT_EQ(t.isPlaying, c.now);
        if (c.state == Transport::Starting)
            EXPECT_EQ(t.lastBlockPpq, DBL_MAX);
    }
}

TEST(Transport, TheInternalClockStartsAtZeroAndDoesNotDependOnTheBlockSizes)
{
    // 97.3 BPM: quarter notes per sample are not a round binary number.
    auto run = [](const std::vector<int>& blocks) {
        Transport t;
        t.bpm = 97.3;
        for (const int n : blocks)
        {
            t.numSamples = (uint32_t) n;
            t.update(true, false, false);
            t.finishBlock();
        }
        // Where the last block ended: its start plus its length in quarter notes.
        return t.lastBlockPpq + t.lastBlockBeats;
    };

    std::vector<int> ones(44100, 1);
    std::vector<int> mixed;
    for (int done = 0; done < 44100;)
    {
        const int n = std::min(done % 7 == 0 ? 441 : 37, 44100 - done);
        mixed.push_back(n);
        done += n;
    }

    // 44100 samples at 44100 Hz last one second, which is 97.3 / 60, about 1.62 quarter notes. The
    // tolerance leaves room for the rounding of 44100 small additions, but not for a lost sample.
    const double expected = 44100 * 97.3 / (60.0 * 44100.0);
    EXPECT_NEAR(run({ 44100 }), expected, 1e-12);
    EXPECT_NEAR(run(ones), expected, 1e-12);
    EXPECT_NEAR(run(mixed), expected, 1e-12);

    Transport t;
    t.numSamples = 512;
    t.update(true, false, false);
    EXPECT_EQ(t.state, Transport::Starting);
    EXPECT_EQ(t.blockStartPpq, 0.0);
    EXPECT_NEAR(t.blockBeats, 512 * 120.0 / (60.0 * 44100.0), 1e-15);
}

TEST(Transport, AMovedPositionAndANewTempoAreFollowed)
{
    Transport t;
    t.numSamples = 22050;
    t.update(true, false, false); // 0 .. 1 quarter note at 120
    t.finishBlock();

    t.update(true, false, false);
    EXPECT_DOUBLE_EQ(t.blockStartPpq, 1.0);
    // finishBlock goes on from the moved position: 1 + 8 + the block's own 1 quarter note = 10. At
    // 60 BPM the same 22050 samples make half a quarter note, so the block after that starts at
    // 10.5.
    t.positionPpq += 8.0; // a bar jump inside the block
    t.finishBlock();

    t.bpm = 60.0;
    t.update(true, false, false);
    EXPECT_DOUBLE_EQ(t.blockStartPpq, 10.0);
    EXPECT_DOUBLE_EQ(t.blockBeats, 0.5);
    t.finishBlock();
    t.update(true, false, false);
    EXPECT_DOUBLE_EQ(t.blockStartPpq, 10.5);

    // A host position is taken as given.
    t.positionPpq = 42.25;
    t.update(true, true, true);
    EXPECT_EQ(t.blockStartPpq, 42.25);
    EXPECT_TRUE(t.isLooping);
}
