#pragma once

namespace quillon
{
class ProjectStateService;

// Turns one step of `track` in the selected pad on (velocity 100, no offset, no ratchet) or off
// (every event on it), optionally as a new transaction "Set step active". A rendered pad, a track
// or step out of range, a pad without the track's node, or a step already in that state changes
// nothing. True when it wrote.
bool toggleStep(ProjectStateService& service, int track, int step, bool on, bool beginTransaction);

// True when the selected pad holds an event on `step` of `track`: what a step button shows.
bool isStepOn(const ProjectStateService& service, int track, int step);

// The same edit at the same place of every other bar of the selected pad's loop range, joining
// the open transaction. Nothing for a step outside the range or a one-bar range.
void applyStepAcrossLoopBars(ProjectStateService& service, int track, int step, bool on);
} // namespace quillon
