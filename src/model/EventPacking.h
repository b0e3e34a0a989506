#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/BeatEvents.h"

namespace quillon
{
// Bytes per stored event: step, offset, velocity and ratchets as little-endian int32.
inline constexpr size_t kPackedEventSize = 16;

// The stored form of one track's events: the events in list order, 16 bytes each, no header.
// Ratchets are 0 when off, else the count clamped to 2..4.
juce::MemoryBlock packEventsV3(const std::vector<BeatEventV3>& events);

// Decodes every whole 16-byte record of `data` in stored order into `out` (replacing its content);
// trailing bytes are ignored. Fields are taken as stored; only the ratchet count is brought into 2..4.
void unpackEventsV3(const void* data, size_t size, std::vector<BeatEventV3>& out);

// As above from a property value: anything but a binary value of at least one record is no events.
std::vector<BeatEventV3> unpackEventsV3(const juce::var& value);

// The legacy text form: each event's ints joined by "," and followed by ";".
std::string formatIntLists(const std::vector<LegacyBeatEvent>& lists);

// The legacy text back into its int lists; the inverse of formatIntLists for every text that it
// writes. Of other text, an empty event is skipped and each number reads as String::getIntValue
// reads it (an empty one as 0).
std::vector<LegacyBeatEvent> parseIntLists(const juce::String& text);
} // namespace quillon
