#pragma once

#include <juce_core/juce_core.h>

namespace quillon::platform
{
// The "Volumes" root of a folder tree: the first of quillon::paths::volumesFolderCandidates that
// exists, or an empty File when none does.
juce::File volumesFolder();

// The first folder of the list that exists as a folder; an empty File when none does.
juce::File firstExistingFolder(const juce::Array<juce::File>& candidates);
} // namespace quillon::platform
