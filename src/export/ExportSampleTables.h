#pragma once

#include <array>

#include <juce_audio_formats/juce_audio_formats.h>

#include "model/Sizes.h"

namespace quillon
{
struct ExportSnapshot;

// The sample tables of an export: each track's layer, the table statement of every track that
// plays a note in the render and has a sample, and the frame counts the score needs. Files the
// engine cannot take as they are get a converted copy of the render's own, and paths that cannot
// stand in a score statement go through a stand-in, both in the processor's conversion folder.
struct ExportSampleTables
{
    std::array<int, kNumTracks> layers {};
    std::array<std::array<int, kNumSampleLayers>, kNumTracks> frames {};
    juce::String statements; // one "f" line per track with a file
    bool usable = true; // false when a sample cannot be read, converted or named: the job fails
    juce::String failure; // why, naming the track and the file
};

// Reads the samples the job's snapshot names with `formats`, whether or not the live engine has
// loaded them; conversions and stand-ins go to `conversionFolder`. Render thread.
ExportSampleTables readExportSampleTables(juce::AudioFormatManager& formats, const juce::File& conversionFolder,
                                          const ExportSnapshot& job);
} // namespace quillon
