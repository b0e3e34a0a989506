#pragma once

#include <vector>

#include "generator/BeatLibraryRecords.h"

namespace quillon
{
// Rules that judge and compare single library bars (steps 0..15), shared by the phrase assembly
// and the beat variation.

// The kick on the downbeat and the snare and clap backbeats carry a groove; no variation removes them.
bool isAnchor(int track, int step) noexcept;

// False when the open hats sit on a quarter step or on adjacent steps, or five kicks play in a row.
bool isBarAcceptable(const LibraryBar& bar);

// base plus the anchor hits of from that base lacks, sorted.
LibraryBar addAnchorsFrom(const LibraryBar& base, const LibraryBar& from);

// The positions of the track's hits in firstStep..lastStep that are not anchors, in bar order.
std::vector<StepPosition> removableHits(const LibraryBar& bar, int track, int firstStep, int lastStep);

// True when both bars hold the same (track, step) positions, whatever their order or repeats.
bool haveSameHits(const LibraryBar& a, const LibraryBar& b);

// True when the bar has a hit of the track on the step.
bool barHasHit(const LibraryBar& bar, int track, int step) noexcept;

// Sorts a bar into library event order (step, then track).
void sortBar(LibraryBar& bar);
} // namespace quillon
