#pragma once

#include <array>
#include <vector>

#include "engine/sequencer/TimedHit.h"
#include "engine/commands/TrackRecord.h"
#include "model/BeatEvents.h"
#include "model/LockTypes.h"
#include "model/MidiFileSettings.h"
#include "model/Sizes.h"
#include "model/SwingSettings.h"

// How a pad of the project becomes the engine's note lists. Plain functions of the message thread,
// kept apart from the processor so that they can be checked on their own.
namespace quillon
{
// The hits of one track's events whose steps lie in firstStep..lastStep, sorted by start. With
// swingOn every odd step of the window starts swingDelay late (in 24ths of a step) and the events'
// own offsets are ignored; ratchets split the step into 2..4 hits.
std::vector<engine::TimedHit> expandBeatEvents(const BeatEventList& events, int firstStep, int lastStep,
                                               double swingDelay, bool swingOn);

// The twelve note lists of a pad whose loop range is bars startBar..endBar (inclusive). The lock
// window starts at the loop range's first step.
std::array<engine::EventList, kNumTracks> makeTrackNoteEvents(const MidiFileSettings& ticks,
                                                              const std::array<int, kNumTracks>& trackPitchCache,
                                                              const BeatTracks& tracks, int startBar, int endBar,
                                                              const SwingSettings& swing,
                                                              const locks::Lane& lockWindow);
} // namespace quillon
