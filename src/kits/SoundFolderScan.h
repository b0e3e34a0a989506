#pragma once

#include <functional>
#include <optional>

#include <juce_audio_formats/juce_audio_formats.h>

#include "kits/FolderPool.h"

namespace quillon
{
// The walk and sorting of one sound-folder scan, apart from the thread that runs it.
//
// Files matching the sound extensions (without regard to case) are examined depth first, each
// folder's entries in name order, a linked folder at most once; the walk stops after
// `maxExaminedFiles`. Each file is classified by its name, and by its audio when the name says
// nothing or only "tom". `shouldStop` is asked before every entry; when it says stop, the result
// is empty. A folder that is missing gives a ready, empty pool.
std::optional<FolderPool> scanSoundFolder(const juce::File& folder, juce::AudioFormatManager& formats,
                                          const std::function<bool()>& shouldStop, int maxExaminedFiles);

// Whether a file name has one of the extensions the scan looks at.
bool isSoundFileName(const juce::String& fileName);
} // namespace quillon
