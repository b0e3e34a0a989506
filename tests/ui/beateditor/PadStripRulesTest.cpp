/*
 * Checks the pad strip's rules as plain functions, with no component created: rectangles from
 * sizes, hit zones from points, countdown and blink from a position, note names and drag
 * descriptions. The expected values are literal numbers, so changing a margin or a gap shows up
 * here. Input outside the useful range has a defined answer too, such as a zero-sized area, a
 * count of 0, an empty text or pad -1.
 */
#include <gtest/gtest.h>

#include "ui/beateditor/PadStripRules.h"

namespace quillon
{
using juce::Rectangle;

TEST(PadStripRules, PadOneSitsBottomLeftAndPadSixteenTopRight)
{
    // 452 wide: (452 - 24) / 4 = 107 px pads, 8 px apart; rows 65 px apart from y 195.
    EXPECT_EQ(padstrip::padBounds(0, 452), Rectangle<int>(0, 195, 107, 59));
    EXPECT_EQ(padstrip::padBounds(3, 452), Rectangle<int>(345, 195, 107, 59));
    // Pad 5 is column 1 of the second row from the bottom: x = 107 + 8 = 115 and y = 195 - 65 =
    // 130.
    EXPECT_EQ(padstrip::padBounds(5, 452), Rectangle<int>(115, 130, 107, 59));
    EXPECT_EQ(padstrip::padBounds(12, 452), Rectangle<int>(0, 0, 107, 59));
    EXPECT_EQ(padstrip::padBounds(15, 452), Rectangle<int>(345, 0, 107, 59));
    // Integer division of an odd width.
    EXPECT_EQ(padstrip::padBounds(1, 127).getWidth(), 25);

    // The bottom pads end at 195 + 59 = 254 and the panel starts 8 px lower. It takes the
    // remaining height, 344 - 262 = 82, which is clamped to 0 when the strip is too short.
    EXPECT_EQ(padstrip::panelBounds(452, 344), Rectangle<int>(0, 262, 452, 82));
    EXPECT_EQ(padstrip::panelBounds(452, 200), Rectangle<int>(0, 262, 452, 0));
}

TEST(PadStripRules, PadPartsAndTheirHitZones)
{
    EXPECT_EQ(padstrip::nameArea(9, 107), Rectangle<int>(24, 5, 74, 20));
    // At 107 px the name leaves 33 px free, so a 20 px pad would give a negative width; it stops
    // at 0.
    EXPECT_EQ(padstrip::nameArea(9, 20).getWidth(), 0);
    EXPECT_EQ(padstrip::badgeArea(14, 59), Rectangle<int>(8, 35, 28, 17));
    EXPECT_EQ(padstrip::badgeArea(25, 59).getWidth(), 35);

    // Lock zone of a 107 x 59 pad: x 79..100, y 33..54, ends exclusive.
    EXPECT_TRUE(padstrip::isInLockZone({ 79, 33 }, 107, 59));
    EXPECT_TRUE(padstrip::isInLockZone({ 100, 54 }, 107, 59));
    EXPECT_FALSE(padstrip::isInLockZone({ 101, 40 }, 107, 59));
    EXPECT_FALSE(padstrip::isInLockZone({ 90, 55 }, 107, 59));
    EXPECT_FALSE(padstrip::isInLockZone({ 78, 40 }, 107, 59));

    // The zone reaches 2 px past the badge on each side. The badge ends at x 36 and y 52, so 37
    // and 53 still hit while 38 and 54 miss.
    const Rectangle<int> badge(8, 35, 28, 17);
    EXPECT_TRUE(padstrip::isInBadgeZone({ 6, 33 }, badge));
    EXPECT_TRUE(padstrip::isInBadgeZone({ 37, 53 }, badge));
    EXPECT_FALSE(padstrip::isInBadgeZone({ 38, 40 }, badge));
    EXPECT_FALSE(padstrip::isInBadgeZone({ 20, 54 }, badge));
}

TEST(PadStripRules, CountdownAndBlinkOverTheBar)
{
    struct Case
    {
        double position;
        int countdown;
        bool blink;
    };
    // The countdown is 4 minus the whole beats into a four-beat bar: 13.24 wraps to 1.24 and gives
    // 3. The blink is on during the first quarter of a beat, so 0.2 is on and 0.25 off. Negative
    // positions count 0, but the blink still follows the beat.
    const Case cases[] = {
        { 0.0, 4, true },   { 0.2, 4, true },   { 0.25, 4, false }, { 0.9, 4, false },  { 1.0, 3, true },
        { 1.5, 3, false },  { 2.1, 2, true },   { 3.0, 1, true },   { 3.99, 1, false }, { 4.0, 4, true },
        { 13.24, 3, true }, { -0.5, 0, false }, { -4.0, 0, true },  { -2.5, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(padstrip::queueCountdown(c.position), c.countdown);
        EXPECT_EQ(padstrip::isQueueBlinkPhase(c.position), c.blink);
    }
}

TEST(PadStripRules, OnlyTheNextBeatIsQueued)
{
    // Position 1.1 is in the second beat, hence 3, and within its first quarter, hence the blink.
    EXPECT_EQ(padstrip::queuedMarkFor(5, 5, 1.1), (padstrip::QueuedMark { true, true, 3 }));
    EXPECT_EQ(padstrip::queuedMarkFor(4, 5, 1.1), padstrip::QueuedMark {});
    EXPECT_EQ(padstrip::queuedMarkFor(0, -1, 0.0), padstrip::QueuedMark {});
    // Queued at a negative position: marked, without a countdown.
    EXPECT_EQ(padstrip::queuedMarkFor(2, 2, -0.5), (padstrip::QueuedMark { true, false, 0 }));
}

TEST(PadStripRules, NoteTextNamesMidiNotes)
{
    // Octaves start at -2, so note 60 is 60 / 12 - 2 = 3.
    EXPECT_EQ(padstrip::noteText(60), "C3");
    EXPECT_EQ(padstrip::noteText(36), "C1");
    EXPECT_EQ(padstrip::noteText(37), "C#1");
    EXPECT_EQ(padstrip::noteText(0), "C-2");
    EXPECT_EQ(padstrip::noteText(127), "G8");
    EXPECT_EQ(padstrip::noteText(128), "");
    EXPECT_EQ(padstrip::noteText(-1), "");
}

TEST(PadStripRules, OnlyPlainPadNumbersAreDragDescriptions)
{
    struct Case
    {
        juce::var description;
        int pad;
    };
    // Only the exact decimal text of 0 to 15 is accepted. A lenient parse would also take "07" or
    // " 3", and the number 3 is refused because it isn't a string.
    const Case cases[] = {
        { "0", 0 },   { "7", 7 },    { "15", 15 }, { "16", -1 },  { "-1", -1 },  { "07", -1 }, { " 3", -1 },
        { "3 ", -1 }, { "1e1", -1 }, { "", -1 },   { "abc", -1 }, { "100", -1 }, { 3, -1 },    { juce::var(), -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.description.toString());
        EXPECT_EQ(padstrip::padFromDragDescription(c.description), c.pad);
    }
}
} // namespace quillon
