#pragma once

#include <vector>

#include <sys/resource.h>

#include <juce_core/juce_core.h>

namespace quillon::test
{
// File size limits at which writing a document of `documentBytes` runs out of room: far below it,
// inside its last 16 KB buffer, and one byte short.
std::vector<rlim_t> shortWriteLimits(juce::int64 documentBytes);

// The temporary files of the user file writer left in `folder`.
juce::StringArray temporaryFilesIn(const juce::File& folder);

// The file's bytes, or "<missing>" when it cannot be read.
juce::MemoryBlock fileBytes(const juce::File& file);
} // namespace quillon::test
