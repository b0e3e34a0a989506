#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/BeatEvents.h"
#include "model/BeatFXBlock.h"
#include "model/LockTypes.h"
#include "model/SampleRegion.h"
#include "model/Sizes.h"
#include "model/SwingSettings.h"

namespace quillon
{
// What the score of one export job is made from (see buildExportScore).
struct ExportScoreInput
{
    int quarterNotes = 0; // Q: the range's length; one score beat is one quarter note
    double tempo = 120.0; // B
    const BeatTracks* events = nullptr; // steps counted from the range's first step
    std::vector<int> tracks; // the tracks rendered, ascending
    std::array<int, kNumTracks> layers {};
    std::array<std::array<int, kNumSampleLayers>, kNumTracks> tableFrames {}; // 0 = nothing loaded
    SwingSettings swing;
    const BeatFXBlock* fx = nullptr; // null for a stem
    std::array<sample::Region, kNumTracks> regions {};
    std::array<int, kNumTracks> chokeGroups {}; // 0 = none
    const locks::Lane* locks = nullptr; // cut to the range; null = no locks
};

// The score statements of one export, each ending in "\n": the tempo, the always-running
// instruments for Q beats, every rendered track's notes with their cuts, chokes, regions and lock
// fields, the bus instruments, and for a mix the step-FX statements as one element. Numbers use
// "." whatever the locale.
std::vector<std::string> buildExportScore(const ExportScoreInput& input);
} // namespace quillon
