#pragma once

#include <vector>

namespace quillon
{
class ProjectStateService;

// The one writer of the per-track swing flags: one undo step named "Swing on" or "Swing off" that
// sets the listed tracks (indices outside 0..11 are skipped). A project without flags swings every
// track, so the first write stores all twelve, leaving the unlisted tracks swinging. A call that
// would change nothing leaves no undo step.
void setTrackSwings(ProjectStateService& projectState, const std::vector<int>& tracks, bool on);
} // namespace quillon
