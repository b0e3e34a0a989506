#pragma once

#include <juce_core/juce_core.h>

// Temporary files of saves that were killed midway (a crash, a power cut) are removed at the next
// start, in every folder the program saves into.
namespace quillon::leftovers
{
// No save runs this long without writing to its temporary file; an older one was left behind.
inline const juce::RelativeTime kStaleAfter = juce::RelativeTime::hours(1.0);

// The folders the program saves into: settings, session, presets, kits, motions, and the exports,
// imported and factory sample folders with their sub-folders.
juce::Array<juce::File> savedFileFolders();

// Removes the stale temporary files of the user file writer in `folders`; returns how many went.
int removeStaleTemporaryFiles(const juce::Array<juce::File>& folders);

// Once per process, at the first start of an instance.
void removeOnceAtStart();
} // namespace quillon::leftovers
