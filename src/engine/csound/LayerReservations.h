#pragma once

#include <atomic>
#include <cstdint>

class Csound;

namespace quillon
{
// A track's sample layer may be overwritten only once the engine has performed past the layer's
// stamp in Csound::layerFreeAt, so notes still sounding from it are never cut. Every change is a
// compare-and-swap, safe against the audio thread and a loader at the same time.
namespace layers
{
// Frames a freshly loaded layer stays held, so the table statement reaches the engine first.
constexpr int64_t loadHoldFrames = 256;
// Frames the layer left behind stays held, so its last note can ring out (0.25 s).
constexpr int64_t releaseFrames = 11026;
// The slowest the orchestra ever plays a sample (pitch, locks and LFOs together).
constexpr double slowestPlaybackSpeed = 0.125;

bool isFree(const Csound& engine, int track, int layer) noexcept;

// The first free layer after `current`, counting on from it and wrapping around; never
// `current` itself. -1 when all seven others are held.
int findFreeLayer(const Csound& engine, int track, int current) noexcept;

// After a load into `loaded`: holds it briefly and the layer the track leaves for the ring-out.
void holdAfterSwitch(Csound& engine, int track, int loaded, int left) noexcept;

void raiseTo(std::atomic<int64_t>& stamp, int64_t value) noexcept;
void lowerTo(std::atomic<int64_t>& stamp, int64_t value) noexcept;
} // namespace layers

// A note of `seconds` (at the sample's own speed) starts on the track's `layer`: that layer stays
// held until the note, played as slowly as the engine can play it, and a quarter second more are
// over; every other layer of the track is released within 0.25 s (a new note cuts their voices).
// Called by the sequencer for each note it sends and by the audition.
void markTrackPlaying(Csound& engine, int track, int layer, double seconds) noexcept;
} // namespace quillon
