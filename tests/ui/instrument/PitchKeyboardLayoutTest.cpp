/*
 * Covers the arithmetic behind the pitch keyboard: how many octaves fit a width, which note the
 * view starts on, where the keys lie and which key a point hits.
 */
#include <gtest/gtest.h>

#include "ui/instrument/PitchKeyboardLayout.h"

namespace quillon::keyboard
{
TEST(PitchKeyboardLayout, WidthToOctavesAndTheFirstNote)
{
    // A further octave appears for each full 133 units, with a minimum of one: 265 still gives 1,
    // 266 gives 2.
    const std::pair<int, int> widths[] = { { 0, 1 },   { 132, 1 }, { 133, 1 }, { 265, 1 },
                                           { 266, 2 }, { 398, 2 }, { 399, 3 } };
    for (const auto& [width, octaves] : widths)
        EXPECT_EQ(octaveCountForWidth(width), octaves) << width;

    // The top start is 120 - 12 * octaves, held at 0 or above: 120 - 36 = 84 for three.
    EXPECT_EQ(maxFirstNote(1), 108);
    EXPECT_EQ(maxFirstNote(3), 84);
    EXPECT_EQ(maxFirstNote(11), 0);
    EXPECT_EQ(maxFirstNote(12), 0);

    // Note 64 lies in the octave from 60. Three octaves put one before it, hence 48.
    EXPECT_EQ(firstNoteShowing(64, 3), 48) << "three octaves around 64";
    EXPECT_EQ(firstNoteShowing(64, 2), 60) << "the left of the two middle octaves";
    EXPECT_EQ(firstNoteShowing(127, 1), 108) << "notes 120..127 are never shown";
    EXPECT_EQ(firstNoteShowing(3, 3), 0);

    EXPECT_EQ(scrolledFirstNote(108, 1, 1), 108) << "no scroll past the top";
    EXPECT_EQ(scrolledFirstNote(0, -1, 1), 0) << "nor below 0";
    EXPECT_EQ(scrolledFirstNote(36, 1, 1), 48);
    EXPECT_EQ(scrolledFirstNote(36, -1, 2), 24);
}

TEST(PitchKeyboardLayout, KeysAndTheBlackKeyOnTop)
{
    // One octave 140 wide: white keys 20 wide, black keys 12 wide and 29 high.
    const auto keys = layOutKeys(36, 1, 140, 50);
    // White keys come first, so the black ones start at index 7.
    ASSERT_EQ(keys.size(), 12u);
    EXPECT_EQ(keys[0].note, 36);
    EXPECT_EQ(keys[0].bounds, juce::Rectangle<int>(0, 0, 20, 50));
    EXPECT_EQ(keys[6].note, 47);
    EXPECT_EQ(keys[6].bounds, juce::Rectangle<int>(120, 0, 20, 50));
    EXPECT_TRUE(keys[7].black);
    EXPECT_EQ(keys[7].note, 37);
    EXPECT_EQ(keys[7].bounds, juce::Rectangle<int>(14, 0, 12, 29));
    EXPECT_EQ(keys[9].note, 42);
    // Black keys are centred on the border between white ones: 80 - 12 / 2 = 74.
    EXPECT_EQ(keys[9].bounds.getX(), 74);

    EXPECT_EQ(noteAt(keys, { 15, 10 }), 37) << "a black key wins where it covers a white one";
    EXPECT_EQ(noteAt(keys, { 15, 40 }), 36);
    EXPECT_EQ(noteAt(keys, { 30, 10 }), 38);
    EXPECT_EQ(noteAt(keys, { 200, 10 }), -1);

    int labels = 0;
    for (const auto& key : layOutKeys(24, 3, 420, 50))
        if (showsLabel(key))
        {
            ++labels;
            EXPECT_EQ(key.note % 12, 0);
        }
    EXPECT_EQ(labels, 3) << "only the C keys";
}
} // namespace quillon::keyboard
