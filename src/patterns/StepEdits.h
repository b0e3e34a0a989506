#pragma once

#include <map>
#include <vector>

#include "model/BeatEvents.h"
#include "model/EventEdit.h"

// The step-edit catalogue. Every factory captures its settings by value and returns an edit that
// rewrites the events of one track on its selected steps; the list stays sorted by step. The random
// edits draw from a std::mt19937 seeded with seed + track, so one seed gives one result per track.
namespace quillon::stepedit
{
// Bit n set: steps with step mod 4 == n are accented (1 = on the beat, 3 = eighths, 5 = every other 16th).
using AccentGrouping = int;

// Copied events per track; steps count from 0 at the first step of the copied range.
using Clipboard = std::map<int, std::vector<BeatEventV3>>;

// Removing, adding and pasting events.
EventEdit clear();
EventEdit fill(int every, int velocity);
EventEdit offBeats(int velocity);
EventEdit paste(const Clipboard& clipboard);

// Ratchets and timing offsets.
EventEdit ratchet(int count);
EventEdit removeRatchets();
EventEdit setOffset(int offset);
EventEdit quantize();
EventEdit humanizeOffsets(int amount, unsigned seed);

// Velocities.
EventEdit setVelocity(int velocity);
EventEdit changeVelocityBy(int delta);
EventEdit randomizeVelocity(int a, int b, unsigned seed);
EventEdit humanizeVelocity(int amount, unsigned seed);
EventEdit accent(int amount, AccentGrouping grouping);
EventEdit fade(bool in);

// Rhythm fills that replace the selected steps.
EventEdit euclideanFill(int pulses, int length);
EventEdit fiveEighthsSwing();
EventEdit eighthTriplets();

// Moving events within the span of the selection.
EventEdit timeScale(bool compress);
EventEdit reverse();
EventEdit shift(int n);

// The length bits of a Euclidean rhythm of pulses onsets (pulses clamped to 0..length).
std::vector<int> euclideanPattern(int pulses, int length);
} // namespace quillon::stepedit
