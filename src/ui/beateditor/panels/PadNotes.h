#pragma once

#include <set>

#include <juce_core/juce_core.h>

namespace quillon
{
class ProjectStateService;

// The default note of pad 0..15: the pads lie on 36..51 in order.
constexpr int defaultPadNote(int pad) noexcept { return 36 + pad; }

// The notes of every pad but `pad`, the dots of the pad note keyboard.
std::set<int> otherPadNotes(const ProjectStateService& projectState, int pad);

// The notes a keyboard shows, first to last with an en dash between them ("C1–B1").
juce::String noteRangeText(int firstNote, int octaveCount);

// Gives every pad whose note is not its default its default note back, as one unnamed undo step;
// the engine and the listeners hear of each changed pad. Pads already at their default are left
// alone, so a default map leaves no undo step. Returns whether any pad changed.
bool resetAllPadNotes(ProjectStateService& projectState);
} // namespace quillon
