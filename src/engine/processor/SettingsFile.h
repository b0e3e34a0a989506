#pragma once

#include <atomic>
#include <cstddef>

#include <juce_data_structures/juce_data_structures.h>

namespace quillon
{
// The per-user settings file, shared by every instance in every process. A save changes on disk
// only the keys this store changed since it last read the file, on top of what the file holds at
// that moment (read again under a lock beside the file), so instances never undo each other's
// settings. A file that cannot be read is kept aside as "<name>.bad" before anything is written
// over it, and the values still readable in it are taken up.
//
// The framework's own save is switched off (its writes would put back the whole of this store):
// save and saveIfNeeded here hide it, so call them on a SettingsFile (through a plain
// PropertiesFile they write nothing). The save timer and the destructor come here too.
class SettingsFile : public juce::PropertiesFile
{
public:
    // A settings file holds a few short values; a larger file is not read for values.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    explicit SettingsFile(const Options& options, std::size_t maxFileBytes = kMaxBytes);
    ~SettingsFile() override;

    bool saveIfNeeded();
    // False, with the change still to be saved, when the file was not written.
    bool save();

    // The settings file. It hides the framework's, which is empty: this class reads and writes the
    // file itself, through the guard for outside XML.
    const juce::File& getFile() const noexcept { return storedFile; }
    // Why the file could not be written ("no space left on the disk"), once per failed write since
    // the last call; empty text otherwise.
    juce::String takeSaveFailure();

    // Where an unreadable file was kept, or a default File when none was.
    const juce::File& keptUnreadableFile() const noexcept { return keptAside; }

    // How long a save waits for another instance's save; the change is tried again with the
    // next save, or by the save timer, which runs on until a save succeeds.
    static constexpr int lockWaitMs = 2000;

private:
    void timerCallback() override;
    // The values on disk now, with an unreadable file kept aside and its readable values taken;
    // false when an unreadable file could not be kept aside (then nothing may replace it).
    bool readStored(juce::StringPairArray& values);
    bool keepAside();

    const juce::File storedFile;
    const std::size_t maxBytes;
    juce::StringPairArray lastRead { false };
    juce::File keptAside;
    juce::String saveFailure;
    std::atomic<bool> saveFailed { false };
};
} // namespace quillon
