#include <gtest/gtest.h>

#include <vector>

#include "engine/sequencer/HostPositionFollower.h"

using quillon::engine::HostPosition;
using quillon::engine::HostPositionFollower;

namespace
{
constexpr double rate = 44100.0;

HostPosition playingAt(double ppq, double bpm)
{
    HostPosition p;
    p.ppq = ppq;
    p.bpm = bpm;
    p.playing = true;
    return p;
}

// The host gives `given` once, then the blocks go on without a position.
double ppqAfter(const HostPosition& given, const std::vector<uint32_t>& blocks)
{
    HostPositionFollower follower;
    bool first = true;
    for (const auto n : blocks)
    {
        follower.played(first ? given : follower.current(rate), first, n);
        first = false;
    }
    return follower.current(rate).ppq;
}
} // namespace

TEST(HostPositionFollower, WithoutAPositionFromTheHostNothingIsKnown)
{
    HostPositionFollower follower;
    EXPECT_FALSE(follower.current(rate).known);
    follower.played(playingAt(4.0, 120.0), true, 512);
    EXPECT_TRUE(follower.current(rate).known);
    follower.reset();
    EXPECT_FALSE(follower.current(rate).known);
}

TEST(HostPositionFollower, TheFramesSinceTheHostsPositionGiveTheSamePlaceHoweverTheyWereCut)
{
    // 174.3 BPM: a block's length in quarter notes is not a round binary number, so adding block
    // after block would round differently from counting frames.
    const auto given = playingAt(1.0 / 3.0, 174.3);
    constexpr uint32_t blocks = 19000;
    const std::vector<uint32_t> cut(blocks, 4096);
    std::vector<uint32_t> whole { 4096, 4096 * (blocks - 1) };
    EXPECT_EQ(ppqAfter(given, cut), ppqAfter(given, whole));
    EXPECT_DOUBLE_EQ(ppqAfter(given, { 44100 }), 1.0 / 3.0 + 174.3 / 60.0);
}

TEST(HostPositionFollower, AStoppedHostStaysALoopingOneWrapsAndANewPositionCountsAfresh)
{
    struct Case
    {
        const char* name;
        HostPosition given;
        std::vector<uint32_t> blocks;
        double ppq;
    };
    auto stopped = playingAt(6.0, 120.0);
    stopped.playing = false;
    auto looping = playingAt(11.5, 120.0);
    looping.looping = true;
    looping.loopStartPpq = 8.0;
    looping.loopEndPpq = 12.0;
    auto notLooping = looping;
    notLooping.looping = false;
    // 22,050 frames are one quarter note at 120 BPM.
    const Case cases[] {
        { "stopped", stopped, { 22050, 22050 }, 6.0 },
        { "looping, past the loop end", looping, { 22050, 22050 }, 9.5 },
        { "looping, three times round", looping, { 22050, 22050 * 12 }, 8.5 },
        { "loop points but not looping", notLooping, { 22050, 22050 }, 13.5 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ppqAfter(c.given, c.blocks), c.ppq) << c.name;

    // A position from the host replaces the count since the last one.
    HostPositionFollower follower;
    follower.played(playingAt(2.0, 120.0), true, 22050);
    follower.played(follower.current(rate), false, 22050);
    follower.played(playingAt(40.0, 60.0), true, 44100);
    EXPECT_DOUBLE_EQ(follower.current(rate).ppq, 41.0);
    EXPECT_EQ(follower.current(rate).bpm, 60.0);
}
