#pragma once

#include <memory>

#include <juce_core/juce_core.h>

namespace quillon
{
// The factory samples built into the program, by their path below the factory Samples folder
// ("KICK/Kick 01 Punch.wav"). A sample's bytes (the whole WAV file) are inflated once for the
// whole process and shared, read-only, by everything that holds them at the same time: the
// instances playing it and the writer putting it on disk. They go with the last holder. Any
// thread but the audio thread.
class FactorySampleBytes
{
public:
    // The path below the Samples folder of every factory sample, in the order the program holds them.
    static const juce::StringArray& relativePaths();

    // The path below `folder` of `file` when it is the place of a factory sample in that factory
    // Samples folder (its track folder and file name as shipped); empty for any other file. Looks
    // at no disk.
    static juce::String relativePathIn(const juce::File& folder, const juce::File& file);

    // The sample's bytes; null when the program has no sample of that path, or its resource is
    // damaged (inflates to nothing).
    static std::shared_ptr<const juce::MemoryBlock> of(const juce::String& relativePath);

    // The build's digest of the sample's bytes (0 when there is no such sample), known without
    // inflating it.
    static uint64_t digestOf(const juce::String& relativePath);

    // How many times a sample was inflated in this process.
    static int inflations() noexcept;
};
} // namespace quillon
