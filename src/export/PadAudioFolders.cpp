/*
 * Names, makes and removes the temporary folders for pad audio; the constructor only picks a
 * unique name, so makeBeatFolder has to succeed before anything is written into a pad's folder.
 */
#include "export/PadAudioFolders.h"

#include "engine/samples/ConversionFolder.h"

namespace quillon
{
PadAudioFolders::PadAudioFolders()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("Korvanta_pads_" + juce::Uuid().toString()))
{
}

PadAudioFolders::~PadAudioFolders() { conversionfolder::remove(folder); }

juce::File PadAudioFolders::beatFolder(int beat) const { return folder.getChildFile("beat_" + juce::String(beat)); }

juce::File PadAudioFolders::processedFile() const { return folder.getChildFile("audioProcess.wav"); }

bool PadAudioFolders::makeRoot() { return conversionfolder::makePrivate(folder); }

bool PadAudioFolders::makeBeatFolder(int beat)
{
    if (! makeRoot())
        return false;
    const auto child = beatFolder(beat);
    // Asked before isDirectory, which follows links and would accept one to a folder elsewhere.
    if (child.isSymbolicLink())
        return false;
    return child.isDirectory() || child.createDirectory().wasOk();
}

std::mutex& PadAudioFolders::lockFor(int beat) noexcept
{
    return locks[(size_t) (beat >= 0 && beat < kNumPads ? beat : 0)];
}
} // namespace quillon
