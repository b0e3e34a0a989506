#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

namespace quillon
{
// Writes the factory samples built into the program out to the factory Samples folder (one
// sub-folder per track), so that a lone plug-in bundle leaves its sounds on a new machine. The
// program itself plays them from memory (FactorySampleBytes): nothing waits for these files. Each
// file goes through the checked writer (written beside its place, synced, then renamed over it),
// so a reader never sees half a sample; a file that already holds the right bytes is left alone,
// a missing or damaged one is written again. A record beside the folder (".Samples.installed")
// keeps each file's state on disk and the build's digest of its bytes, so a file still in that
// state is known right from a stat, without inflating its sample or reading the file. Problems are
// reported on standard error and never thrown.
class FactorySampleInstaller
{
public:
    // Resource names of factory samples: this prefix, the track folder, "/", the file name, then
    // "_sealed" (for example "factory/KICK/Kick 01 Punch.wav_sealed").
    static constexpr const char* resourcePrefix = "factory/";
    static constexpr const char* resourceSuffix = "_sealed";

    // How long the background install leaves the disk alone for the start kit, at most, and how
    // long the last instance's end waits for it to stop.
    static constexpr int startKitGraceMs = 2000;
    static constexpr int stopTimeoutMs = 3000;

    struct Result
    {
        int written = 0; // files created or replaced
        int unchanged = 0; // files that already held the right bytes
        int failed = 0; // files that could not be written
        bool stopped = false; // `shouldStop` said so before every file was checked
    };

    // Installs into `folder` now, on the calling thread. `shouldStop` (when set) is asked before
    // each file.
    static Result install(const juce::File& folder, const std::function<bool()>& shouldStop = {});

    // Makes `file` hold its shipped bytes when it is a factory sample of `folder` and does not, as
    // install() would; for readers that need the file itself before the background install is
    // done. True when the file holds them now; false for any other file, or one that cannot be
    // written.
    static bool repair(const juce::File& folder, const juce::File& file);

    // Installs into paths::factorySamplesFolder() on a worker of its own, at idle processor and
    // disk priority, once the start kit plays (startKitPlayable) or startKitGraceMs have passed;
    // once per process and folder, so later instances find it done. Each instance keeps the
    // returned hold: when the last one lets go, a worker still running is stopped before its next
    // file and waited for (stopTimeoutMs at most), so it never outlives the loaded program.
    static std::shared_ptr<const void> installInBackground();
    // The start kit's tables are with the engine: the background install may use the disk.
    static void startKitPlayable();
    // Waits until no background install runs, at most `timeoutMs`; true when none runs.
    static bool waitForBackgroundInstall(int timeoutMs);

    // The path below the Samples folder ("KICK/Kick 01 Punch.wav") of a factory sample resource;
    // empty for any other resource, or for a name that would leave its track folder.
    static juce::String relativePathOf(const juce::String& resourceName);
};
} // namespace quillon
