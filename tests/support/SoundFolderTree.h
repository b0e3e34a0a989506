#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Writes sound-folder fixtures below a folder: real short WAVs for sounds whose audio is
// analysed, and files that are not audio at all for sounds that must be decided by name alone
// (opening one would skip it).
struct SoundFolderTree
{
    explicit SoundFolderTree(juce::File rootFolder) : root(std::move(rootFolder)) { root.createDirectory(); }

    // A 60 ms low sine thump (KICK by sound) at `relativePath`.
    juce::File thump(const juce::String& relativePath, double seconds = 0.06, double frequency = 60.0) const;
    // A sine at `frequency` lasting `seconds` (for tones and lengths).
    juce::File tone(const juce::String& relativePath, double frequency, double seconds) const;
    // A file with the name but no audio in it.
    juce::File notAudio(const juce::String& relativePath) const;

    juce::File root;
};
} // namespace quillon::test
