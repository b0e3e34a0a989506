#pragma once

#include <array>
#include <cstdint>

#include "engine/csound/EngineOutput.h"
#include "model/BeatFXRows.h"
#include "model/FXRackSettings.h"
#include "model/SampleRegion.h"
#include "model/Sizes.h"

// The score events of the sequencer: track notes with their p-fields, the stop events and the
// step effects. Everything here runs on the audio thread: no allocation, no locks.
namespace quillon::engine
{
inline constexpr int kCutInstrument = 1;
inline constexpr int kStopEffectsInstrument = 209;
inline constexpr int kNotePFieldCount = 25;
inline constexpr int kStepFXPFieldCount = 12;
inline constexpr double kEngineRate = 44100.0;

inline constexpr int trackInstrument(int track) noexcept { return track + 2; }

// The step effects' instruments in effect order.
inline constexpr std::array<int, 9> kStepFXInstruments { 205, 206, 207, 208, 215, 216, 217, 218, 219 };

// How much of a track's sample a hit plays. seconds <= 0 means no note.
struct NoteSpan
{
    double seconds = 0.0;
    int64_t startFrame = 0; // 0 and 0 = the whole sample
    int64_t endFrame = 0;
    bool reverse = false;
    bool loop = false;
};

// The span of a hit of `frames` frames through `region`; a looping region lasts the played loop.
NoteSpan noteSpan(const sample::Region& region, int frames, int loopQuarterNotes, double bpm) noexcept;

// The p-field of lock parameter `parameter` for lock byte `byte`: 0 = no lock, else the value + 2.
double lockPField(int parameter, uint8_t byte) noexcept;

// The 25 p-fields of a track note.
std::array<double, kNotePFieldCount> notePFields(int track, int layer, int velocity, const NoteSpan& span,
                                                 const uint8_t (&locks)[kNumLockParameters]) noexcept;

// Sends p-fields as one "i" event; an event of more than EngineOutput::maxScorePFields is not sent.
void sendScoreEvent(EngineOutput& engine, const double* pfields, int count) noexcept;

// The instrument-1 event that cuts what `track` still plays.
void sendCutEvent(EngineOutput& engine, int track) noexcept;

// Stops running step effects (instrument 209), then cuts every track whose region loops.
void sendEffectsStop(EngineOutput& engine) noexcept;
void sendStopEvents(EngineOutput& engine, const std::array<sample::Region, kNumTracks>& regions) noexcept;

struct StepFXContext
{
    double stepSeconds = 0.0; // one sixteenth note
    double leadSeconds = 0.0; // how far ahead of the step the events are sent; 0 at the step
    EngineOutput& engine;
};

// Sends the effect events of `step` for every row that is on and holds a preset there.
void applyStepFX(const BeatFXRows& rows, const FXRackSettings& settings, int count, int step,
                 const StepFXContext& context) noexcept;
} // namespace quillon::engine
