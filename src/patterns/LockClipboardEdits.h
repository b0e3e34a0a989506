#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/BeatEvents.h"
#include "model/LockTypes.h"

namespace quillon
{
class ProjectStateService;

// Whether the LOCK menu may write param on track of the current pad: not on a rendered pad, a held
// parameter or a held track, and only for a parameter one of the track's four lanes shows.
bool isLockParamEditable(const ProjectStateService& state, int track, int param);

// The parameters' names (each index clamped to 0..14) joined with ", ".
juce::String lockParamNames(const std::vector<int>& params);

// The lanes, in order, whose parameter the lock clipboard holds and that are editable on track.
std::vector<int> pastableLockParams(const ProjectStateService& state, int track, const std::vector<int>& lanes);

// Replaces the lock clipboard with the locks of track's lanes in [first, end) of the current pad.
void copyLocksToClipboard(ProjectStateService& state, int track, const std::vector<int>& lanes, int first, int end);

// Pastes the lanes' rows of the lock clipboard onto track at pasteStart (negative: where it was
// copied), cut at step 127, as one undo step "Paste locks".
void pasteLocksFromClipboard(ProjectStateService& state, int track, const std::vector<int>& lanes, int pasteStart);

// Removes the locks of the lanes editable now in [first, end) as one undo step "Clear locks".
void clearLockRange(ProjectStateService& state, int track, const std::vector<int>& lanes, int first, int end);

// The steps of every event of track in the current pad.
StepSelection eventStepsOf(const ProjectStateService& state, int track);

// Writes value into (track, param) at every step it runs on.
locks::LockEdit setAllLocksEdit(int param, std::uint8_t value);
} // namespace quillon
