/*
 * Reads the kit's current sounds and parameter values into plain copies that can be compared
 * later.
 */
#include "engine/processor/KitValues.h"

#include "engine/processor/KitActions.h"
#include "engine/state/ExtraState.h"

namespace quillon
{
KitValues::Sound KitValues::soundOf(const KitActions& kit, size_t track)
{
    return { kit.tracks().kitOption((int) track), kit.tracks().kitPath((int) track) };
}

KitValues KitValues::capture(const KitActions& kit)
{
    KitValues values;
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
        values.sounds[t] = soundOf(kit, t);
    // Values are stored by position, so snapshots compare correctly only while kitParameters()
    // keeps its order.
    for (const auto* parameter : extrastate::kitParameters(kit.hostParameters()))
        values.parameters.push_back(parameter->getValue());
    return values;
}
} // namespace quillon
