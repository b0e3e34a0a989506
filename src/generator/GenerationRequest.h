#pragma once

#include <vector>

#include "model/BeatEvents.h"

namespace quillon
{
// What one Generate asks of the generator thread. Written on the message thread before the thread
// starts and read only by its run.
struct GenerationRequest
{
    int beatSlot = 0; // pad 0..15 that receives the beat
    std::vector<int> tracks; // tracks to generate, KICK = 0 .. CABASA = 11
    StepSelection selection; // handed through to the result unchanged
    int genre = 0; // index into genreNames()
    int densityLevel = 0; // stored GenerationLevel of the notes density
    int tensionLevel = 0; // stored GenerationLevel of the notes tension
};
} // namespace quillon
