#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/commands/NoteEvent.h"

namespace quillon::engine
{
inline constexpr int64_t kTicksPerQuarter = 96000;
inline constexpr int64_t kTicksPerStep = 24000;
inline constexpr int64_t kTicksPerBar = 4 * kTicksPerQuarter;
inline constexpr int kStepStatesPerTrack = 32;

// Step bookkeeping that commands write and nothing in playback reads; kept so that the command
// kinds that touch it keep their meaning.
struct StepState
{
    bool active = false;
    float scaleA = 1.0f;
    float scaleB = 1.0f;
    int32_t count = 0;
    int32_t repeats = 1;
    int64_t value = -1;
    std::array<int32_t, 4> extra {};
};

using EventList = std::vector<NoteEvent>;

// One track of an engine beat record. Playback reads stepTicks (of track 0) and events.
struct TrackRecord
{
    int32_t firstStepCounter = 1;
    int32_t stepCounterA = 32;
    int32_t stepCounterB = 32;
    int32_t stepTicks = (int32_t) kTicksPerStep;
    int32_t counter = 0;
    std::array<StepState, kStepStatesPerTrack> stepStates {};
    int32_t cycleFlag = 0;

    // Owned; swapped by the audio thread, deleted only by the freeing thread (or the message thread).
    std::unique_ptr<EventList> events;

    int32_t loopLength = 32; // quarter notes, kept equal to the beat record's
    double loopStart = DBL_MAX; // not read

    void resetStepStates() noexcept
    {
        counter = 0;
        cycleFlag = 0;
        stepStates.fill(StepState {});
    }
};
} // namespace quillon::engine
