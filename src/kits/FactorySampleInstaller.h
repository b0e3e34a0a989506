#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// Writes the factory samples built into the program out to the factory Samples folder (one
// sub-folder per track), so that a lone plug-in bundle has its sounds on a new machine. Each file
// is written beside its place and then renamed over it, so a reader never sees half a sample; a
// file that already holds the right bytes is left alone. A record beside the folder (".Samples.installed")
// keeps each file's state on disk and the build's digest of its bytes, so a file still in that
// state is known right from a stat, without inflating its sample or reading the file. Problems are
// reported on standard error and never thrown. Message thread (or any one thread at a time).
class FactorySampleInstaller
{
public:
    // Resource names of factory samples: this prefix, the track folder, "/", the file name, then
    // "_sealed" (for example "factory/KICK/Kick 01 Punch.wav_sealed").
    static constexpr const char* resourcePrefix = "factory/";
    static constexpr const char* resourceSuffix = "_sealed";

    struct Result
    {
        int written = 0; // files created or replaced
        int unchanged = 0; // files that already held the right bytes
        int failed = 0; // files that could not be written
    };

    // Installs into paths::factorySamplesFolder(), doing the work only once per process and
    // folder: later calls (a second plug-in instance) return at once.
    static void installOnce();

    // Installs into `folder` now.
    static Result install(const juce::File& folder);

    // The path below the Samples folder ("KICK/Kick 01 Punch.wav") of a factory sample resource;
    // empty for any other resource, or for a name that would leave its track folder.
    static juce::String relativePathOf(const juce::String& resourceName);
};
} // namespace quillon
