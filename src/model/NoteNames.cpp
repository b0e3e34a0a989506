/*
 * Joins the name of the note's place in the octave with its octave number: 61 gives C#, then 5 + 3
 * - 5 = 3.
 */
#include "model/NoteNames.h"

namespace quillon
{
juce::String noteName(int note, int octaveForMiddleC)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    if (note < 0 || note > 127)
        return {};
    return juce::String(names[note % 12]) + juce::String(note / 12 + octaveForMiddleC - 5);
}
} // namespace quillon
