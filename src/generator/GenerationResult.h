#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "model/BeatEvents.h"

namespace quillon
{
// One generated pad.
struct GeneratedBeat
{
    int beatSlot = 0;
    BeatTracks tracks; // KICK .. CABASA, each sorted by step
};

// What one generation run leaves for the commit on the message thread.
struct GenerationResult
{
    juce::String message; // status text; empty after a generation
    LegacyBeatTracks legacyTracks;
    StepSelection selection; // the request's selection
    int beatLength = 32; // quarter beats
    bool kickGroupTechno = false;
    int hatInterval = 0;
    bool hatsFixed = false; // the hats were laid down whole (Techno row or straight accented hats)
    bool breakbeat = false; // KICK and SNARE came from a breakbeat template
    bool dropBeatThreeKicks = false;
    std::vector<GeneratedBeat> beats; // one after a generation, none when nothing was generated
};

// The legacy form of event lists: {step, offset, velocity} per event, in list order.
LegacyBeatTracks makeLegacyBeatTracks(const BeatTracks& tracks);
} // namespace quillon
