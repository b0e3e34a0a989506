#pragma once

#include <array>

#include <juce_core/juce_core.h>

#include "model/Sizes.h"

class QuillonAudioProcessor;

namespace quillon
{
// The sample tables of an export: each track's layer in use, its table statement when the layer's
// file exists, and the frame counts the score needs. Paths that cannot stand in a score statement
// go through a stand-in in the processor's conversion folder.
struct ExportSampleTables
{
    std::array<int, kNumTracks> layers {};
    std::array<std::array<int, kNumSampleLayers>, kNumTracks> frames {};
    juce::String statements; // one "f" line per track with a file
    bool usable = true;      // false when a file has no safe path: the job fails
};

// Reads the processor's track samples under its sample mutex. Render thread.
ExportSampleTables readExportSampleTables(QuillonAudioProcessor& processor);
} // namespace quillon
