/*
 * Checks how the zones of a kit are boiled down to one sound per pad. Zones that share a key are
 * reduced to a single representative, each sound gets a note inside its range and a tuning that
 * keeps its pitch, and sounds that would play alike are then dropped. The order of the input
 * matters where duplicates are removed, because the earlier one stays.
 */
#include <gtest/gtest.h>

#include "kits/import/SoundMerge.h"

namespace quillon::test
{
namespace
{
using kitimport::Zone;

Zone zone(const char* path, int low, int high, int root = 60)
{
    Zone z;
    z.foundPath = path;
    z.keyLow = low;
    z.keyHigh = high;
    z.rootKey = root;
    return z;
}
} // namespace

TEST(SoundMerge, NotesAndTuning)
{
    struct Case
    {
        int low, high, root;
        double keyTrack, pitch;
        int note;
        double tuning;
    };
    // The note is the root held inside the key range, and the tuning is (note - root) * keyTrack +
    // pitch. In the first case root 60 becomes 50, so the tuning is (50 - 60) * 1 + 0 = -10. With
    // key tracking at 0 the distance drops out and only the pitch of -1 is left.
    const Case cases[] = {
        { 40, 50, 60, 1.0, 0.0, 50, -10.0 }, { 40, 50, 30, 1.0, 0.0, 40, 10.0 },  { 40, 50, 45, 1.0, 0.5, 45, 0.5 },
        { 36, 36, 60, 1.0, 0.0, 36, -24.0 }, { 40, 50, 60, 0.0, -1.0, 50, -1.0 },
    };
    for (const auto& c : cases)
    {
        auto z = zone("/a.wav", c.low, c.high, c.root);
        z.keyTrack = c.keyTrack;
        z.pitchSemitones = c.pitch;
        const auto sounds = kitimport::mergeZones({ z });
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].note, c.note);
        EXPECT_DOUBLE_EQ(sounds[0].tuning, c.tuning);
        EXPECT_EQ(sounds[0].category, -1);
    }
}

TEST(SoundMerge, VelocityLayersAndRoundRobinsGiveOneSound)
{
    auto soft = zone("/soft.wav", 36, 36), hard = zone("/hard.wav", 36, 36);
    // The layers meet without overlap at 63 and 64, and the louder one is kept.
    soft.velocityHigh = 63;
    hard.velocityLow = 64;
    auto sounds = kitimport::mergeZones({ soft, hard });
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].foundPath, "/hard.wav");

    auto second = zone("/rr2.wav", 36, 36), first = zone("/rr1.wav", 36, 36);
    second.sequencePosition = 2;
    // The later round robin is passed first, so the winner must come from the sequence position
    // and not from list order.
    sounds = kitimport::mergeZones({ second, first });
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].foundPath, "/rr1.wav");

    // A spanning zone keys by its choke group, so two groups on one note stay apart.
    auto a = zone("/a.wav", 30, 40, 36), b = zone("/b.wav", 30, 40, 36);
    b.chokeGroup = 1;
    EXPECT_EQ(kitimport::mergeZones({ a, b }).size(), 2u);
}

TEST(SoundMerge, DuplicatesToTheCentAreDropped)
{
    auto a = zone("/s.wav", 36, 36, 36), b = zone("/s.wav", 38, 38, 38), c = zone("/s.wav", 40, 40, 40);
    // 0.004 semitones is 0.4 cents and rounds to 0, so this equals the first sound although its
    // note differs. The next one is 10 cents off and stays.
    b.pitchSemitones = 0.004;
    c.pitchSemitones = 0.1;
    auto sounds = kitimport::mergeZones({ a, b, c });
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].note, 36);
    EXPECT_EQ(sounds[1].note, 40);

    auto reversed = zone("/s.wav", 38, 38, 38);
    reversed.reverse = true;
    auto cut = zone("/s.wav", 40, 40, 40);
    cut.endFrame = 500;
    EXPECT_EQ(kitimport::mergeZones({ a, reversed, cut }).size(), 3u);
}

TEST(SoundMerge, UnplayableAndMissingZonesAreSkipped)
{
    auto unplayable = zone("/u.wav", 36, 36);
    unplayable.unplayable = true;
    EXPECT_TRUE(kitimport::mergeZones({ unplayable, zone("", 38, 38) }).empty());
}

TEST(SoundMerge, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(kitimport::roundHalfAwayFromZero(1.5), 2);
    // Adding a half and rounding down would give -1 here.
    EXPECT_EQ(kitimport::roundHalfAwayFromZero(-1.5), -2);
    // Converting NaN to int is undefined in C++, so it needs a defined answer of its own.
    EXPECT_EQ(kitimport::roundHalfAwayFromZero(std::nan("")), 0);
}
} // namespace quillon::test
