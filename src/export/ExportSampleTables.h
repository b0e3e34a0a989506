#pragma once

#include <array>

#include <juce_core/juce_core.h>

#include "model/Sizes.h"

class QuillonAudioProcessor;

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
    bool usable = true;      // false when a sample cannot be read, converted or named: the job fails
    juce::String failure;    // why, naming the track and the file
};

// Reads the samples the job's snapshot names, whether or not the live engine has loaded them.
// Render thread.
ExportSampleTables readExportSampleTables(QuillonAudioProcessor& processor, const ExportSnapshot& job);
} // namespace quillon
