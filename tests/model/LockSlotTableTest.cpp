/*
 * Checks how a project's stored lane text and its step locks decide which four lock parameters
 * each track shows. resolve() runs the code under test on two trees: slotsWith() builds the one
 * with a track's lane text, locksAt() the one with named locks. A valid text wins, an invalid one
 * gives the defaults, and a missing one gives the defaults adjusted by the locks found. Parsing,
 * formatting and the lookup of shown parameters are also checked on their own.
 */
#include <gtest/gtest.h>

#include "model/LockSlotTable.h"
#include "model/PadContentKeys.h"

namespace quillon
{
using namespace locks;

namespace
{
constexpr int kKick = 0, kRim = 1, kHat = 4;

// Empty braces for either argument make an invalid ValueTree, which stands for a project without
// that node.
LockSlotTable resolve(const juce::ValueTree& lockSlots, const juce::ValueTree& stepLocks)
{
    LockSlotTable table {};
    resolveLockSlots(table, lockSlots, stepLocks);
    return table;
}

juce::ValueTree slotsWith(int track, const juce::String& text)
{
    juce::ValueTree lockSlots("LockSlots");
    lockSlots.setProperty(lockSlotsKey(track), text, nullptr);
    return lockSlots;
}

juce::ValueTree locksAt(std::initializer_list<juce::Identifier> keys)
{
    juce::ValueTree stepLocks("StepLocks");
    for (const auto& key : keys)
        stepLocks.setProperty(key, "01", nullptr);
    return stepLocks;
}
} // namespace

TEST(LockSlotTable, DefaultLanesAndLaneOrder)
{
    EXPECT_EQ(resolve({}, {}), kDefaultLockSlots);
    EXPECT_EQ(kDefaultLockSlots[kKick], (TrackLockSlots { kLockPitch, kLockDecay, kLockVolume, kLockFilter }));
    EXPECT_EQ(kDefaultLockSlots[11], (TrackLockSlots { kLockVolume, kLockPan, kLockPitch, kLockSend3 }));
    EXPECT_EQ(kLaneParameterOrder.front(), kLockVolume);
    // A lane text may contain the numbers of these four, but resolving replaces them.
    for (const int p : { kLockDrive, kLockLow, kLockMid, kLockHigh })
        EXPECT_FALSE(isLaneParameter(p)) << p;
    for (const int p : kLaneParameterOrder)
        EXPECT_TRUE(isLaneParameter(p)) << p;
    for (const auto& lanes : kDefaultLockSlots)
        for (const int p : lanes)
            EXPECT_TRUE(isLaneParameter(p));
}

TEST(LockSlotTable, InvalidTextsGiveTheDefaultLanes)
{
    const char* texts[] = {
        "0,2,5",     "0,2,5,1,3", "0,2,5,1,", "0, 2,5,1", "0,2,2,1",
        "0,2,15,1",  "-1,2,5,1",  "",         ",,,",      "0,2,5,a",
        "0,2,5,1 ",  "0;2;5;1",   "0,2,,5",   "+1,2,5,1", "99999999999999999999,2,5,1",
        "1.0,2,5,3",
    };
    // Locks that would adjust the defaults if the text were missing rather than invalid.
    const auto stepLocks = locksAt({ lockKey(0, kKick, kLockAttack) });
    for (const char* text : texts)
    {
        // Nines mark the output as untouched: a refused text must leave the caller's lanes alone,
        // even when only its last entry is bad, as in "0,2,5,a".
        TrackLockSlots parsed { 9, 9, 9, 9 };
        EXPECT_FALSE(parseLockSlotsText(text, parsed)) << "'" << text << "'";
        EXPECT_EQ(parsed, (TrackLockSlots { 9, 9, 9, 9 })) << "'" << text << "'";
        EXPECT_EQ(resolve(slotsWith(kKick, text), stepLocks)[kKick], kDefaultLockSlots[kKick]) << "'" << text << "'";
    }
}

TEST(LockSlotTable, ValidTextsWithHiddenParametersReplaced)
{
    struct Case
    {
        int track;
        const char* text;
        TrackLockSlots lanes;
    };
    // A hidden number takes the first default lane of its track that the text does not already
    // name. On the kick, "0,8,2,5" holds pitch, decay and volume, so 8 becomes filter; in
    // "8,1,2,5" the free default is pitch. Four hidden numbers bring the defaults back in their
    // own order. Leading zeros do not count as overflow.
    const Case cases[] = {
        { kKick, "0,8,2,5", { kLockPitch, kLockFilter, kLockDecay, kLockVolume } },
        { kKick, "8,1,2,5", { kLockPitch, kLockFilter, kLockDecay, kLockVolume } },
        { kKick, "9,10,11,8", { kLockPitch, kLockDecay, kLockVolume, kLockFilter } },
        { kHat, "1,2,4,8", { kLockFilter, kLockDecay, kLockPan, kLockVolume } },
        { kRim, "14,13,12,6", { kLockSend3, kLockSend2, kLockSend1, kLockAttack } },
        { kRim, "00000000000000000003,2,5,1", { kLockCrush, kLockDecay, kLockVolume, kLockFilter } },
    };
    for (const auto& c : cases)
    {
        const auto table = resolve(slotsWith(c.track, c.text), {});
        EXPECT_EQ(table[(size_t) c.track], c.lanes) << c.text;
        // Text for one track must not affect the others, which have neither text nor locks here.
        for (int t = 0; t < kNumTracks; ++t)
        {
            if (t != c.track)
            {
                EXPECT_EQ(table[(size_t) t], kDefaultLockSlots[(size_t) t]) << c.text << " track " << t;
            }
        }
    }
}

TEST(LockSlotTable, MissingTextsShowLockedParameters)
{
    struct Case
    {
        const char* name;
        juce::ValueTree stepLocks;
        int track;
        TrackLockSlots lanes;
    };
    // A locked parameter without a lane takes the last default lane whose own parameter is not
    // locked. Attack on the kick replaces filter; with filter locked too, it moves one lane left
    // to volume. Attack and reso together fill both from the right, attack first although reso was
    // stored first. When all four lanes are locked, none gives way.
    const Case cases[] = {
        { "attack on kick",
          locksAt({ lockKey(5, kKick, kLockAttack) }),
          kKick,
          { kLockPitch, kLockDecay, kLockVolume, kLockAttack } },
        { "every default lane locked hides attack",
          locksAt({ lockKey(0, kKick, kLockPitch), lockKey(1, kKick, kLockDecay), lockKey(2, kKick, kLockVolume),
                    lockKey(3, kKick, kLockFilter), lockKey(4, kKick, kLockAttack) }),
          kKick, kDefaultLockSlots[kKick] },
        { "filter locked: attack takes volume's lane",
          locksAt({ lockKey(0, kKick, kLockFilter), lockKey(0, kKick, kLockAttack) }),
          kKick,
          { kLockPitch, kLockDecay, kLockAttack, kLockFilter } },
        { "attack then reso",
          locksAt({ lockKey(0, kKick, kLockReso), lockKey(0, kKick, kLockAttack) }),
          kKick,
          { kLockPitch, kLockDecay, kLockReso, kLockAttack } },
        { "drive never shows", locksAt({ lockKey(0, kKick, kLockDrive) }), kKick, kDefaultLockSlots[kKick] },
        { "send 1 on rim from any pad",
          locksAt({ lockKey(9, kRim, kLockSend1) }),
          kRim,
          { kLockPitch, kLockPan, kLockVolume, kLockSend1 } },
        { "names out of range ignored",
          locksAt({ juce::Identifier("Lock0_12_6"), juce::Identifier("Lock0_0_15"), juce::Identifier("Lock0_-1_6"),
                    juce::Identifier("Lock0_0"), juce::Identifier("Lock0_0_6_1"), juce::Identifier("Other") }),
          kKick, kDefaultLockSlots[kKick] },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve({}, c.stepLocks)[(size_t) c.track], c.lanes) << c.name;

    // A stored text for one track leaves the others to the adjusted defaults.
    const auto table =
        resolve(slotsWith(kRim, "0,4,5,13"), locksAt({ lockKey(0, kKick, kLockAttack), lockKey(0, kRim, kLockSend1) }));
    EXPECT_EQ(table[kKick], (TrackLockSlots { kLockPitch, kLockDecay, kLockVolume, kLockAttack }));
    // The rim's send 1 lock has no effect because its text is valid, so send 2 keeps the fourth
    // lane.
    EXPECT_EQ(table[kRim], (TrackLockSlots { kLockPitch, kLockPan, kLockVolume, kLockSend2 }));
}

TEST(LockSlotTable, TextRoundTripAndShownParameters)
{
    const TrackLockSlots lanes { 14, 0, 6, 10 };
    EXPECT_EQ(formatLockSlotsText(lanes), juce::String("14,0,6,10"));
    TrackLockSlots back {};
    // Parsing accepts 10 although no lane shows it; the replacement happens only when the table is
    // resolved.
    ASSERT_TRUE(parseLockSlotsText(formatLockSlotsText(lanes), back));
    EXPECT_EQ(back, lanes);

    struct Case
    {
        int track, param;
        bool shown;
    };
    const Case cases[] = { { kKick, kLockPitch, true },  { kKick, kLockPan, false }, { kRim, kLockPan, true },
                           { kKick, kLockDrive, false }, { 12, kLockPitch, false },  { -1, kLockPitch, false } };
    // Tracks 12 and -1 lie outside the table and must give false instead of being used as an
    // index.
    for (const auto& c : cases)
        EXPECT_EQ(isLockParameterShown(kDefaultLockSlots, c.track, c.param), c.shown) << c.track << "/" << c.param;
}
} // namespace quillon
