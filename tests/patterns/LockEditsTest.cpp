/*
 * Applies lock edits (clear, humanize, randomize) to one track of a lock block and checks the
 * bytes that result. Each edit is a value built from a parameter and, where it draws, a seed; the
 * block's applied call runs it on a track and a list of steps and hands back a changed copy, so
 * the starting block stays available for comparison. A byte of 0 means no lock, and other bytes
 * stand for values on the parameter's grid. The drawing edits consume one generator per track in
 * the order of the step list, so the exact seeding and the number of draws are part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "model/LockParameters.h"
#include "patterns/EventListHelpers.h"
#include "patterns/LockEdits.h"
#include "support/LockBlock.h"

namespace quillon
{
using namespace test;
namespace lk = locks;

namespace
{
constexpr int kPitch = 0, kFilter = 1, kVolume = 5;

lk::TrackBases basesOf(float value)
{
    lk::TrackBases bases {};
    bases.fill(value);
    return bases;
}

std::vector<int> rowOf(const LockBlock& block, int track, int param, const std::vector<int>& steps)
{
    std::vector<int> bytes;
    for (const int s : steps)
        bytes.push_back(block.at(track, param, s));
    return bytes;
}
} // namespace

// A parameter of -1 selects all 15 rows, so three steps give 15 * 3 = 45 changed cells. Tracks,
// parameters and steps outside the block change nothing.
TEST(LockEdits, ClearEmptiesTheChosenRowsAtTheSelectedSteps)
{
    LockBlock block;
    // Filled with a nonzero byte so that each cleared cell counts as a difference.
    block.fill(77);
    struct Case
    {
        const char* name;
        int param;
        int track;
        std::vector<int> steps;
        int cleared;
    };
    const Case cases[] = {
        { "all parameters", -1, 3, { 0, 5, 127 }, 15 * 3 },
        { "Volume only", kVolume, 3, { 0, 5, 127 }, 3 },
        { "last parameter", 14, 11, stepRange(0, 127), 128 },
        { "no such parameter", 15, 3, { 0, 5 }, 0 },
        { "no such track", -1, 12, { 0, 5 }, 0 },
        { "negative track", -1, -1, { 0, 5 }, 0 },
        { "steps outside the pad", -1, 3, { -1, 128, 400 }, 0 },
    };
    for (const auto& c : cases)
    {
        const auto result = block.applied(lk::clear(c.param), c.track, c.steps);
        EXPECT_EQ(result.differences(block), c.cleared) << c.name;
        // Rows that clear nothing are skipped here because their track or step may lie outside the
        // block and cannot be read back.
        if (c.cleared > 0)
        {
            for (int p = 0; p < kNumLockParameters; ++p)
                for (const int s : c.steps)
                    EXPECT_EQ(result.at(c.track, p, s), (c.param < 0 || p == c.param) ? 0 : 77) << c.name;
        }
    }
}

// With an amount of 0 the result no longer depends on the seed: an existing lock is the centre, or
// the track's base where the byte is 0, and that centre is put on the grid. For example, Filter
// byte 130 moves to 131, its nearest grid byte.
TEST(LockEdits, HumanizeWithoutNoiseWritesTheCurrentValueOnTheGrid)
{
    struct Case
    {
        const char* name;
        int param;
        int before;
        float base;
        int after;
    };
    const Case cases[] = {
        { "no lock takes the snapped base", kVolume, 0, -0.3f, 200 },
        { "a lock keeps its value", kVolume, 204, -0.3f, 204 },
        { "the silent setting stays", kVolume, 1, 3.0f, 1 },
        { "a byte between grid values moves onto the grid", kFilter, 130, 0.0f, 131 },
        { "no Filter lock takes the base", kFilter, 0, 0.004f, 128 },
        { "no Pitch lock takes the base", kPitch, 0, 2.6f, 160 },
    };
    for (const auto& c : cases)
    {
        LockBlock block;
        block.at(2, c.param, 9) = (uint8_t) c.before;
        lk::TrackBases bases {};
        bases[2] = c.base;
        const auto result = block.applied(lk::humanize(c.param, 0.0f, 99, bases), 2, { 9 });
        EXPECT_EQ((int) result.at(2, c.param, 9), c.after) << c.name;
        // At most one cell differs: none when the lock was already on the grid, one when it was
        // written or moved.
        EXPECT_LE(result.differences(block), 1) << c.name;
    }
}

TEST(LockEdits, HumanizeMovesPitchByAtMostTwoSemitones)
{
    LockBlock block;
    const auto steps = stepRange(0, 127);
    // Locks at 0 semitones against a base of 5 tell the two centres apart: had the base been used,
    // the values would lie around 5 and not around 0.
    for (const int s : steps)
        block.at(4, kPitch, s) = lk::encodeLockValue(kPitch, 0.0f);

    const auto result = block.applied(lk::humanize(kPitch, 0.08f, 1234, basesOf(5.0f)), 4, steps);
    std::set<float> values;
    for (const int s : steps)
        values.insert(lk::decodeLockValue(kPitch, result.at(4, kPitch, s)));
    // Set equality asks for two things: no value beyond two semitones, and each of the five whole
    // semitones turning up somewhere in the 128 draws.
    EXPECT_EQ(values, (std::set<float> { -2.0f, -1.0f, 0.0f, 1.0f, 2.0f }));

    // Steps without a lock are centred on the track's base instead.
    const auto fromBase = LockBlock().applied(lk::humanize(kPitch, 0.08f, 1234, basesOf(5.0f)), 4, steps);
    for (const int s : steps)
    {
        const float v = lk::decodeLockValue(kPitch, fromBase.at(4, kPitch, s));
        EXPECT_TRUE(v >= 3.0f && v <= 7.0f) << s << " " << v;
    }
}

TEST(LockEdits, RandomizeDrawsFromEachParametersRange)
{
    const auto steps = stepRange(0, 127);
    for (int p = 0; p < kNumLockParameters; ++p)
    {
        const auto& range = lk::kLockRandomizeRanges[(size_t) p];
        const auto result = LockBlock().applied(lk::randomize(p, 4321), 7, steps);
        // Starting from an empty block, 128 differences also prove that no draw encodes to 0,
        // which would read as no lock.
        EXPECT_EQ(result.differences(LockBlock()), 128) << p << ": every step gets a lock";

        float lowest = 1e9f, highest = -1e9f;
        for (const int s : steps)
        {
            const auto byte = result.at(7, p, s);
            const float v = lk::decodeLockValue(p, byte);
            // Decoding and encoding again must give the same byte, which fails for a byte between
            // two grid values.
            EXPECT_EQ(lk::encodeLockValue(p, v), byte) << p << ": bytes stand for grid values";
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // The limits are snapped as well, because a draw close to an end may round to a grid value
        // just past the raw limit.
        EXPECT_GE(lowest, lk::snapLockValue(p, range.min)) << p;
        EXPECT_LE(highest, lk::snapLockValue(p, range.max)) << p;
        EXPECT_GT(highest - lowest, (range.max - range.min) / 2) << p << ": draws spread over the range";
    }

    // Volume: -12 dB is byte 103, 0 dB byte 204.
    const auto volume = LockBlock().applied(lk::randomize(kVolume, 77), 0, steps);
    for (const int s : steps)
    {
        EXPECT_GE((int) volume.at(0, kVolume, s), 103) << s;
        EXPECT_LE((int) volume.at(0, kVolume, s), 204) << s;
    }
}

TEST(LockEdits, EachTrackDrawsFromTrackTimes977PlusSeedPlusParam)
{
    const auto steps = stepRange(0, 63);
    const unsigned seed = 0xfffffff0u; // the sums wrap past zero

    // The generator of a step draws one 32-bit output, scaled into the range and encoded.
    for (const int track : { 0, 3, 11 })
    {
        const auto result = LockBlock().applied(lk::randomize(kVolume, seed), track, steps);
        // One engine serves the whole track, so a step's value depends on its place in the list.
        // For track 3 the seed is 2931 + 0xfffffff0 + 5, which wraps to 2920; unsigned arithmetic
        // makes that wrap well defined.
        std::mt19937 engine((unsigned) track * 977u + seed + (unsigned) kVolume);
        for (const int s : steps)
        {
            const float u = (float) engine() * 0x1p-32f;
            // An output half way up gives u = 0.5 and so 0.5 * 12 - 12 = -6 dB. Changing the order
            // of these operations could alter the float rounding and with it the byte.
            EXPECT_EQ(result.at(track, kVolume, s), lk::encodeLockValue(kVolume, u * (0.0f - -12.0f) + -12.0f))
                << track << " " << s;
        }
    }

    struct Case
    {
        const char* name;
        lk::LockEdit onTrack1;
        lk::LockEdit onTrack0;
        int param;
    };
    // Track 1 with a seed equals track 0 with that seed plus 977, since 1 * 977 + seed is the same
    // sum; the parameter adds equally to both.
    const Case cases[] = {
        { "randomize", lk::randomize(kFilter, seed), lk::randomize(kFilter, seed + 977u), kFilter },
        { "humanize", lk::humanize(kVolume, 0.08f, seed, basesOf(-6.0f)),
          lk::humanize(kVolume, 0.08f, seed + 977u, basesOf(-6.0f)), kVolume },
    };
    for (const auto& c : cases)
    {
        const auto one = LockBlock().applied(c.onTrack1, 1, steps);
        EXPECT_EQ(rowOf(one, 1, c.param, steps), rowOf(LockBlock().applied(c.onTrack0, 0, steps), 0, c.param, steps))
            << c.name << ": neighbouring tracks are seeded 977 apart";
        // Without the per-track term both tracks would get the same row from one edit.
        EXPECT_NE(rowOf(one, 1, c.param, steps), rowOf(LockBlock().applied(c.onTrack1, 0, steps), 0, c.param, steps))
            << c.name;
        EXPECT_EQ(one, LockBlock().applied(c.onTrack1, 1, steps)) << c.name << ": the same edit gives the same locks";
    }
}

TEST(LockEdits, InvalidCellsAreSkippedButStillDraw)
{
    LockBlock block;
    block.at(2, kPitch, 5) = 150;

    struct Case
    {
        const char* name;
        lk::LockEdit edit;
    };
    const Case cases[] = {
        { "randomize", lk::randomize(kVolume, 8) },
        { "humanize", lk::humanize(kVolume, 0.08f, 8, basesOf(-3.0f)) },
    };
    for (const auto& c : cases)
    {
        const auto plain = block.applied(c.edit, 2, { 0, 5, 1, 6 });
        // Steps 5 and 6 are the second and fourth entries in both lists. They match only if -1 and
        // 300 use up a draw each, just as 0 and 1 do.
        const auto outside = block.applied(c.edit, 2, { -1, 5, 300, 6 });
        EXPECT_EQ(rowOf(outside, 2, kVolume, { 5, 6 }), rowOf(plain, 2, kVolume, { 5, 6 })) << c.name;
        EXPECT_EQ(outside.differences(block), 2) << c.name;
    }

    // Unlike clear, these edits give negative parameters no meaning of "all": -1 and -2 are
    // ignored just like 15, one past the last row.
    const lk::LockEdit ignored[] = {
        lk::randomize(15, 8),
        lk::randomize(-1, 8),
        lk::humanize(15, 0.5f, 8, basesOf(0.5f)),
        lk::humanize(-2, 0.5f, 8, basesOf(0.5f)),
    };
    for (size_t i = 0; i < std::size(ignored); ++i)
    {
        EXPECT_EQ(block.applied(ignored[i], 2, stepRange(0, 127)), block) << "edit " << i;
        EXPECT_EQ(block.applied(ignored[i], 12, stepRange(0, 127)), block) << "edit " << i;
    }
    EXPECT_EQ(block.applied(lk::randomize(kVolume, 8), 12, stepRange(0, 127)), block);
    EXPECT_EQ(block.applied(lk::humanize(kVolume, 0.5f, 8, basesOf(0.5f)), -1, stepRange(0, 127)), block);
    EXPECT_EQ(block.applied(lk::randomize(kVolume, 8), 2, {}), block);
}
} // namespace quillon
