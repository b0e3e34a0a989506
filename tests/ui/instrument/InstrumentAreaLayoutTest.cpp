/*
 * Checks the pure geometry behind the instrument area: the header buttons, the thumbnail strip and
 * editor below them, the sample list that drops from the label, and the boxes inside one
 * thumbnail. The functions take sizes and return rectangles, so no component is created and the
 * values can be compared exactly. Each part is checked at its normal size and then at sizes too
 * small for it.
 */
#include <gtest/gtest.h>

#include "support/GeometryPrinters.h"
#include "ui/instrument/InstrumentAreaLayout.h"
#include "ui/instrument/InstrumentThumbnailLayout.h"

namespace quillon
{
using Rect = juce::Rectangle<int>;
using RectF = juce::Rectangle<float>;

TEST(InstrumentAreaLayout, TheAreaAtItsPlaceInTheWindow)
{
    const auto l = InstrumentAreaLayout::forSize(452, 344);
    EXPECT_EQ(l.allAudio, Rect(0, 4, 72, 20));
    EXPECT_EQ(l.allMidi, Rect(76, 4, 72, 20));
    EXPECT_EQ(l.audition, Rect(158, 4, 26, 20));
    EXPECT_EQ(l.drumKits, Rect(228, 4, 72, 20));
    EXPECT_EQ(l.lfo, Rect(304, 4, 72, 20));
    EXPECT_EQ(l.sends, Rect(380, 4, 72, 20));
    // The body starts at 36 and takes the remaining 344 - 36 = 308, which the strip and the editor
    // share as 126 + 182.
    EXPECT_EQ(l.body, Rect(0, 36, 452, 308));
    EXPECT_EQ(l.strip, Rect(0, 36, 452, 126));
    EXPECT_EQ(l.editor, Rect(0, 162, 452, 182));
    // This row sits 4 below the editor's top. Its first three items are 4 apart, and the mode
    // button ends at 448, 4 inside the right edge.
    EXPECT_EQ(l.previous, Rect(76, 166, 22, 16));
    EXPECT_EQ(l.label, Rect(102, 166, 202, 16));
    EXPECT_EQ(l.next, Rect(308, 166, 22, 16));
    EXPECT_EQ(l.import, Rect(340, 166, 52, 16));
    EXPECT_EQ(l.mode, Rect(396, 166, 52, 16));
}

TEST(InstrumentAreaLayout, ASmallAreaClipsWidthsInsteadOfOverlapping)
{
    for (const auto& [w, h] : std::vector<std::pair<int, int>> { { 200, 20 }, { 60, 100 }, { 0, 0 }, { 300, 30 } })
    {
        SCOPED_TRACE(juce::String(w) + " x " + juce::String(h));
        const auto l = InstrumentAreaLayout::forSize(w, h);
        const std::vector<Rect> header { l.allAudio, l.allMidi, l.audition, l.drumKits, l.lfo, l.sends };
        const std::vector<Rect> row { l.previous, l.label, l.next, l.import, l.mode };
        for (const auto* group : { &header, &row })
            for (size_t i = 0; i < group->size(); ++i)
            {
                EXPECT_GE((*group)[i].getWidth(), 0);
                EXPECT_GE((*group)[i].getHeight(), 0);
                // The limit is at least 76, where the second header button and the row below
                // begin. In an area 60 wide, an item there may have no width and still have its
                // right edge at 76.
                EXPECT_LE((*group)[i].getRight(), std::max(w, 76));
                for (size_t j = i + 1; j < group->size(); ++j)
                    EXPECT_FALSE((*group)[i].intersects((*group)[j])) << i << " and " << j;
            }
        EXPECT_EQ(l.strip.getHeight() + l.editor.getHeight(), l.body.getHeight());
        EXPECT_LE(l.body.getBottom(), std::max(h, 0));
    }
}

TEST(InstrumentAreaLayout, SampleListPanelUnderTheLabel)
{
    const Rect label(102, 166, 202, 16);
    // The list opens 4 below the label, at 186, and its height is 19 per row plus 20: 4 rows give
    // 96 and 7 give 153. It stops 4 above the bottom, so the cap is 344 - 186 - 4 = 154.
    EXPECT_EQ(sampleListPanel(label, 452, 344, 4), Rect(102, 186, 202, 96));
    EXPECT_EQ(sampleListPanel(label, 452, 344, 7), Rect(102, 186, 202, 153)) << "seven rows fit without scrolling";
    EXPECT_EQ(sampleListPanel(label, 452, 344, 30), Rect(102, 186, 202, 154)) << "the room below the label caps it";
    EXPECT_EQ(sampleListPanel({ 20, 10, 100, 16 }, 452, 344, 2), Rect(20, 30, 160, 58)) << "at least 160 wide";
    EXPECT_EQ(sampleListPanel({ 350, 10, 90, 16 }, 452, 344, 2), Rect(288, 30, 160, 58))
        << "shifted to end 4 inside the right edge";
    EXPECT_EQ(sampleListPanel({ 0, 300, 100, 16 }, 452, 344, 10), Rect(0, 320, 160, 39))
        << "under 48 of room it is 39 high";
}

TEST(InstrumentThumbnailLayout, GridPutsKickBottomLeftAndCabasaTopRight)
{
    // Tiles are numbered along the rows from the bottom left, four to a row. Steps are 107 + 8 =
    // 115 across and 31 + 8 = 39 up, so tile 6 is column 2 of the middle row, at (230, 47).
    const auto tiles = instrumentThumbnailGrid(452, 126);
    EXPECT_EQ(tiles[0], Rect(0, 86, 107, 31));
    EXPECT_EQ(tiles[3], Rect(345, 86, 107, 31));
    EXPECT_EQ(tiles[4], Rect(0, 47, 107, 31));
    EXPECT_EQ(tiles[8], Rect(0, 8, 107, 31));
    EXPECT_EQ(tiles[11], Rect(345, 8, 107, 31));
    EXPECT_EQ(tiles[6], Rect(230, 47, 107, 31));

    for (const auto& tile : instrumentThumbnailGrid(10, 5))
        EXPECT_TRUE(tile.isEmpty()) << "a strip too small for tiles gives empty ones";
}

TEST(InstrumentThumbnailLayout, IconBoxesKeepTheirSizeAndOnlyTheNameShrinks)
{
    const auto plain = InstrumentThumbnailBoxes::forTile(107, 31, false);
    EXPECT_EQ(plain.typeIcon, RectF(85.0f, 8.5f, 14.0f, 14.0f));
    EXPECT_TRUE(plain.lockIcon.isEmpty());
    EXPECT_EQ(plain.name, RectF(8.0f, 0.0f, 77.0f, 31.0f));

    // The lock icon takes its room from the name, which shrinks from 77 to 61, while the type icon
    // stays in place.
    const auto locked = InstrumentThumbnailBoxes::forTile(107, 31, true);
    EXPECT_EQ(locked.typeIcon, plain.typeIcon);
    EXPECT_EQ(locked.lockIcon, RectF(71.5f, 10.0f, 11.0f, 11.0f));
    EXPECT_EQ(locked.name, RectF(8.0f, 0.0f, 61.0f, 31.0f));

    for (const int w : { 30, 20, 10, 0 })
    {
        SCOPED_TRACE(w);
        const auto narrow = InstrumentThumbnailBoxes::forTile(w, 31, true);
        EXPECT_EQ(narrow.typeIcon.getWidth(), 14.0f);
        EXPECT_EQ(narrow.lockIcon.getWidth(), 11.0f);
        EXPECT_GE(narrow.name.getWidth(), 0.0f);
    }
    // At 107 wide the locked name has 61. A tile of 50 is 57 narrower and leaves 4; at 30 the
    // result would be -16, so it is held at 0.
    EXPECT_EQ(InstrumentThumbnailBoxes::forTile(30, 31, true).name.getWidth(), 0.0f);
    EXPECT_EQ(InstrumentThumbnailBoxes::forTile(50, 31, true).name.getWidth(), 4.0f);
}
} // namespace quillon
