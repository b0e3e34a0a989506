#pragma once

namespace quillon
{
class ProjectStateService;

// How many steps of the track hold a lock of `param`, over all sixteen pads; 0 outside the
// track and parameter ranges.
int countLocksOnAllPads(const ProjectStateService& service, int track, int param);

// Makes lane 0..3 of the track show `param`, as one undo step "Lock lane: <name>". When another
// lane shows it already, the two lanes swap and every lock stays; otherwise the locks of the
// lane's old parameter on this track are removed on every pad. Returns false, and changes
// nothing, for a track, lane or parameter out of range or a lane that shows `param` already.
bool chooseLockLaneParameter(ProjectStateService& service, int track, int lane, int param);
} // namespace quillon
