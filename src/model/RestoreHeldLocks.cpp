/*
 * Passes the service's held tracks and held lock parameters to keepHeldLockRows, together with
 * both lanes and the output lane.
 */
#include "model/RestoreHeldLocks.h"

#include "model/LockBlockEdits.h"
#include "model/ProjectStateService.h"

namespace quillon
{
void restoreHeldLocks(locks::Lane& out, ProjectStateService& service, const locks::Lane& previous,
                      const locks::Lane& proposed)
{
    keepHeldLockRows(out, previous, proposed, service.getHeldTracks(), service.getHeldLockParams());
}
} // namespace quillon
