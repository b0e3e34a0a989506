#pragma once

#include <map>

#include <juce_core/juce_core.h>

#include "kits/import/JobContext.h"
#include "kits/import/Zone.h"

namespace quillon::kitimport
{
// A search folder's walk stops after this many entries.
inline constexpr std::size_t maxIndexedEntries = 200000;

// A job's answers per sample reference (`Zone::samplePath`), misses included.
using SearchCache = std::map<juce::String, juce::String>;

// The preset's folder and its ancestors, at most `count` of them, stopping before the home
// folder and the file-system root.
juce::StringArray presetSearchFolders(const juce::File& preset, int count);

// The path when it names a file; else the first file (by name) beside it whose name matches in
// any letter case; else empty. A leading '~' stands for the home folder.
juce::String resolveCaseInsensitive(const juce::String& path);

// The first file called `fileName` (any letter case) under the search folders, each indexed once
// per job into the context; empty when none. Reports progress and stops a walk on cancel.
juce::String findSamplesInFolder(const juce::String& fileName, JobContext& context, const juce::StringArray& folders);

// Finds the zone's sample, once per sample reference. Reports `progressText` before a search that
// the cache does not answer. True when the zone needed a search (the job then checks cancel).
bool findZoneSample(Zone& zone, JobContext& context, const juce::StringArray& folders, SearchCache& cache,
                    const juce::String& progressText);
} // namespace quillon::kitimport
