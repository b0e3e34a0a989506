#pragma once

#include "model/BeatFXRows.h"
#include "model/BeatSlotData.h"
#include "model/LockTypes.h"

namespace quillon
{
// One whole pad as the pad strip copies it: its event lists and length, its lock block and its FX
// rows. Not its name, MIDI note, lock flag or rendered audio.
struct PadClipboard
{
    BeatSlotData beat;
    locks::HeapLane locks;
    BeatFXRows fx {};
};
} // namespace quillon
