#pragma once

#include <array>

#include <juce_data_structures/juce_data_structures.h>

#include "model/LockParameters.h"
#include "model/Sizes.h"

namespace quillon
{
// The lock parameter that each of a track's four lanes shows, [track][lane].
using LockSlotTable = std::array<std::array<int, kNumLockLanes>, kNumTracks>;
using TrackLockSlots = std::array<int, kNumLockLanes>;

// The eleven parameters a lane may show, in order of preference. Drive, Low, Mid and High never show.
inline constexpr std::array<int, 11> kLaneParameterOrder { locks::kLockVolume, locks::kLockPan,   locks::kLockPitch,
                                                           locks::kLockAttack, locks::kLockDecay, locks::kLockFilter,
                                                           locks::kLockReso,   locks::kLockCrush, locks::kLockSend1,
                                                           locks::kLockSend2,  locks::kLockSend3 };

// The lanes each track shows when nothing else is said.
inline constexpr LockSlotTable kDefaultLockSlots { {
    { locks::kLockPitch, locks::kLockDecay, locks::kLockVolume, locks::kLockFilter }, // KICK
    { locks::kLockPitch, locks::kLockPan, locks::kLockVolume, locks::kLockSend2 }, // RIM
    { locks::kLockPitch, locks::kLockDecay, locks::kLockVolume, locks::kLockSend2 }, // SNARE
    { locks::kLockPitch, locks::kLockDecay, locks::kLockVolume, locks::kLockSend2 }, // CLAP
    { locks::kLockVolume, locks::kLockDecay, locks::kLockPan, locks::kLockFilter }, // HAT
    { locks::kLockVolume, locks::kLockDecay, locks::kLockPan, locks::kLockFilter }, // O HAT
    { locks::kLockPitch, locks::kLockDecay, locks::kLockPan, locks::kLockSend2 }, // L TOM
    { locks::kLockPitch, locks::kLockDecay, locks::kLockPan, locks::kLockSend2 }, // M TOM
    { locks::kLockPitch, locks::kLockDecay, locks::kLockPan, locks::kLockSend2 }, // H TOM
    { locks::kLockVolume, locks::kLockPan, locks::kLockDecay, locks::kLockSend3 }, // RIDE
    { locks::kLockVolume, locks::kLockDecay, locks::kLockFilter, locks::kLockSend2 }, // CRASH
    { locks::kLockVolume, locks::kLockPan, locks::kLockPitch, locks::kLockSend3 }, // CABASA
} };

// Whether lanes may show the parameter.
bool isLaneParameter(int param) noexcept;

// A stored lane text: exactly four non-empty fields of digits separated by ",", each at most 14 and
// none repeated. Returns false (out untouched) for anything else.
bool parseLockSlotsText(const juce::String& text, TrackLockSlots& out);

// The text a lane choice is stored as: "0,2,5,1".
juce::String formatLockSlotsText(const TrackLockSlots& slots);

// The lanes of every track from the LockSlots and StepLocks nodes (either may be invalid): a stored
// valid text with lanes that may not show replaced; a stored invalid text the defaults; no stored
// text the defaults, adjusted to show locked parameters.
void resolveLockSlots(LockSlotTable& out, const juce::ValueTree& lockSlots, const juce::ValueTree& stepLocks);

// Whether one of the track's lanes shows the parameter; out-of-range tracks show nothing.
bool isLockParameterShown(const LockSlotTable& slots, int track, int param) noexcept;
} // namespace quillon
