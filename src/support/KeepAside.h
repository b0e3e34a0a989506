#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// Keeps a copy of `file`, which could not be read, beside it as "<name>.bad" before anything is
// written over it. An earlier copy with the same bytes is that copy; a different one is never
// replaced (the new copy takes a free name beside it). Only a regular file is copied, and only
// one of those is compared: a FIFO or a device there would block the read for good.
// Returns the copy, or an empty File when none could be kept.
juce::File keepUnreadableAside(const juce::File& file);
} // namespace quillon
