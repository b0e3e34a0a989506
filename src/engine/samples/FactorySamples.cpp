#include "engine/samples/FactorySamples.h"

#include <algorithm>

#include "model/Sizes.h"

namespace quillon
{
const char* factoryTrackFolderName(int track) noexcept
{
    static constexpr const char* names[kNumTracks] = { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O_HAT",
                                                       "L_TOM", "M_TOM", "H_TOM", "RIDE", "CRASH", "CABASA" };
    return track >= 0 && track < kNumTracks ? names[track] : "";
}

juce::Array<juce::File> listFactorySamples(const juce::File& trackFolder)
{
    juce::Array<juce::File> samples;
    if (! trackFolder.isDirectory())
        return samples;

    for (const auto& file :
         trackFolder.findChildFiles(juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*"))
        if (file.getFileExtension().equalsIgnoreCase(".wav"))
            samples.add(file);

    std::sort(samples.begin(), samples.end(), [](const juce::File& a, const juce::File& b) {
        const auto& pathA = a.getFullPathName();
        const auto& pathB = b.getFullPathName();
        const auto byCase = pathA.compareIgnoreCase(pathB);
        return byCase != 0 ? byCase < 0 : pathA.compare(pathB) < 0;
    });
    return samples;
}
} // namespace quillon
