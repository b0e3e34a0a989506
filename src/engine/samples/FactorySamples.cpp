/*
 * Builds a track's list of factory samples from two sources: the WAV files in its folder on disk
 * and the names held in the program's own bytes. The track number gives the folder name both
 * lookups start from. Each list is sorted by the same rule, and the merged one is sorted again, so
 * a position in it does not depend on which source supplied a file.
 */
#include "engine/samples/FactorySamples.h"

#include <algorithm>

#include "kits/FactorySampleBytes.h"
#include "model/Sizes.h"

namespace quillon
{
const char* factoryTrackFolderName(int track) noexcept
{
    static constexpr const char* names[kNumTracks] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O_HAT",
                                                       "L_TOM", "M_TOM", "H_TOM", "RIDE", "CRASH", "CABASA" };
    return track >= 0 && track < kNumTracks ? names[track] : "";
}

namespace
{
// By full path without regard to case; ties by exact path, so the order never depends on the file
// system.
void sortByPath(juce::Array<juce::File>& samples)
{
    // The sort is not stable, so names equal but for case need the second comparison: "A.wav" then
    // comes before "a.wav".
    std::sort(samples.begin(), samples.end(), [](const juce::File& a, const juce::File& b) {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();
        const auto byCase = pathA.compareIgnoreCase(pathB);
        return byCase != 0 ? byCase < 0 : pathA.compare(pathB) < 0;
    });
}
} // namespace

juce::Array<juce::File> listFactorySamples(const juce::File& trackFolder)
{
    juce::Array<juce::File> samples;
    if (! trackFolder.isDirectory())
        return samples;

    for (const auto& file :
         trackFolder.findChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*"))
        if (file.getFileExtension().equalsIgnoreCase(".wav"))
            samples.add(file);
    sortByPath(samples);
    return samples;
}

juce::Array<juce::File> factorySamplesOfTrack(const juce::File& factoryFolder, int track)
{
    auto samples = listFactorySamples(factoryFolder.getChildFile(factoryTrackFolderName(track)));
    // A sample already written to disk is in the list under the same path and is not added twice.
    for (const auto& shipped : shippedFactorySamples(factoryFolder, track))
        if (! samples.contains(shipped))
            samples.add(shipped);
    sortByPath(samples);
    return samples;
}

juce::Array<juce::File> shippedFactorySamples(const juce::File& factoryFolder, int track)
{
    juce::Array<juce::File> samples;
    const juce::String prefix = juce::String(factoryTrackFolderName(track)) + "/";
    // A track out of range has an empty folder name, which leaves only the slash.
    if (prefix.length() == 1)
        return samples;
    for (const auto& relative : FactorySampleBytes::relativePaths())
        if (relative.startsWith(prefix) && relative.endsWithIgnoreCase(".wav"))
            samples.add(factoryFolder.getChildFile(relative));
    sortByPath(samples);
    return samples;
}
} // namespace quillon
