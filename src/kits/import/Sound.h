#pragma once

#include "kits/import/Zone.h"

namespace quillon::kitimport
{
// A zone that survived the merge, with what the job derives for it.
struct Sound : Zone
{
    int note = 0; // the key the sound answers
    double tuning = 0.0; // semitones the sound is shifted when played at `note`
    int category = -1; // 0..11 the tracks KICK..CABASA, 12 any tom, -1 none
    int categorySource = 0; // 0 none, 1 file name, 2 sound name, 3 MIDI note, 4 sound analysis
    double brightness = 0.0; // share of energy above 5 kHz minus share below 150 Hz
    bool reassigned = false; // placed on a tom track other than its category
};
} // namespace quillon::kitimport
