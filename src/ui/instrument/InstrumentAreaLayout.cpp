/*
 * Divides the instrument area into rectangles by integer arithmetic alone, so equal sizes give
 * equal layouts. forSize cuts pieces off the two ends of a band, and each cut shrinks what the
 * next one can take; the order of cuts therefore decides which buttons lose width first.
 * sampleListPanel works on the label rectangle that forSize leaves over.
 */
#include "ui/instrument/InstrumentAreaLayout.h"

#include <algorithm>

namespace quillon
{
namespace
{
using Rect = juce::Rectangle<int>;

// Takes up to `width` from the left or right end of a band, clipped to what the band still has.
Rect takeLeft(Rect& band, int width) { return band.removeFromLeft(std::min(width, band.getWidth())); }
Rect takeRight(Rect& band, int width) { return band.removeFromRight(std::min(width, band.getWidth())); }
} // namespace

InstrumentAreaLayout InstrumentAreaLayout::forSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    InstrumentAreaLayout l;

    const int header = std::min(h, 28);
    Rect band(0, 4, w, std::max(header - 8, 0));
    l.sends = takeRight(band, 72);
    takeRight(band, 4);
    l.lfo = takeRight(band, 72);
    takeRight(band, 4);
    l.drumKits = takeRight(band, 72);
    l.allAudio = takeLeft(band, 72);
    takeLeft(band, 4);
    l.allMidi = takeLeft(band, 72);
    takeLeft(band, 10);
    l.audition = takeLeft(band, 26);

    const int top = header + std::min(h - header, 8);
    const int bodyHeight = h - top;
    l.body = { 0, top, w, bodyHeight };
    // With w = 400 and h = 300 the header is 28 and top is 36, so the strip gets 272 * 4 / 10 =
    // 108 and the editor the remaining 156 from y = 144.
    const int stripHeight = std::min((h - header) * 4 / 10, bodyHeight);
    l.strip = { 0, top, w, stripHeight };
    l.editor = { 0, top + stripHeight, w, bodyHeight - stripHeight };

    Rect row(76, top + stripHeight + 4, std::max(w - 76, 0), std::max(std::min(bodyHeight - stripHeight, 24) - 8, 0));
    l.previous = takeLeft(row, 22);
    takeLeft(row, 4);
    takeRight(row, 4);
    l.mode = takeRight(row, 52);
    takeRight(row, 4);
    l.import = takeRight(row, 52);
    takeRight(row, 10);
    l.next = takeRight(row, 22);
    takeRight(row, 4);
    l.label = row;
    return l;
}

juce::Rectangle<int> sampleListPanel(juce::Rectangle<int> label, int areaWidth, int areaHeight, int rows)
{
    const int width = std::max(label.getWidth(), 160);
    const int x = label.getX() + width > areaWidth - 4 ? areaWidth - 4 - width : label.getX();
    const int y = label.getBottom() + 4;
    const int room = areaHeight - label.getY() - label.getHeight();
    // The 47 keeps at least 39 for the panel, exactly one row (19 + 20), even when the label sits
    // at the area's bottom.
    const int height = std::min(std::max(room, 47) - 8, rows * 19 + 20);
    return { x, y, width, height };
}
} // namespace quillon
