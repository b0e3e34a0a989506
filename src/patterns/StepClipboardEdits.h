#pragma once

#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

namespace quillon
{
class ProjectStateService;

// (copied track, destination track) pairs.
using StepPastePairs = std::vector<std::pair<int, int>>;

// The pairs a paste of the project's step clipboard onto these destination candidates writes:
// one copied track goes to every candidate; several onto one candidate go to consecutive tracks
// counting down from it; otherwise highest to highest. Held destinations are dropped; no clipboard
// gives no pairs.
StepPastePairs stepPasteMapping(const ProjectStateService& state, std::vector<int> candidates);

// Replaces the step clipboard with the events and locks of the current pad's tracks (descending)
// in [rangeStart, rangeEnd). Tells the listeners to drop their step selection first.
void copyStepsToClipboard(ProjectStateService& state, const std::vector<int>& tracks, int rangeStart, int rangeEnd);

// Pastes the step clipboard at start (negative: where it was copied) into every listed pad that
// is not rendered, as one undo transaction named undoName. Events and locks of the clipboard's
// length are written, cut at step 127; held tracks and held lock parameters keep theirs. Returns
// whether a transaction was begun.
bool pasteStepClipboard(ProjectStateService& state, const std::vector<int>& candidates, int start,
                        const std::vector<int>& pads, const juce::String& undoName);

// Removes the events and locks of the unheld tracks in [rangeStart, rangeEnd) of the current pad
// as one undo transaction named "Clear"; held lock parameters keep their locks. Returns false,
// and sends nothing, when every track is held or the pad is rendered.
bool clearStepRange(ProjectStateService& state, const std::vector<int>& tracks, int rangeStart, int rangeEnd);

inline const juce::String kClearUndoName { "Clear" };
} // namespace quillon
