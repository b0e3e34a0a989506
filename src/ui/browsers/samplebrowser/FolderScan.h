#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "ui/browsers/samplebrowser/Entry.h"

namespace quillon::samplebrowser
{
using Batch = std::shared_ptr<std::vector<Entry>>;

// Sorts by file name with extension: natural order (digit runs by value), letter case ignored.
void sortByNaturalName(juce::Array<juce::File>& files);

// The folder's direct, visible child files whose extension a track sample can have, in any case,
// in natural name order. Subfolders are not entered. Stops early, with what it has, once
// `shouldStop` says so.
juce::Array<juce::File> listSampleCandidates(const juce::File& folder, const std::function<bool()>& shouldStop);

// The folder's direct, visible subfolders in natural name order; empty once `shouldStop` says so.
juce::Array<juce::File> listSubfolders(const juce::File& folder, const std::function<bool()>& shouldStop);

// Reads the header of every candidate and keeps the files a track can play. Kept files go out in
// batches of `batchSize` through `post(batch, leftOutSoFar, isFinal)`; the last batch is posted
// final, empty when nothing is left over. Returns false, having posted nothing more, when
// `shouldStop` said so before a file.
bool scanFolder(const juce::File& folder, const std::function<bool()>& shouldStop,
                const std::function<void(Batch, int leftOut, bool isFinal)>& post, int batchSize = 100);
} // namespace quillon::samplebrowser
