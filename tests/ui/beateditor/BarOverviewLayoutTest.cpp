/*
 * Checks the arithmetic of the bar overview and its loop strip without opening a window. One
 * layout feeds the functions that turn a pointer position into a bar or quarter, a region into an
 * outline and a loop progress into a playhead rectangle; the strip's handles work from the same
 * kind of layout's bar edges. Bars, quarters and steps count from 0, 4 steps to a quarter and 16
 * to a bar.
 */
#include <gtest/gtest.h>

#include "ui/beateditor/BarOverviewLayout.h"
#include "ui/beateditor/LoopStripHandles.h"

namespace quillon::overview
{
namespace
{
// 538 wide as in the editor: the thumbnails are (538 - 16 - 42) / 8 = 60 px wide, 66 px apart.
const auto layout = layOut(538, 70);
} // namespace

TEST(BarOverviewLayout, ThumbnailsStripAndBarEdges)
{
    EXPECT_EQ(layout.thumbnailArea, juce::Rectangle<int>(8, 18, 522, 42));
    EXPECT_EQ(layout.thumbnails[0], juce::Rectangle<int>(8, 18, 60, 42));
    EXPECT_EQ(layout.thumbnails[7], juce::Rectangle<int>(470, 18, 60, 42));
    EXPECT_EQ(layout.loopStrip, juce::Rectangle<int>(8, 2, 522, 10));
    // Edges count from the strip's left end at x = 8, not from the component's. The last one
    // closes bar 7 after its 60 px: 7 * 66 + 60 = 522.
    EXPECT_EQ(layout.barEdges[0], 0.0f);
    EXPECT_EQ(layout.barEdges[1], 66.0f);
    EXPECT_EQ(layout.barEdges[8], 522.0f);

    const auto tiny = layOut(4, 3);
    EXPECT_EQ(tiny.thumbnailArea.getWidth(), 0);
    EXPECT_EQ(tiny.thumbnailArea.getHeight(), 0);
}

TEST(BarOverviewLayout, BarsAndQuartersUnderThePointer)
{
    struct Case
    {
        int x, bar, quarterIndex;
    };
    // A quarter is 15 px wide, so x = 23 is 15 px into bar 0 and gives quarter 1. x = 70 lies in
    // the gap between 68 and 74 and counts for the bar on its right. Positions past either end
    // take the first or last quarter.
    const Case cases[] = {
        { 0, 0, 0 },  { 8, 0, 0 },    { 23, 0, 1 },   { 67, 0, 3 },   { 70, 1, 4 },
        { 74, 1, 4 }, { 500, 7, 30 }, { 529, 7, 31 }, { 900, 7, 31 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(barAt(layout, c.x), c.bar) << c.x;
        EXPECT_EQ(quarterIndexAt(layout, c.x), c.quarterIndex) << c.x;
        EXPECT_EQ(stepAtQuarter(layout, c.x), c.quarterIndex * 4) << c.x;
    }
    EXPECT_FALSE(hasMovedFarEnough({ 10, 10 }, { 25, 10 }));
    EXPECT_TRUE(hasMovedFarEnough({ 10, 10 }, { 26, 10 }));
}

TEST(BarOverviewLayout, RegionsAreWholeQuartersInsideThePad)
{
    struct Case
    {
        int anchor, quarter, start, end;
    };
    // Both quarters are included, in either order: 5 and 2 give steps 2 * 4 = 8 to (5 + 1) * 4 =
    // 24, the end exclusive. Quarters outside 0..31 are clamped, so 40 counts as 31.
    const Case cases[] = {
        { 5, 5, 20, 24 }, { 5, 2, 8, 24 }, { 2, 9, 8, 40 }, { 31, 40, 124, 128 }, { -3, 0, 0, 4 }, { 0, 31, 0, 128 },
    };
    for (const auto& c : cases)
    {
        const auto range = regionFromQuarters(c.anchor, c.quarter);
        EXPECT_EQ(range.start, c.start) << c.anchor << " " << c.quarter;
        EXPECT_EQ(range.end, c.end) << c.anchor << " " << c.quarter;
    }

    EXPECT_TRUE(isInsideRegion(20, 20, 24));
    EXPECT_TRUE(isInsideRegion(16, 18, 24));
    EXPECT_FALSE(isInsideRegion(24, 20, 24)) << "a right click outside the region opens no menu";
    EXPECT_FALSE(isInsideRegion(12, 16, 24));
    EXPECT_TRUE(isInsideRegion(124, -1, -1)) << "no region: every bar";

    EXPECT_EQ(regionOutline(layout, -1, -1), juce::Rectangle<float>(9.5f, 19.5f, 519.0f, 39.0f));
    // Step 20 is quarter 5, the second of bar 1: 74 + 15, with the outline 1.5 px inside.
    EXPECT_EQ(regionOutline(layout, 20, 24), juce::Rectangle<float>(74.0f + 15.0f + 1.5f, 19.5f, 15.0f - 3.0f, 39.0f));
}

TEST(BarOverviewLayout, ADoubleClickQueuesABarOnlyOnTheProgramsOwnClock)
{
    DoubleClick base;
    base.clickedBar = 6;
    base.loopStart = 4;
    base.loopEnd = 7;
    base.shownPadIsPlaying = true;
    base.transportPlaying = true;
    // The result counts from the loop's first bar: 6 - 4 = 2.
    EXPECT_EQ(nextBarForDoubleClick(base), 2);

    struct Case
    {
        const char* name;
        void (*change)(DoubleClick&);
    };
    const Case refusals[] = {
        { "sync on in the project", [](DoubleClick& c) { c.projectSyncEnabled = true; } },
        { "the processor follows the host", [](DoubleClick& c) { c.processorSyncEnabled = true; } },
        { "stopped", [](DoubleClick& c) { c.transportPlaying = false; } },
        { "another pad plays", [](DoubleClick& c) { c.shownPadIsPlaying = false; } },
        { "a bar outside the loop", [](DoubleClick& c) { c.clickedBar = 2; } },
        { "between the thumbnails", [](DoubleClick& c) { c.clickedBar = -1; } },
        { "an inverted stored range", [](DoubleClick& c) { c.loopStart = 7, c.loopEnd = 4; } },
    };
    for (const auto& r : refusals)
    {
        auto click = base;
        r.change(click);
        EXPECT_EQ(nextBarForDoubleClick(click), -1) << r.name;
    }
}

TEST(BarOverviewLayout, ThePlayheadGrowsUnderThePlayingBar)
{
    EXPECT_TRUE(playheadBounds(layout, false, 2, 0, 7, 0.3).isEmpty());
    EXPECT_TRUE(playheadBounds(layout, true, -1, 0, 7, 0.3).isEmpty());
    // Loop 2..5, bar 3 half played: progress 1/4 + 1/8.
    EXPECT_EQ(playheadBounds(layout, true, 3, 2, 5, 0.375), juce::Rectangle<int>(207, 65, 29, 2));
    // Bar 3 owns progress 0.25 to 0.5 of this four-bar loop; below that the width is 0, above it
    // the full 60 - 2 = 58.
    EXPECT_EQ(playheadBounds(layout, true, 3, 2, 5, 0.9).getWidth(), 58) << "a later bar's progress fills it";
    EXPECT_EQ(playheadBounds(layout, true, 3, 2, 5, 0.1).getWidth(), 0);
}
} // namespace quillon::overview

namespace quillon::loopstrip
{
TEST(LoopStripHandles, HandlesArePickedNearTheirEdgeAndNeverCross)
{
    const auto edges = overview::layOut(538, 70).barEdges; // 0, 66, ..., 462, 522

    // The loop 2..5 has its handles at edges 2 and 6, x = 132 and 396. A point up to 12 px away
    // picks one: 144 does, 145 does not.
    EXPECT_EQ(pickHandle(edges, 2, 5, 134.0f), startHandle);
    EXPECT_EQ(pickHandle(edges, 2, 5, 144.0f), startHandle);
    EXPECT_EQ(pickHandle(edges, 2, 5, 145.0f), none);
    EXPECT_EQ(pickHandle(edges, 2, 5, 394.0f), endHandle);
    EXPECT_EQ(pickHandle(edges, 2, 2, 140.0f), startHandle);
    EXPECT_EQ(pickHandle(edges, 2, 2, 190.0f), endHandle);

    EXPECT_EQ(nearestEdge(edges, 32.0f), 0);
    EXPECT_EQ(nearestEdge(edges, 33.0f), 0) << "a tie goes to the lower edge";
    EXPECT_EQ(nearestEdge(edges, 34.0f), 1);
    EXPECT_EQ(nearestEdge(edges, 900.0f), 8);

    EXPECT_EQ(moveHandle(startHandle, 7, { 2, 5 }).startBar, 5) << "the start stops at the end bar";
    EXPECT_EQ(moveHandle(endHandle, 1, { 2, 5 }).endBar, 2) << "the end stops at the start bar";
    // The second argument is an edge, and the end handle sits on the far edge of its bar, so edge
    // 8 gives end bar 7.
    const auto moved = moveHandle(endHandle, 8, { 2, 5 });
    EXPECT_EQ(moved.startBar, 2);
    EXPECT_EQ(moved.endBar, 7);
    EXPECT_EQ(moveHandle(none, 8, { 2, 5 }).endBar, 5);
}
} // namespace quillon::loopstrip
