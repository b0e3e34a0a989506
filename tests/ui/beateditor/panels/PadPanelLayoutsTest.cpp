/*
 * Pins the pure geometry of three panels that share the area below the pads. The expected
 * rectangles are whole pixels, and sizes that would turn negative in a small area must become 0.
 */
#include <gtest/gtest.h>

#include "support/GeometryPrinters.h"
#include "ui/beateditor/panels/PadPanelLayouts.h"

namespace quillon
{
using Rect = juce::Rectangle<int>;

TEST(PadPanelLayouts, SwingPanelButtonsAndTheTwoRowsOfTracks)
{
    // Buttons are placed from the right edge inwards, 12 from the edge and 6 apart: 452 - 12 - 40
    // = 400, then 400 - 6 - 40 = 354.
    const auto layout = swingTracksLayout(452, 82);
    EXPECT_EQ(layout.done, Rect(400, 8, 40, 16));
    EXPECT_EQ(layout.none, Rect(354, 8, 40, 16));
    EXPECT_EQ(layout.all, Rect(316, 8, 32, 16));
    // Columns of (452 - 44) / 6 = 68, rows of (82 - 43) / 2 = 19.
    EXPECT_EQ(layout.tracks[0], Rect(12, 31, 68, 19));
    EXPECT_EQ(layout.tracks[5], Rect(12 + 5 * 72, 31, 68, 19));
    EXPECT_EQ(layout.tracks[6], Rect(12, 54, 68, 19));
    EXPECT_EQ(layout.tracks[11], Rect(372, 54, 68, 19));
}

TEST(PadPanelLayouts, MasterStripSplitsTheRestIntoFourKnobsAndANarrowStripHasRoomOnlyForSwing)
{
    struct Case
    {
        int w, h;
        Rect edit;
        std::array<Rect, 5> knobs;
    };
    // The four knobs share what is left after swing, EDIT and a gap of 6: 306 / 4 gives 76. At 149
    // wide only 3 remain and 3 / 4 is 0, so 150 is the first width that shows them. EDIT keeps its
    // size and stays centred in its space, even at 40 wide where that space is only 16: 12 + (16 -
    // 34) / 2 = 3.
    const Case cases[] = {
        // b 428, c 116, e 34, g 6, r 306, q 76; k 42.
        { 452,
          82,
          { 94, 42, 34, 18 },
          { Rect(12, 30, 82, 42), Rect(134, 30, 76, 42), Rect(210, 30, 76, 42), Rect(286, 30, 76, 42),
            Rect(362, 30, 76, 42) } },
        // Under 150 wide: the four EQ and Punch knobs get no width.
        { 140,
          82,
          { 94, 42, 34, 18 },
          { Rect(12, 30, 82, 42), Rect(128, 30, 0, 42), Rect(128, 30, 0, 42), Rect(128, 30, 0, 42),
            Rect(128, 30, 0, 42) } },
        { 149,
          82,
          { 94, 42, 34, 18 },
          { Rect(12, 30, 82, 42), Rect(134, 30, 0, 42), Rect(134, 30, 0, 42), Rect(134, 30, 0, 42),
            Rect(134, 30, 0, 42) } },
        // Narrower than EDIT itself: b 16, e 16, the swing knob keeps nothing; height below 40.
        { 40,
          30,
          { 3, 21, 34, 18 },
          { Rect(12, 30, 0, 0), Rect(28, 30, 0, 0), Rect(28, 30, 0, 0), Rect(28, 30, 0, 0), Rect(28, 30, 0, 0) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.w) + " x " + juce::String(c.h));
        const auto layout = masterStripLayout(c.w, c.h);
        EXPECT_EQ(layout.edit, c.edit);
        for (size_t k = 0; k < c.knobs.size(); ++k)
            EXPECT_EQ(layout.knobs[k], c.knobs[k]) << "knob " << k;
    }
}

TEST(PadPanelLayouts, PadNotePanelButtonsKeyboardAndRangeLabel)
{
    const auto layout = padNotePanelLayout(452, 82);
    EXPECT_EQ(layout.done, Rect(400, 8, 40, 16));
    EXPECT_EQ(layout.learn, Rect(348, 8, 46, 16));
    EXPECT_EQ(layout.resetAll, Rect(288, 8, 54, 16));
    EXPECT_EQ(layout.octaveUp, Rect(260, 8, 22, 16));
    EXPECT_EQ(layout.octaveDown, Rect(176, 8, 22, 16));
    // The keyboard keeps 12 free on both sides and 8 below: 452 - 24 = 428 and 82 - 31 - 8 = 43.
    EXPECT_EQ(layout.keyboard, Rect(12, 31, 428, 43));
    EXPECT_EQ(layout.rangeLabel, Rect(200, 8, 56, 16));

    const auto tiny = padNotePanelLayout(10, 20);
    EXPECT_EQ(tiny.keyboard, Rect(12, 31, 0, 0)) << "never a negative size";
}
} // namespace quillon
