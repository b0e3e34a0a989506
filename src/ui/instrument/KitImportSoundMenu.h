#pragma once

#include "kits/KitImportModel.h"
#include "ui/shell/widgets/MenuModel.h"

namespace quillon
{
// The sound menu of one import row: id 1 "No sound for this track", then the sounds that suit
// the track under "Suits <TRACK>", then the rest under "Other sounds"; sound n has id n + 2 and
// the track's current choice is ticked.
MenuModel makeImportSoundMenu(const KitImportModel& model, int track);
} // namespace quillon
