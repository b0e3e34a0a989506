#pragma once

#include <array>
#include <mutex>

#include <juce_core/juce_core.h>

#include "model/Sizes.h"

namespace quillon
{
// The folders of rendered pad audio ("beat_<n>", holding "original.wav", "current.wav", "undo.wav"
// and "preview.wav") and the processed-audio file, inside one folder of this plug-in instance in
// the shared temporary directory. That folder is made private (0700) and refused when anything
// else sits at its name, so two instances never share a pad folder and no planted link is
// followed. A per-pad lock keeps a load-time copy and a render from writing one folder at once.
class PadAudioFolders
{
public:
    PadAudioFolders();
    ~PadAudioFolders(); // removes the folder, never following links

    const juce::File& root() const noexcept { return folder; }
    juce::File beatFolder(int beat) const; // named only
    juce::File processedFile() const; // "audioProcess.wav"
    // Makes the private root and the pad's folder; false when either cannot be used.
    bool makeBeatFolder(int beat);
    bool makeRoot();

    // The lock of a pad's folder; pads outside 0..15 share the lock of pad 0.
    std::mutex& lockFor(int beat) noexcept;

    PadAudioFolders(const PadAudioFolders&) = delete;
    PadAudioFolders& operator=(const PadAudioFolders&) = delete;

private:
    const juce::File folder;
    std::array<std::mutex, kNumPads> locks;
};
} // namespace quillon
