#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon::padstrip
{
// The strip's grid: four columns of pads 8 px apart, rows 65 px apart from the bottom row at
// y 195, so pad 1 sits bottom left and pad 16 top right. The side panels share the area below.
inline constexpr int padsAreaHeight = 254;
inline constexpr int panelTop = 262;
inline constexpr int padHeight = 59;

juce::Rectangle<int> padBounds(int index, int stripWidth);
juce::Rectangle<int> panelBounds(int stripWidth, int stripHeight);

// Geometry inside one pad of size w x h. numberWidth and noteWidth are the measured text widths.
juce::Rectangle<int> nameArea(int numberWidth, int w);
juce::Rectangle<int> badgeArea(int noteWidth, int h);
bool isInLockZone(juce::Point<int> p, int w, int h);
bool isInBadgeZone(juce::Point<int> p, juce::Rectangle<int> badge);

// The queued pad's mark at play position `position` (beats): the beats left in the bar, 4 on its
// first beat down to 1 on its last, and 0 for a negative position; it blinks in the first quarter
// of every beat.
int queueCountdown(double position);
bool isQueueBlinkPhase(double position);

struct QueuedMark
{
    bool queued = false;
    bool blink = false;
    int countdown = 0;

    bool operator==(const QueuedMark& o) const noexcept
    {
        return queued == o.queued && blink == o.blink && countdown == o.countdown;
    }
    bool operator!=(const QueuedMark& o) const noexcept { return ! operator==(o); }
};

// The mark of pad `index` while the player reports `nextBeat` (negative: none) at `position`.
QueuedMark queuedMarkFor(int index, int nextBeat, double position);

// The pad's MIDI note as the badge shows it ("C3" for 60); empty outside 0..127.
juce::String noteText(int note);

// The pad index a drag description names: only the plain decimal text of 0..15 that the strip's
// own drags carry; -1 for anything else.
int padFromDragDescription(const juce::var& description);
} // namespace quillon::padstrip
