#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quillon
{
// Where everything of the instrument area sits for its size: the header buttons, the body that
// the send and LFO pages fill, the track strip over the sound editor, and the sample row laid
// over the editor's top. Widths are clipped to what is left, so a small area never overlaps.
struct InstrumentAreaLayout
{
    juce::Rectangle<int> allAudio, allMidi, audition, drumKits, lfo, sends;
    juce::Rectangle<int> body, strip, editor;
    juce::Rectangle<int> previous, label, next, import, mode;

    static InstrumentAreaLayout forSize(int width, int height);
};

// The sample list's panel under the label (both in the area's coordinates): at least 160 wide,
// kept 4 inside the area's right edge, 19 per row plus 20 of margins, no taller than the room
// below the label allows.
juce::Rectangle<int> sampleListPanel(juce::Rectangle<int> label, int areaWidth, int areaHeight, int rows);
} // namespace quillon
