/*
 * Fills folders with small sine WAV files and named pipes for tests.
 */
#include "support/SampleFolderFiles.h"

#include <sys/stat.h>

#include "support/TestWavFiles.h"

namespace quillon::test
{
bool writeShortWavs(const juce::File& folder, int count, const juce::String& prefix, int frames)
{
    folder.createDirectory();
    // Numbering starts at 1. The first failed write ends the loop, and the files written before it
    // stay.
    for (int i = 1; i <= count; ++i)
        if (! writeSineWav(folder.getChildFile(prefix + " " + juce::String(i) + ".wav"), 44100.0, 1, frames))
            return false;
    return true;
}

bool makeFifo(const juce::File& file) { return ::mkfifo(file.getFullPathName().toRawUTF8(), 0600) == 0; }
} // namespace quillon::test
