#pragma once

#include <functional>
#include <map>
#include <unordered_map>

#include <juce_core/juce_core.h>

namespace quillon::kitimport
{
// A search folder's index: lower-case file name to the full path of the first file of that name
// met in the walk.
using FolderIndex = std::unordered_map<juce::String, juce::String>;

// What one import job hands to the drum-rack reader and the sample search. Lives for one job.
struct JobContext
{
    std::function<bool()> shouldCancel; // true once the job should stop
    std::function<void(const juce::String&)> progress; // progress texts for the import view
    std::map<juce::String, FolderIndex> folderIndexes; // filled lazily, one entry per folder searched

    bool cancelled() const { return shouldCancel != nullptr && shouldCancel(); }
    void report(const juce::String& text) const
    {
        if (progress != nullptr)
            progress(text);
    }
};
} // namespace quillon::kitimport
