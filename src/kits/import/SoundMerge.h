#pragma once

#include <vector>

#include "kits/import/Sound.h"

namespace quillon::kitimport
{
// The sounds a preset's zones give: one per (note, choke key), the loudest velocity layer and
// then the first round-robin position winning, then without repeats of one file at one tuning
// (to the cent), region and direction. Zones that are unplayable or were not found are left out.
std::vector<Sound> mergeZones(const std::vector<Zone>& zones);

// Half away from zero, as the merge rounds cents.
long long roundHalfAwayFromZero(double value);
} // namespace quillon::kitimport
