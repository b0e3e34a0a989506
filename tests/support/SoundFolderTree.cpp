/*
 * Creates fixture files below a root folder, making parent folders as needed: 22050 Hz, 16-bit
 * sine files through writeAudioFile, or plain text under whatever name is given.
 */
#include "support/SoundFolderTree.h"

#include "support/DrumSounds.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
juce::File SoundFolderTree::thump(const juce::String& relativePath, double seconds, double frequency) const
{
    // tone takes the frequency before the length, the reverse of the order here.
    return tone(relativePath, frequency, seconds);
}

juce::File SoundFolderTree::tone(const juce::String& relativePath, double frequency, double seconds) const
{
    const auto file = root.getChildFile(relativePath);
    file.getParentDirectory().createDirectory();
    writeAudioFile(file, drumsounds::sine(22050.0, frequency, seconds, 4.0), 22050.0, 16);
    return file;
}

juce::File SoundFolderTree::notAudio(const juce::String& relativePath) const
{
    const auto file = root.getChildFile(relativePath);
    file.getParentDirectory().createDirectory();
    file.replaceWithText("no audio here");
    return file;
}
} // namespace quillon::test
