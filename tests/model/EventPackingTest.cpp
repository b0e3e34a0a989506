/*
 * Covers the two stored forms of a track's events: the binary V3 block and the older text of
 * integers. Events are packed or formatted, compared with bytes or text written out by hand, then
 * decoded again. Damaged, cut or foreign input must still decode to a defined list, and the tables
 * below spell out which one. Values that do not survive a round trip are listed as such, so a
 * change in either direction shows up.
 */
#include <gtest/gtest.h>

#include <random>

#include "model/EventPacking.h"
#include "support/EventBuilders.h"

namespace quillon
{
namespace
{
using test::hit;

// Builds the expected bytes without using the packer, so an error in the packer cannot hide in
// both sides of a comparison. The swap makes the bytes little-endian on any host.
juce::MemoryBlock blockOfInts(const std::vector<int32_t>& ints)
{
    juce::MemoryBlock block;
    for (auto value : ints)
    {
        const auto le = juce::ByteOrder::swapIfBigEndian((uint32_t) value);
        block.append(&le, sizeof(le));
    }
    return block;
}
} // namespace

TEST(EventPacking, EachEventIsSixteenLittleEndianBytes)
{
    const auto block = packEventsV3({ hit(5, 100, 3), hit(9, 127, 0, true, 3) });
    ASSERT_EQ(block.getSize(), 32u);
    // The stored order is step, offset, velocity, ratchets, while hit() takes velocity before
    // offset: hit(5, 100, 3) becomes 5, 3, 100, 0. The fourth number is 0 for a step without
    // ratchet and the count for one with it.
    EXPECT_EQ(block, blockOfInts({ 5, 3, 100, 0, 9, 0, 127, 3 }));
    EXPECT_EQ(packEventsV3({}).getSize(), 0u);
}

TEST(EventPacking, StoredRatchetsDecodeToFlagAndCount)
{
    struct Case
    {
        int32_t stored;
        bool ratchet;
        int count;
    };
    // Only 0 means no ratchet, and it decodes with a count of 2. Any other stored number turns the
    // ratchet on and is clamped to 2..4, so 1 and -1 give 2, and 5 gives 4.
    const Case cases[] = {
        { 0, false, 2 }, { 1, true, 2 },  { 2, true, 2 },         { 3, true, 3 },         { 4, true, 4 },
        { 5, true, 4 },  { -1, true, 2 }, { INT32_MIN, true, 2 }, { INT32_MAX, true, 4 },
    };
    for (const auto& c : cases)
    {
        const auto events = unpackEventsV3(juce::var(blockOfInts({ 7, 1, 80, c.stored })));
        ASSERT_EQ(events.size(), 1u) << c.stored;
        EXPECT_EQ(events[0].ratchet, c.ratchet) << c.stored;
        EXPECT_EQ(events[0].ratchetCount, c.count) << c.stored;
        EXPECT_EQ(events[0].step, 7);
        EXPECT_EQ(events[0].offset, 1);
        EXPECT_EQ(events[0].velocity, 80);
    }
}

TEST(EventPacking, RoundTripsKeepEventsExceptTheCountOfAnUnratchetedStep)
{
    struct Case
    {
        BeatEventV3 event;
        int32_t storedRatchets;
        BeatEventV3 decoded;
    };
    const Case cases[] = {
        { hit(0, 100), 0, hit(0, 100) },
        { hit(127, 1, 20, true, 2), 2, hit(127, 1, 20, true, 2) },
        { hit(64, 90, 0, true, 4), 4, hit(64, 90, 0, true, 4) },
        // The count of an unratcheted step is not stored: the round trip changes the event.
        { hit(3, 90, 0, false, 3), 0, hit(3, 90, 0, false, 2) },
        // Counts outside 2..4 are clamped on the way in.
        { hit(5, 90, 0, true, 7), 4, hit(5, 90, 0, true, 4) },
        { hit(5, 90, 0, true, 1), 2, hit(5, 90, 0, true, 2) },
        // Values outside the ranges are stored and read back as they are.
        { hit(300, -5, -2), 0, hit(300, -5, -2) },
    };
    for (const auto& c : cases)
    {
        const auto block = packEventsV3({ c.event });
        EXPECT_EQ(block, blockOfInts({ c.event.step, c.event.offset, c.event.velocity, c.storedRatchets }));
        const auto decoded = unpackEventsV3(juce::var(block));
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0], c.decoded);
        // Holds the table to its own claim about loss: hit(3, 90, 0, false, 3) comes back with
        // count 2, so it must differ from its input, while a row whose two events match must come
        // back unchanged.
        EXPECT_EQ(decoded[0] == c.event, c.decoded == c.event);
    }
}

TEST(EventPacking, ListsKeepTheirStoredOrder)
{
    // Two events share step 4 and the last one is the earliest, so sorting or merging by step
    // would fail.
    const std::vector<BeatEventV3> outOfOrder { hit(12), hit(4, 80), hit(4, 90), hit(0) };
    EXPECT_EQ(unpackEventsV3(juce::var(packEventsV3(outOfOrder))), outOfOrder);
}

TEST(EventPacking, TruncatedOrForeignValuesDecodeToTheWholeEventsTheyHold)
{
    const auto twoEvents = packEventsV3({ hit(1), hit(2) });
    // One stray byte follows two whole events: 33 / 16 = 2, and the rest is dropped. The 15-byte
    // block below is one byte short of an event and gives none.
    juce::MemoryBlock thirtyThree(twoEvents);
    thirtyThree.append("\x7f", 1);
    juce::MemoryBlock fifteen(twoEvents.getData(), 15);

    struct Case
    {
        const char* what;
        juce::var value;
        size_t events;
    };
    // The text row is a valid event in the older format. It still gives nothing, because this
    // decoder accepts binary values only and does not fall back to the text parser.
    const Case cases[] = {
        { "empty block", juce::var(juce::MemoryBlock()), 0 },
        { "15 bytes", juce::var(fifteen), 0 },
        { "33 bytes", juce::var(thirtyThree), 2 },
        { "void", juce::var(), 0 },
        { "text", juce::var("0,0,120;"), 0 },
        { "number", juce::var(16), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(unpackEventsV3(c.value).size(), c.events) << c.what;

    EXPECT_EQ(test::stepsOf(unpackEventsV3(juce::var(thirtyThree))), std::vector<int>({ 1, 2 }));
}

TEST(EventPacking, GarbageBlocksNeverReadPastTheirEnd)
{
    // The fixed seed makes a failure repeat with the same bytes.
    std::mt19937 random(1234);
    for (int size = 0; size < 200; size += 7)
    {
        juce::MemoryBlock garbage((size_t) size);
        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char) random();
        // Starts with one event, so the size check also shows that decoding replaces the list
        // instead of adding to it. A size of 98 gives 6 events with 2 bytes over, and 112 gives
        // exactly 7.
        std::vector<BeatEventV3> events { hit(99) };
        unpackEventsV3(garbage.getData(), garbage.getSize(), events);
        ASSERT_EQ(events.size(), (size_t) size / 16);
        for (const auto& e : events)
        {
            EXPECT_GE(e.ratchetCount, 2);
            EXPECT_LE(e.ratchetCount, 4);
        }
    }
    std::vector<BeatEventV3> none { hit(1) };
    // The size claims 64 bytes but the pointer is null, so the list must come back empty rather
    // than keep its old event.
    unpackEventsV3(nullptr, 64, none);
    EXPECT_TRUE(none.empty());
}

TEST(EventPacking, LegacyTextJoinsIntsWithCommasAndEndsEachEventWithASemicolon)
{
    struct Case
    {
        std::vector<LegacyBeatEvent> lists;
        const char* text;
    };
    const Case cases[] = {
        { {}, "" },      { { { 5, 3, 100 } }, "5,3,100;" },   { { { 0, 0, 120 }, { 4, 0, 90 } }, "0,0,120;4,0,90;" },
        { { {} }, ";" }, { { { -1, 2 }, { 7 } }, "-1,2;7;" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(formatIntLists(c.lists), c.text);
        // One row does not survive the trip: a single empty list is written as ";", and the parser
        // drops empty lists, so nothing comes back.
        EXPECT_EQ(parseIntLists(c.text),
                  c.lists.empty() || ! c.lists[0].empty() ? c.lists : std::vector<LegacyBeatEvent> {})
            << c.text;
    }
}

// Text no save writes (a hand-edited or damaged state) reads as it always did.
TEST(EventPacking, LegacyTextOfAnyShapeReadsEveryNumberAsGetIntValueDoes)
{
    struct Case
    {
        const char* text;
        std::vector<LegacyBeatEvent> lists;
    };
    // An empty list between semicolons is dropped, but a comma always separates two fields, and an
    // empty field reads as 0: ",;" gives 0, 0. A field keeps its leading number and ignores the
    // rest, so "12ab" is 12, "7-1" is 7 and "x" is 0. A last list without its semicolon still
    // counts.
    const Case cases[] = {
        { ";;", {} },
        { "1,2", { { 1, 2 } } },
        { "1,,2;", { { 1, 0, 2 } } },
        { "1,2,;", { { 1, 2, 0 } } },
        { ",;", { { 0, 0 } } },
        { " 3, -4 ;x;", { { 3, -4 }, { 0 } } },
        { "12ab,7-1;;-;", { { 12, 7 }, { 0 } } },
        { "\t\n5;2147483647,-2147483648;", { { 5 }, { 2147483647, -2147483647 - 1 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIntLists(c.text), c.lists) << c.text;
}
} // namespace quillon
