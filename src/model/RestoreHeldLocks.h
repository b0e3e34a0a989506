#pragma once

#include "model/LockTypes.h"

namespace quillon
{
class ProjectStateService;

// proposed with every row of a held track or held lock parameter of the project taken from
// previous. out may be previous or proposed itself.
void restoreHeldLocks(locks::Lane& out, ProjectStateService& service, const locks::Lane& previous,
                      const locks::Lane& proposed);
} // namespace quillon
