#pragma once

namespace quillon
{
class ProjectStateService;

// The selected pad's loop range, first and last bar (StartBeatKey, EndBeatKey).
int getLoopStart(const ProjectStateService& service);
int getLoopEnd(const ProjectStateService& service);

// Write one end of pad `beat`'s loop range as its own undo step ("Set start bar", "Set end bar"),
// replacing the pad's node so that the engine takes the new length. A bar equal to the stored
// one, a bar outside 0..7 or a pad outside 0..15 writes nothing and leaves no undo step. The
// other end is not checked: callers keep start <= end.
void setLoopStart(ProjectStateService& service, int beat, int bar);
void setLoopEnd(ProjectStateService& service, int beat, int bar);

// Writes the range first..last (clamped to 0..7 and put in order) in the order that keeps
// start <= end after every step; only the ends that change are written.
void writeLoopRange(ProjectStateService& service, int beat, int first, int last);
} // namespace quillon
