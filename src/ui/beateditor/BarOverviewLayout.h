#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

namespace quillon::overview
{
// Where the bar overview puts its eight bar thumbnails and the loop strip above them.
struct Layout
{
    juce::Rectangle<int> thumbnailArea;
    std::array<juce::Rectangle<int>, 8> thumbnails;
    juce::Rectangle<int> loopStrip;
    std::array<float, 9> barEdges {}; // strip x of each bar's left edge, then bar 7's right edge
};

Layout layOut(int width, int height);

// The bar under x: the first thumbnail whose right edge lies beyond x, else the last one.
int barAt(const Layout& layout, int x);
// bar * 4 + quarter under x (0..31).
int quarterIndexAt(const Layout& layout, int x);
// The first step of the quarter under x.
int stepAtQuarter(const Layout& layout, int x);

// A press counts as a drag once it has moved this far.
inline constexpr int dragThreshold = 16;
bool hasMovedFarEnough(juce::Point<int> press, juce::Point<int> now);

// A region drag from the anchor quarter to the quarter under the pointer, in steps: start
// inclusive, end exclusive, whole quarters, never past step 128 and never empty.
struct StepRange
{
    int start = -1;
    int end = -1;
};
StepRange regionFromQuarters(int anchorQuarter, int quarter);

// Whether a pop-up click on the quarter starting at `quarterStep` meets the region (no region: all steps).
bool isInsideRegion(int quarterStep, int regionStart, int regionEnd);

// The dashed region outline over the thumbnails (no region: all eight bars).
juce::Rectangle<float> regionOutline(const Layout& layout, int regionStart, int regionEnd);

// The playhead under bar `bar` of the loop start..end at loop progress 0..1; empty when it is
// not shown (not playing, or no bar known).
juce::Rectangle<int> playheadBounds(const Layout& layout, bool playing, int bar, int loopStart, int loopEnd,
                                    double loopProgress);

// The value for the player's `nextBar` after a double click on thumbnail `clickedBar` (-1 none),
// or -1 when the click queues nothing: the transport must run on its own clock and play the pad
// that is shown.
struct DoubleClick
{
    int clickedBar = -1;
    bool projectSyncEnabled = false;
    bool shownPadIsPlaying = false;
    int loopStart = 0;
    int loopEnd = 7;
    bool processorSyncEnabled = false;
    bool transportPlaying = false;
};
int nextBarForDoubleClick(const DoubleClick& click);
} // namespace quillon::overview
