/*
 * Works out where pads, names, badges and panels go, and answers questions about hits, the queued
 * mark and dragged pad text. The functions keep no state: the result follows from the arguments.
 * queuedMarkFor joins the countdown and the blink test into one value.
 */
#include "ui/beateditor/PadStripRules.h"

#include <cmath>

#include "model/NoteNames.h"
#include "model/Sizes.h"

namespace quillon::padstrip
{
juce::Rectangle<int> padBounds(int index, int stripWidth)
{
    // The 24 is the three gaps of 8: a strip 424 wide gives pads of 100, and index 5 lands at x
    // 108, y 130.
    const int padW = (stripWidth - 24) / 4;
    return { (padW + 8) * (index % 4), 195 - (index / 4) * 65, padW, padHeight };
}

juce::Rectangle<int> panelBounds(int stripWidth, int stripHeight)
{
    return { 0, panelTop, stripWidth, std::max(0, stripHeight - panelTop) };
}

juce::Rectangle<int> nameArea(int numberWidth, int w)
{
    return { numberWidth + 15, 5, std::max(0, w - numberWidth - 24), 20 };
}

juce::Rectangle<int> badgeArea(int noteWidth, int h) { return { 8, h - 24, std::max(noteWidth, 18) + 10, 17 }; }

bool isInLockZone(juce::Point<int> p, int w, int h)
{
    // Half-open on both axes: a 100 x 59 pad has x 72..93 and y 33..54.
    return p.x >= w - 28 && p.x < w - 6 && p.y >= h - 26 && p.y < h - 4;
}

bool isInBadgeZone(juce::Point<int> p, juce::Rectangle<int> badge)
{
    return p.x >= badge.getX() - 2 && p.x < badge.getRight() + 2 && p.y >= badge.getY() - 2
           && p.y < badge.getBottom() + 2;
}

int queueCountdown(double position)
{
    // The negated test also catches NaN, which fails every comparison.
    if (! (position >= 0.0))
        return 0;
    // Position 6.5 is 2.5 beats into its bar, and ceil(1.5) gives 2.
    const double inBar = position - 4.0 * std::trunc(position / 4.0);
    const int countdown = (int) std::ceil(4.0 - inBar);
    if (countdown >= 5)
        return 0;
    return countdown < 2 ? 1 : countdown;
}

bool isQueueBlinkPhase(double position) { return position - std::floor(position) < 0.25; }

QueuedMark queuedMarkFor(int index, int nextBeat, double position)
{
    if (nextBeat < 0 || index != nextBeat)
        return {};
    return { true, isQueueBlinkPhase(position), queueCountdown(position) };
}

juce::String noteText(int note) { return noteName(note); }

int padFromDragDescription(const juce::var& description)
{
    if (! description.isString())
        return -1;
    const auto text = description.toString();
    // "7" passes but "07" does not; two digits at most also keep getIntValue from overflowing.
    if (text.isEmpty() || text.length() > 2 || ! text.containsOnly("0123456789")
        || (text.length() == 2 && text[0] == '0'))
        return -1;
    const int pad = text.getIntValue();
    return pad < kNumPads ? pad : -1;
}
} // namespace quillon::padstrip
