/*
 * Copies one track's sample state into a plain value and works out from it what the label, arrows,
 * sample list and waveform show. readTrackSampleChoice() takes the copy; the other functions work
 * on it or on a bare path and keep nothing between calls. The disk is looked at in
 * isValidOwnSample() alone, which the cycle and the list both ask, so they agree on whether option
 * 0 is offered. Options count from 1 for factory samples, while the array behind them counts from
 * 0.
 */
#include "ui/instrument/TrackSampleChoice.h"

#include <algorithm>

#include "engine/samples/FactorySamples.h"
#include "engine/samples/TrackSamples.h"

namespace quillon
{
namespace
{
// Paths come from saved states too; a relative one must not trip the file class.
juce::String nameWithoutExtension(const juce::String& path)
{
    return juce::File::createFileWithoutCheckingPath(path).getFileNameWithoutExtension();
}

juce::String factoryName(const TrackSampleChoice& choice, int option)
{
    // Checks the array itself, not factoryCount, so a count larger than the array gives an empty
    // name instead of a read past the end.
    return option >= 1 && option <= choice.factorySamples.size()
               ? choice.factorySamples.getReference(option - 1).getFileNameWithoutExtension()
               : juce::String();
}
} // namespace

TrackSampleChoice readTrackSampleChoice(const TrackSamples& samples, int track)
{
    if (track < 0 || track >= kNumTracks)
        return {};
    const auto t = (size_t) track;
    // The values follow the field order of TrackSampleChoice; reordering its fields means
    // reordering these too.
    TrackSampleChoice choice { samples.customKitOption[t],
                               samples.customKitPath[t],
                               samples.factorySamples[t],
                               samples.factorySampleCount[t],
                               {} };
    // createLegalFileName() drops characters such as slashes, so the saved name is taken as one
    // file name and not as a subpath.
    if (const auto missing = samples.missingFactorySample(track); missing.isNotEmpty())
        choice.missingFactoryPath = samples.factorySamplesFolder.getChildFile(factoryTrackFolderName(track))
                                        .getChildFile(juce::File::createLegalFileName(missing))
                                        .getFullPathName();
    return choice;
}

bool isValidOwnSample(const juce::String& path)
{
    // The relative path is turned away before the juce::File is built, as that constructor asserts
    // on one in debug builds.
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return false;
    const juce::File file(path);
    return file.exists() && ! file.isDirectory();
}

std::vector<int> sampleOptionCycle(const TrackSampleChoice& choice)
{
    std::vector<int> options;
    if (isValidOwnSample(choice.customPath))
        options.push_back(0);
    for (int n = 1; n <= choice.factoryCount; ++n)
        options.push_back(n);
    return options;
}

std::optional<int> steppedSampleOption(const TrackSampleChoice& choice, int delta)
{
    const auto options = sampleOptionCycle(choice);
    const int count = (int) options.size();
    if (count == 0)
        return std::nullopt;
    const auto found = std::find(options.begin(), options.end(), choice.option);
    // With options 1, 2, 3 and a chosen option 0 whose file is gone, the position is 0: a delta of
    // +1 gives option 2, and -1 wraps to option 3.
    const int position = found == options.end() ? 0 : (int) (found - options.begin());
    // The delta is -1 or +1; the modulo keeps any other step inside the cycle too.
    const int next = ((position + delta) % count + count) % count;
    return options[(size_t) next];
}

juce::String chosenSamplePath(const TrackSampleChoice& choice)
{
    if (choice.option == 0)
        return choice.customPath;
    // Both the count and the array size are checked because getReference() needs an index that
    // exists.
    if (choice.option >= 1 && choice.option <= choice.factoryCount && choice.option <= choice.factorySamples.size())
        return choice.factorySamples.getReference(choice.option - 1).getFullPathName();
    return choice.missingFactoryPath;
}

juce::String sampleLabelText(const TrackSampleChoice& choice)
{
    if (choice.option == 0)
        return choice.customPath.isEmpty() ? juce::String("Custom (empty)") : nameWithoutExtension(choice.customPath);
    if (choice.option >= 1 && choice.option <= choice.factoryCount)
        return factoryName(choice, choice.option);
    if (choice.missingFactoryPath.isNotEmpty())
        return nameWithoutExtension(choice.missingFactoryPath);
    return "Option " + juce::String(choice.option);
}

juce::String sampleStatusText(const juce::String& path, std::optional<bool> fileThere)
{
    if (path.isEmpty())
        return "No sample loaded";
    // A look still on its way counts as found, so "not found" waits for a definite answer.
    if (fileThere.value_or(true))
        return {};
    return juce::File::createFileWithoutCheckingPath(path).getFileName() + " not found";
}

std::vector<SampleListRow> sampleListRows(const TrackSampleChoice& choice)
{
    std::vector<SampleListRow> rows;
    if (isValidOwnSample(choice.customPath))
        rows.push_back({ nameWithoutExtension(choice.customPath) + "  (user)", 0 });
    for (int i = 0; i < choice.factoryCount; ++i)
        rows.push_back({ factoryName(choice, i + 1), i + 1 });
    return rows;
}
} // namespace quillon
