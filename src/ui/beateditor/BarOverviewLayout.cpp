/*
 * Computes the bar overview's geometry and turns pointer positions into bars, quarters and steps,
 * without keeping state. layOut makes a Layout from the component's size, and the hit tests,
 * region outline and playhead read their positions from it. They share one grid: eight bars of
 * four quarters, each quarter four steps, so steps run from 0 to 127 and 128 is the exclusive end.
 */
#include "ui/beateditor/BarOverviewLayout.h"

#include <algorithm>
#include <cmath>

namespace quillon::overview
{
Layout layOut(int width, int height)
{
    Layout layout;
    layout.thumbnailArea = { 8, 18, std::max(width - 16, 0), std::max(height - 28, 0) };
    const int areaWidth = layout.thumbnailArea.getWidth();
    // Eight cells with seven gaps of 6. A width of 800 gives an area of 784 and cells of 92.75;
    // each x is truncated from the exact position, so rounding does not add up across the bars.
    const float cell = (float) (areaWidth - 6 * 7) / 8.0f;
    for (int i = 0; i < 8; ++i)
        layout.thumbnails[(size_t) i] = { (int) (8.0f + (float) i * (cell + 6.0f)), 18, (int) cell,
                                          layout.thumbnailArea.getHeight() };
    layout.loopStrip = { 8, 2, areaWidth, 10 };
    for (int i = 0; i < 8; ++i)
        layout.barEdges[(size_t) i] = (float) (layout.thumbnails[(size_t) i].getX() - 8);
    layout.barEdges[8] = (float) (layout.thumbnails[7].getRight() - 8);
    return layout;
}

int barAt(const Layout& layout, int x)
{
    for (int i = 0; i < 8; ++i)
        if (layout.thumbnails[(size_t) i].getRight() > x)
            return i;
    return 7;
}

int quarterIndexAt(const Layout& layout, int x)
{
    const int bar = barAt(layout, x);
    const auto& thumb = layout.thumbnails[(size_t) bar];
    const float quarterWidth = (float) thumb.getWidth() * 0.25f;
    // A gap belongs to the bar on its right, which makes this negative there; the clamp below
    // turns it into quarter 0.
    const int quarter = quarterWidth > 0.0f ? (int) std::floor((float) (x - thumb.getX()) / quarterWidth) : 0;
    return bar * 4 + std::clamp(quarter, 0, 3);
}

int stepAtQuarter(const Layout& layout, int x) { return quarterIndexAt(layout, x) * 4; }

bool hasMovedFarEnough(juce::Point<int> press, juce::Point<int> now)
{
    return std::lround(press.getDistanceFrom(now)) >= dragThreshold;
}

StepRange regionFromQuarters(int anchorQuarter, int quarter)
{
    const int lo = std::min(quarter, anchorQuarter);
    const int hi = std::max(quarter, anchorQuarter);
    StepRange range;
    // Both end quarters are included whichever way the drag went: anchor 5 and quarter 3 give
    // steps 12 to 24.
    range.start = lo < 0 ? 0 : std::min(lo * 4, 127);
    range.end = std::min(hi * 4 + 4, 128);
    if (range.end <= range.start)
        range.end = range.start + 1;
    return range;
}

bool isInsideRegion(int quarterStep, int regionStart, int regionEnd)
{
    // A negative start means no region, and the end is then ignored.
    const int start = regionStart >= 0 ? regionStart : 0;
    const int end = regionStart >= 0 ? regionEnd : 128;
    return quarterStep < end && quarterStep + 4 > start;
}

namespace
{
float stepX(const Layout& layout, int step)
{
    // Step 128 has no thumbnail of its own, so it maps to the last one's right edge.
    if (step >= 128)
        return (float) layout.thumbnails[7].getRight();
    const auto& thumb = layout.thumbnails[(size_t) std::clamp(step / 16, 0, 7)];
    return (float) thumb.getX() + (float) thumb.getWidth() * 0.0625f * (float) (std::max(step, 0) % 16);
}
} // namespace

juce::Rectangle<float> regionOutline(const Layout& layout, int regionStart, int regionEnd)
{
    const int start = regionStart >= 0 ? regionStart : 0;
    const int end = regionStart >= 0 ? regionEnd : 128;
    const float xs = stepX(layout, start);
    const float xe = stepX(layout, end);
    const auto top = (float) layout.thumbnails[0].getY();
    const auto bottom = (float) layout.thumbnails[0].getBottom();
    return { xs + 1.5f, top + 1.5f, std::max(xe - xs - 3.0f, 0.0f), std::max(bottom - top - 3.0f, 0.0f) };
}

juce::Rectangle<int> playheadBounds(const Layout& layout, bool playing, int bar, int loopStart, int loopEnd,
                                    double loopProgress)
{
    if (! playing || bar < 0 || bar > 7)
        return {};
    const double length = loopEnd - loopStart + 1;
    // Progress within this bar alone: for loop 2 to 5, bar 4 and progress 0.625, (0.625 - 2/4) * 4
    // is 0.5, half the bar's width.
    const double t = length > 0.0 ? std::clamp((loopProgress - (bar - loopStart) / length) * length, 0.0, 1.0) : 0.0;
    const auto& thumb = layout.thumbnails[(size_t) bar];
    return { (int) std::lround(thumb.getX() + 1.0), (int) std::lround(thumb.getBottom() + 4.5),
             (int) std::lround((thumb.getWidth() - 2.0) * t), 2 };
}

int nextBarForDoubleClick(const DoubleClick& click)
{
    if (click.projectSyncEnabled || ! click.shownPadIsPlaying || click.loopStart > click.loopEnd)
        return -1;
    if (click.clickedBar < click.loopStart || click.clickedBar > click.loopEnd)
        return -1;
    if (click.processorSyncEnabled || ! click.transportPlaying)
        return -1;
    // Counted from the loop's start: bar 4 in a loop from 2 gives 2.
    return click.clickedBar - click.loopStart;
}
} // namespace quillon::overview
