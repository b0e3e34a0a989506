#pragma once

#include <array>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "export/ExportMixSettings.h"
#include "export/TrackSampleSource.h"
#include "model/BeatEvents.h"
#include "model/BeatFXBlock.h"
#include "model/LockTypes.h"
#include "model/SampleRegion.h"
#include "model/Sizes.h"
#include "model/SwingSettings.h"

namespace quillon
{
class ProjectStateService;

// One export request as it waits in the queue.
struct ExportJob
{
    int beat = 0;
    int track = -1; // -1 = the mix
    bool withSends = true;
    juce::String file;
    int requestNumber = 0;
};

// A pad's loop range as stored (StartBeatKey, EndBeatKey), brought into bars 0..7 with the end at
// or after the start, so a damaged project never indexes past the pad.
struct ExportBarRange
{
    int startBar = 0;
    int endBar = 0;

    int bars() const noexcept { return endBar - startBar + 1; }
    int quarterNotes() const noexcept { return bars() * 4; }
    bool contains(int step) const noexcept
    {
        return step >= 0 && step / kStepsPerBar >= startBar && step / kStepsPerBar <= endBar;
    }
};

ExportBarRange exportBarRange(const ProjectStateService& project, int beat);

// "Empty", "Muted" or empty. A mix is "Empty" when no track has an event in the range and "Muted"
// when every track that has one is muted; a stem is "Empty" when its own track has none (a muted
// track's stem renders).
juce::String exportSkipReason(const BeatTracks& events, const ExportBarRange& range,
                              const std::vector<int>& mutedTracks, int track);

// Everything a render reads of the project, copied on the message thread before the render
// thread starts, so the render never touches the project's trees.
struct ExportSnapshot
{
    int beat = 0;
    int track = -1;
    bool isStem = false;
    bool withSends = true; // false only for a dry stem
    juce::File target;
    double tempo = 0.0;
    int quarterNotes = 0;
    BeatTracks events; // steps counted from the range's first step; tracks not rendered are empty
    std::vector<int> tracks; // ascending
    bool hasFX = false; // only a mix plays the pad's FX rows
    BeatFXBlock fx {};
    std::unique_ptr<locks::HeapLane> locks = std::make_unique<locks::HeapLane>(); // cut to the range
    std::array<sample::Region, kNumTracks> regions {};
    SwingSettings swing;
    std::array<TrackSampleSource, kNumTracks> samples {}; // what each track plays, taken with the rest
    ExportMixSettings mix; // the host parameters it plays with, taken with the rest
};

ExportSnapshot takeExportSnapshot(const ProjectStateService& project, const ExportJob& job, double tempo);
} // namespace quillon
