#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

namespace quillon
{
class TrackSamples;

// One track's sample choice as the processor keeps it: option 0 is the track's own file, n >= 1
// the n-th of its factory samples. The instrument area's label, arrows and sample list read it
// through the rules below, so they are tested without a window.
struct TrackSampleChoice
{
    int option = 1;
    juce::String customPath;
    juce::Array<juce::File> factorySamples;
    int factoryCount = 0;
    // Where the factory sample a saved state named, now gone from the list, would be; empty unless
    // the track is marked missing.
    juce::String missingFactoryPath;
};

TrackSampleChoice readTrackSampleChoice(const TrackSamples& samples, int track);

// The own file counts only while the path names something that exists and is no folder.
bool isValidOwnSample(const juce::String& path);

// The options the arrows cycle through: 0 first while the own file is valid, then 1 .. n.
std::vector<int> sampleOptionCycle(const TrackSampleChoice& choice);

// The option one step away (delta -1 or +1), wrapping both ways; an option not in the cycle
// counts as its first place. Nothing when the cycle is empty.
std::optional<int> steppedSampleOption(const TrackSampleChoice& choice, int delta);

// The file the chosen option names (a missing factory sample's too, so that its absence shows);
// empty when it names none.
juce::String chosenSamplePath(const TrackSampleChoice& choice);

// The sample label: the chosen file's name without extension (also of a missing factory sample),
// "Custom (empty)" for an own file not set, "Option <n>" for an option beyond the factory list.
juce::String sampleLabelText(const TrackSampleChoice& choice);

// The waveform's message for a chosen path, given whether a look at it found a file there (anything
// but a folder; see isValidOwnSample()): empty when it did or the look is still on its way, else why
// nothing shows.
juce::String sampleStatusText(const juce::String& path, std::optional<bool> fileThere);

// The rows of the sample list: the valid own file first, marked as the user's, then the factory
// samples; each with the option it picks.
struct SampleListRow
{
    juce::String name;
    int option = 0;
};
std::vector<SampleListRow> sampleListRows(const TrackSampleChoice& choice);
} // namespace quillon
