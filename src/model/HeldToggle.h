#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quillon
{
class ProjectStateService;

// Holds or releases item `index` of the held mask `heldKey` of ProjectState (HeldTracks,
// HeldLockParams, HeldFXRows), without undo, then tells the listeners. An index outside
// 0..count - 1 changes nothing; an empty mask removes the property.
void toggleHeld(ProjectStateService& service, const juce::Identifier& heldKey, int index, int count, bool held);
} // namespace quillon
