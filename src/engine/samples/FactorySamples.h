#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// The name of track t's folder inside the factory samples folder ("KICK" .. "CABASA").
const char* factoryTrackFolderName(int track) noexcept;

// The WAV files of one factory track folder, in the order that kit options count them: "*.wav"
// matched without regard to case, sub-folders and hidden files left out, sorted by full path
// without regard to case (ties by exact path, so the order never depends on the file system).
// Empty when the folder is missing or is not a folder.
juce::Array<juce::File> listFactorySamples(const juce::File& trackFolder);

// The factory samples the program ships for track t, as the files they are in `factoryFolder`, in
// the order listFactorySamples gives them once they are written there. Known without the disk.
juce::Array<juce::File> shippedFactorySamples(const juce::File& factoryFolder, int track);

// Track t's factory sample list: the files of its folder in `factoryFolder` (listFactorySamples)
// and the samples the program ships for it, written there yet or not (they play from memory), in
// the listing's order. Once the shipped samples are written out it is the folder's listing, so
// kit options pick the same files at the first start as at later ones.
juce::Array<juce::File> factorySamplesOfTrack(const juce::File& factoryFolder, int track);
} // namespace quillon
