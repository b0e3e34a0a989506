/*
 * Builds a per-track table of lock base values by reading the host parameters one at a time. Most
 * entries keep the parameter's own unit; pitch is converted and the three tone bands are fixed at
 * zero.
 */
#include "engine/parameters/ParameterLockBases.h"

#include "engine/parameters/Parameters.h"
#include "model/LockParameters.h"

namespace quillon
{
LockBaseTable readLockBases(const Parameters& parameters)
{
    LockBaseTable table {};
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        // A reference, so the writes land in the table itself and not in a copy of the row.
        auto& row = table[t];
        // The host's pitch runs from -1 to 1 for an octave either way; the lock counts semitones.
        row[locks::kLockPitch] = parameters.pitch[t]->get() * 12.0f;
        row[locks::kLockFilter] = parameters.djFilter[t]->get();
        row[locks::kLockDecay] = parameters.decay[t]->get();
        row[locks::kLockCrush] = parameters.crush[t]->get();
        row[locks::kLockPan] = parameters.pan[t]->get();
        row[locks::kLockVolume] = parameters.volume[t]->get();
        row[locks::kLockAttack] = parameters.attack[t]->get();
        row[locks::kLockReso] = parameters.resonance[t]->get();
        row[locks::kLockDrive] = parameters.drive[t]->get();
        // These three are constants here; no host parameter is read for them.
        row[locks::kLockLow] = 0.0f;
        row[locks::kLockMid] = 0.0f;
        row[locks::kLockHigh] = 0.0f;
        row[locks::kLockSend1] = parameters.send1[t]->get();
        row[locks::kLockSend2] = parameters.send2[t]->get();
        row[locks::kLockSend3] = parameters.send3[t]->get();
    }
    return table;
}
} // namespace quillon
