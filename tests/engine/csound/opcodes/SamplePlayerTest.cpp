/*
 * Plays small synthetic tables through SamplePlayer and compares the output with expected values
 * worked out separately, or with a second player. The tables come from a formula, so the expected
 * side can recompute any frame without reading the memory the player reads. The tests share one
 * order of calls: start fixes the table, first frame and loop, then process or addInto renders
 * period after period while the player carries its position over. Plain playback is compared
 * within a small tolerance, while adding, rounding and compact formats must match exactly. Two
 * tests poison the surroundings with NaN and compare samples, so a stray read there fails the
 * comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/csound/opcodes/SamplePlayer.h"

namespace
{
using quillon::dsp::SamplePlayer;

// A table of `frames` frames with a distinct value per frame and channel, padded with NaN on both
// sides: a read outside the table shows up as a NaN in the output.
struct PoisonedTable
{
    // Guard frames on each side, counted in frames and not in values. A read up to eight frames
    // outside the table meets a NaN; one farther out would leave the vector altogether.
    static constexpr int pad = 8;
    std::vector<double> data;
    int frames, channels;

    PoisonedTable(int frameCount, int channelCount) : frames(frameCount), channels(channelCount)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Everything starts as NaN and only the real frames are then overwritten, so both pads
        // stay poisoned.
        data.assign((size_t) ((frames + 2 * pad) * channels), nan);
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                data[(size_t) ((f + pad) * channels + c)] = value(f, c);
    }

    // The slow ramp added to the sine keeps frames a similar phase apart from having the same
    // value, and the channel offset makes swapped sides visible: frame 0 is 0 on the left and
    // sin(1.9), about 0.95, on the right.
    static double value(int frame, int channel) { return std::sin(frame * 0.37 + channel * 1.9) + 0.01 * frame; }
    // Points at frame 0, past the front pad: 8 values in for mono, 16 for stereo. It points into
    // data, so the table must outlive a player started on it.
    const double* start() const { return data.data() + pad * channels; }
};

// Straightforward reference: the position of frame k is first + k * speed, wrapped into the loop;
// a one-shot goes silent once it leaves the table.
std::vector<double> reference(const PoisonedTable& t, int channel, double first, double speed, bool loop, int ls,
                              int le, int count)
{
    // Filled with zeros beforehand, so leaving the loop early makes the rest of the output silent.
    std::vector<double> out((size_t) count, 0.0);
    double pos = first;
    for (int k = 0; k < count; ++k, pos += speed)
    {
        double p = pos;
        // The inner fmod keeps the sign of a position before the loop, so the loop's length is
        // added and the remainder taken again. With a loop of 40 to 90, position 39 gives -1, then
        // 49, and lands on frame 89. For a one-shot the last frame itself still sounds: in 200
        // frames 199.0 plays and 199.25 is already the end.
        if (loop)
            p = ls + std::fmod(std::fmod(p - ls, (double) (le - ls)) + (le - ls), (double) (le - ls));
        else if (p < 0.0 || p > t.frames - 1)
            break;
        const int i = (int) p;
        // The neighbour to interpolate towards must stay in range as well. In a loop of 40 to 90,
        // frame 89 leans towards frame 40; in a one-shot the last frame is its own neighbour.
        int next = i + 1;
        if (next >= (loop ? le : t.frames))
            next = loop ? ls : t.frames - 1;
        const double a = PoisonedTable::value(i, channel), b = PoisonedTable::value(next, channel);
        // The factor 0.5 is the constant gain the calling test passes to its player; the two must
        // change together.
        out[(size_t) k] = (a + (b - a) * (p - i)) * 0.5;
    }
    return out;
}
// A way to play a table: its channels, the first frame, the speed and the loop.
struct PlayCase
{
    // loopEnd is exclusive, so 40 to 90 is 50 frames long. One-shots pass the whole table as their
    // range, which the reference ignores.
    const char* name;
    int channels;
    double first, speed;
    bool loop;
    int loopStart, loopEnd;
};
} // namespace

TEST(SamplePlayer, PlaysForwardsBackwardsAndLoopedAtAnySpeedWithoutReadingOutsideItsRange)
{
    // The extremes are the fast ones. At speed 7.3 from frame 3, output frame 26 is at 192.8 and
    // frame 27 at 200.1, so the note ends inside the first period of 32. At speed 61 a single step
    // is longer than the 50-frame loop: 40, then 101 wrapped to 51, then 112 wrapped to 62.
    const PlayCase cases[] = {
        { "mono at its own speed", 1, 0.0, 1.0, false, 0, 200 },
        { "stereo at its own speed from a frame inside, to the end", 2, 17.0, 1.0, false, 0, 200 },
        { "stereo at its own speed from between two frames", 2, 17.25, 1.0, false, 0, 200 },
        { "stereo region loop at its own speed", 2, 40.0, 1.0, true, 40, 90 },
        { "stereo an octave down", 2, 0.0, 0.5, false, 0, 200 },
        { "mono fast, past the end within a period", 1, 3.0, 7.3, false, 0, 200 },
        { "stereo backwards from the last frame", 2, 199.0, -1.0, false, 0, 200 },
        { "mono backwards, slow", 1, 150.0, -0.37, false, 0, 200 },
        { "mono region loop", 1, 40.0, 1.3, true, 40, 90 },
        { "stereo loop backwards", 2, 89.0, -2.1, true, 40, 90 },
        { "mono loop faster than its length per period", 1, 40.0, 61.0, true, 40, 90 },
    };
    // The 1280 output frames outlast all the one-shots here, the slowest of which needs about 400,
    // so the silence after the end is compared too.
    constexpr int periods = 40, period = 32, count = periods * period;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A looping player must stay inside its loop: everything outside it is poisoned too.
        const PoisonedTable table(200, c.channels);
        // Only the player sees this copy. The reference takes its values from the formula, so
        // poisoning the frames outside the loop leaves the expected output unchanged.
        std::vector<double> guarded = table.data;
        if (c.loop)
            for (int f = 0; f < table.frames; ++f)
                if (f < c.loopStart || f >= c.loopEnd)
                    for (int ch = 0; ch < c.channels; ++ch)
                        guarded[(size_t) ((f + PoisonedTable::pad) * c.channels + ch)] =
                            std::numeric_limits<double>::quiet_NaN();

        SamplePlayer player;
        // The speed is no part of start; process receives it anew for each period.
        player.start(guarded.data() + PoisonedTable::pad * c.channels, table.frames, c.channels, c.first, c.loop,
                     c.loopStart, c.loopEnd);
        const std::vector<double> amp((size_t) period, 0.5);
        std::vector<double> left((size_t) count), right((size_t) count);
        for (int p = 0; p < periods; ++p)
            player.process(amp.data(), c.speed, left.data() + p * period, right.data() + p * period, period);

        const auto expectedLeft = reference(table, 0, c.first, c.speed, c.loop, c.loopStart, c.loopEnd, count);
        // For mono, channels - 1 is 0, so the right output is expected to carry the same channel
        // as the left; for stereo it is channel 1.
        const auto expectedRight =
            reference(table, c.channels - 1, c.first, c.speed, c.loop, c.loopStart, c.loopEnd, count);
        for (int k = 0; k < count; ++k)
        {
            ASSERT_TRUE(std::isfinite(left[(size_t) k]) && std::isfinite(right[(size_t) k])) << "frame " << k;
            // The reference lets its position grow unwrapped through the loop, so the two may
            // round differently; the tolerance allows for that.
            ASSERT_NEAR(left[(size_t) k], expectedLeft[(size_t) k], 1e-9) << "frame " << k;
            ASSERT_NEAR(right[(size_t) k], expectedRight[(size_t) k], 1e-9) << "frame " << k;
        }
    }
}

TEST(SamplePlayer, AnEmptyOrOneFrameTableOrASpeedThatIsNotANumberIsSilent)
{
    const std::vector<double> one { 0.8 };
    const std::vector<double> amp(32, 1.0);
    // Filled with 9 so that a player which returned without writing would fail: silence has to be
    // written as zeros.
    std::vector<double> left(32, 9.0), right(32, 9.0);
    for (const double* data : { (const double*) nullptr, one.data() })
    {
        SamplePlayer player;
        // Covers a null table of no frames and a table of one frame, both with a loop of length
        // one requested. The single 0.8 must not come out as a constant level.
        player.start(data, data != nullptr ? 1 : 0, 1, 0.0, true, 0, 1);
        player.process(amp.data(), 1.0, left.data(), right.data(), 32);
        for (int k = 0; k < 32; ++k)
            ASSERT_EQ(left[(size_t) k] + right[(size_t) k], 0.0);
    }

    // The table is 0.5 throughout, so a player still sounding at any position would give something
    // other than zero.
    const std::vector<double> table(1000, 0.5);
    for (const bool loop : { false, true })
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        for (const double speed : { std::numeric_limits<double>::quiet_NaN(), inf, -inf })
        {
            SamplePlayer player;
            player.start(table.data(), 1000, 1, 10.0, loop, 0, 1000);
            std::fill(left.begin(), left.end(), 9.0);
            player.process(amp.data(), speed, left.data(), right.data(), 32);
            // This call overwrites the first period's output, so what is checked is the period
            // after the bad speed: the note must stay silent even when an ordinary speed follows.
            player.process(amp.data(), 1.0, left.data(), right.data(), 32);
            for (int k = 0; k < 32; ++k)
                ASSERT_EQ(left[(size_t) k], 0.0) << speed;
        }
    }
}

// Adding into the track gives each frame it would write, added to what the other voices left
// there, through the whole-frame runs, the interpolated ones, the loop's wrap and the end.
TEST(SamplePlayer, AddsTheFramesItWouldWriteOntoWhatIsThere)
{
    struct Case
    {
        const char* name;
        int channels;
        double first, speed;
        bool loop;
    };
    // No expected positions are needed, since two players are compared with each other. That
    // allows a start at 180.25, beyond the loop's end at 150.
    const Case cases[] = {
        { "mono, whole frames to the end", 1, 10.0, 1.0, false },
        { "stereo, whole frames to the end", 2, 10.0, 1.0, false },
        { "mono, slower, looping", 1, 3.5, 0.37, true },
        { "stereo, faster, backwards, looping", 2, 180.25, -2.3, true },
        { "stereo, backwards off the start", 2, 40.0, -0.9, false },
    };
    const std::vector<double> amp(32, 0.75);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PoisonedTable table(200, c.channels);
        SamplePlayer writing, adding;
        writing.start(table.start(), 200, c.channels, c.first, c.loop, 20, 150);
        // Copying the started player gives both the same state. They stay comparable only while
        // they get the same speeds and period lengths in the same order.
        adding = writing;
        // The 384 frames go past both kinds of end: from frame 10 the whole-frame notes run out
        // after 190 frames, and the backwards one leaves the start at output frame 45, inside the
        // second period.
        for (int p = 0; p < 12; ++p)
        {
            std::vector<double> left(32), right(32), sumLeft(32), sumRight(32);
            for (int k = 0; k < 32; ++k)
            {
                // What is already there differs by frame and by side, so adding to the wrong frame
                // or the wrong channel shows.
                sumLeft[(size_t) k] = 0.1 * k - 1.0;
                sumRight[(size_t) k] = 0.5 - 0.03 * k;
            }
            // Copied before addInto changes the sums in place.
            const auto before = std::make_pair(sumLeft, sumRight);
            writing.process(amp.data(), c.speed, left.data(), right.data(), 32);
            adding.addInto(amp.data(), c.speed, sumLeft.data(), sumRight.data(), 32);
            for (size_t k = 0; k < 32; ++k)
            {
                // Exact equality requires the gained value to be rounded before it is added; a
                // fused multiply-add in addInto could change the last bit.
                ASSERT_EQ(sumLeft[k], before.first[k] + left[k]) << "period " << p << " frame " << k;
                ASSERT_EQ(sumRight[k], before.second[k] + right[k]) << "period " << p << " frame " << k;
            }
        }
    }
}

// Every frame rounds as the sums made one frame at a time: the position a running sum of the
// speed, the value a + (b - a) * fraction times the frame's gain, added to what is there. The
// vectorised loops (whole frames four at a time, both channels of a frame in one pair) and the
// short way for whole periods of whole frames must give the same bits, in periods of any length,
// up to the end of the table and past it.
TEST(SamplePlayer, EachFrameRoundsAsTheFrameByFrameSumsToTheBit)
{
    struct Case
    {
        const char* name;
        int channels;
        double first, speed;
        int period;
    };
    const Case cases[] = {
        { "stereo, whole frames, periods of 32", 2, 5.0, 1.0, 32 },
        { "stereo, whole frames, periods of 13 over the end", 2, 0.0, 1.0, 13 },
        { "mono, whole frames, periods of 7", 1, 3.0, 1.0, 7 },
        { "stereo, between two frames", 2, 2.25, 1.0, 32 },
        { "stereo, slower", 2, 1.0, 0.73, 9 },
        { "stereo, faster, backwards", 2, 198.0, -1.37, 32 },
        { "mono, faster", 1, 0.5, 2.11, 5 },
    };
    // All the cases reach their end within 320 frames; the slowest, at 0.73 from frame 1, plays
    // 272.
    constexpr int frames = 200, count = 320;
    std::vector<double> gain((size_t) count);
    // The gain changes with each frame, so a vectorised loop that applied a neighbour's gain would
    // be noticed.
    for (int k = 0; k < count; ++k)
        gain[(size_t) k] = 0.3 + 0.0017 * k;
    const auto under = [](int k, int channel) { return 0.2 * std::cos(k * 0.11 + channel) - 0.05; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PoisonedTable table(frames, c.channels);
        std::vector<double> expected[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            // Kept as a running sum on purpose: c.first + k * c.speed rounds differently for
            // speeds such as 0.73 and would not match to the bit.
            double pos = c.first;
            for (int k = 0; k < count; ++k, pos += c.speed)
            {
                double v = 0.0;
                // Once the position leaves the table it is set to NaN. Adding the speed keeps it
                // NaN and both comparisons are then false, so the note cannot come back.
                if (pos >= 0.0 && pos <= frames - 1)
                {
                    const int i = (int) pos;
                    const double a = PoisonedTable::value(i, ch * (c.channels - 1));
                    const double b = PoisonedTable::value(std::min(i + 1, frames - 1), ch * (c.channels - 1));
                    v = (a + (b - a) * (pos - i)) * gain[(size_t) k];
                }
                else
                    pos = std::numeric_limits<double>::quiet_NaN(); // silent from here on
                expected[ch].push_back(under(k, ch) + v);
            }
        }

        SamplePlayer player;
        player.start(table.start(), frames, c.channels, c.first, false, 0, frames);
        std::vector<double> out[2];
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < count; ++k)
                out[ch].push_back(under(k, ch));
        for (int k = 0; k < count; k += c.period)
        {
            // The last period may be shorter: with periods of 13, 24 of them cover 312 frames and
            // the last has 8.
            const int n = std::min(c.period, count - k);
            player.addInto(gain.data() + k, c.speed, out[0].data() + k, out[1].data() + k, n);
        }
        for (int k = 0; k < count; ++k)
        {
            ASSERT_EQ(out[0][(size_t) k], expected[0][(size_t) k]) << "left, frame " << k;
            ASSERT_EQ(out[1][(size_t) k], expected[1][(size_t) k]) << "right, frame " << k;
        }
    }
}

// A compact table plays exactly as a table of the doubles its values stand for, down every path
// (whole frames, interpolated, at the edges, looped; written, added, with one gain), so a table
// kept as floats or 16-bit values sounds the same as one kept as doubles.
TEST(SamplePlayer, CompactTablesPlayToTheBitAsTheDoublesTheyStandFor)
{
    const PlayCase cases[] = {
        { "mono at its own speed", 1, 0.0, 1.0, false, 0, 300 },
        { "stereo at its own speed", 2, 5.0, 1.0, false, 0, 300 },
        { "stereo between frames", 2, 5.5, 1.0, false, 0, 300 },
        { "mono slow", 1, 3.0, 0.37, false, 0, 300 },
        { "stereo backwards", 2, 299.0, -1.3, false, 0, 300 },
        { "stereo loop", 2, 40.0, 1.0, true, 40, 90 },
        { "mono loop backwards", 1, 89.0, -2.1, true, 40, 90 },
    };
    constexpr int frames = 300, period = 32, periods = 24, count = period * periods;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t values = (size_t) (frames * c.channels);
        std::vector<int16_t> shorts(values);
        std::vector<float> floats(values);
        std::vector<double> fromShorts(values), fromFloats(values);
        for (size_t i = 0; i < values; ++i)
        {
            // 7919 is odd, so its multiples modulo 65536 do not repeat within these few hundred
            // values and spread over the whole range, starting at -32768, then -24849.
            shorts[i] = (int16_t) ((int) (i * 7919 % 65536) - 32768);
            // Dividing by a power of two is exact in a double, so -32768 becomes exactly -1.0 and
            // no rounding enters the comparison.
            fromShorts[i] = shorts[i] / 32768.0;
            floats[i] = (float) std::sin((double) i * 0.31) * 0.9f;
            // Taken from the float and not from the sine again: widening a float to double is
            // exact, while a new sine would keep digits the float has lost.
            fromFloats[i] = floats[i];
        }
        // Borrows the vectors above, which live until this case is finished.
        struct Pair
        {
            const char* what;
            const void* compact;
            quillon::SampleFormat format;
            const std::vector<double>& doubles;
        };
        const Pair pairs[] = { { "int16", shorts.data(), quillon::SampleFormat::int16, fromShorts },
                               { "float32", floats.data(), quillon::SampleFormat::float32, fromFloats } };
        for (const auto& pair : pairs)
            for (int way = 0; way < 3; ++way)
            {
                SCOPED_TRACE(pair.what);
                SCOPED_TRACE(way);
                // Within this loop the name reference means the player on the doubles and hides
                // the function of that name.
                SamplePlayer compact, reference;
                compact.start(pair.compact, pair.format, frames, c.channels, c.first, c.loop, c.loopStart, c.loopEnd);
                reference.start(pair.doubles.data(), frames, c.channels, c.first, c.loop, c.loopStart, c.loopEnd);
                std::vector<double> amp((size_t) period);
                for (int i = 0; i < period; ++i)
                    amp[(size_t) i] = 0.5 + 0.01 * i;
                // Indexed by player, then side. The 0.125 is what the adding ways add onto;
                // process overwrites it.
                std::vector<double> out[2][2];
                for (auto& player : out)
                    for (auto& side : player)
                        side.assign((size_t) count, 0.125);
                for (int p = 0; p < periods; ++p)
                {
                    SamplePlayer* players[2] = { &compact, &reference };
                    for (int k = 0; k < 2; ++k)
                    {
                        double* left = out[k][0].data() + p * period;
                        double* right = out[k][1].data() + p * period;
                        // Way 0 writes, way 1 adds with a gain per frame, and way 2 adds with the
                        // single gain 0.7 for the whole period.
                        if (way == 0)
                            players[k]->process(amp.data(), c.speed, left, right, period);
                        else if (way == 1)
                            players[k]->addInto(amp.data(), c.speed, left, right, period);
                        else
                            players[k]->addInto(0.7, c.speed, left, right, period);
                    }
                }
                // Comparing bytes is stricter than comparing doubles: 0.0 and -0.0 would count as
                // different.
                for (int side = 0; side < 2; ++side)
                    EXPECT_EQ(std::memcmp(out[0][side].data(), out[1][side].data(), sizeof(double) * count), 0)
                        << "side " << side;
                // In the adding ways two silent players would both leave 0.125 everywhere and pass
                // the comparison above, so the reference must have changed something.
                EXPECT_NE(out[1][0], std::vector<double>((size_t) count, 0.125)) << "the reference played";
            }
    }
}
