#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "kits/import/ImportClassification.h"
#include "kits/import/Result.h"

namespace quillon::kitimport
{
// Gives a read sound its category and brightness; classifySound unless a test passes another.
using SoundClassifier = std::function<void(Sound&, juce::AudioFormatReader&)>;

// Reads the preset, finds its samples, merges its zones into sounds, reads and classifies them
// and suggests one per track. Never throws: a reader's error, or any other, gives `failed`.
Result parsePreset(const juce::File& preset, const std::function<bool()>& shouldCancel,
                   const std::function<void(const juce::String&)>& progress, const SoundClassifier& classify);
Result parsePreset(const juce::File& preset, const std::function<bool()>& shouldCancel,
                   const std::function<void(const juce::String&)>& progress);

// Where a job's messages land, on the message thread.
class ImportJobListener
{
public:
    virtual ~ImportJobListener() = default;
    virtual void importProgress(const juce::String& text) = 0;
    virtual void importFinished(std::shared_ptr<const Result> result) = 0;
};

// The body of an import thread: parses the preset and posts its progress and result to the
// message thread, where they reach `listener` only while `alive` holds. `cancelled` stops it at
// its next check. The listener is never touched on the job's thread.
void runImportJob(const juce::File& preset, std::shared_ptr<std::atomic<bool>> alive,
                  std::shared_ptr<std::atomic<bool>> cancelled, ImportJobListener* listener,
                  const SoundClassifier& classify = classifySound);
} // namespace quillon::kitimport
