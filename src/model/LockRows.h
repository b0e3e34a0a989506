#pragma once

#include <cstdint>

#include <juce_data_structures/juce_data_structures.h>

#include "model/LockTypes.h"

namespace quillon
{
using LockRow = uint8_t[kNumSteps];

// The stored text of one lock row: 256 lower-case hex digits, two per step, high digit first; the
// empty text when the row holds no lock (such a row is not stored).
juce::String encodeLockRow(const LockRow& row);

// A stored text back into a row. Step s takes the digits at 2s and 2s + 1 when both are there, else 0;
// only '0'..'9' and 'a'..'f' are digits, any other character (upper case too) reads as 0;
// characters past the 256th are ignored.
void decodeLockRow(const juce::String& text, LockRow& out);

// The stored locks of a pad from the StepLocks node; an invalid node or missing property reads as unlocked.
void readStepLocks(locks::Lane& out, const juce::ValueTree& stepLocks, int beat);
} // namespace quillon
