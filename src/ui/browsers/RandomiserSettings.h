#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
class AudioEngineUpdater;
class ProjectStateService;

// The randomiser's stored values as its panel reads and writes them: all on the temporary tree,
// never through the undo manager.
namespace randomiser
{
inline constexpr int maxCycles = 8;
inline constexpr int numLevels = 5; // OFF, S, M, L, XL
inline constexpr int numLayers = 3; // notes, locks, FX

// The counter runs in a circle OFF, 1 .. 8: below OFF is 8, above 8 is OFF.
int steppedCycles(int cycles, int delta);
// "OFF" for 0, else the number.
juce::String cycleText(int cycles);
// The level button (0 OFF .. 4 XL) lit for a getMutateLevel value (-1 off, 0..3 S..XL).
int litLevelButton(int mutateLevel);
// The notes amount stored for the levels S..XL (1..4): single-precision constants widened.
double notesAmount(int level);

// Steps the stored cycle count and tells the engine the new one; returns it.
int stepCycles(ProjectStateService& projectState, AudioEngineUpdater& engine, int delta);
// Stores a layer's level 0..4 (clamped); notes OFF keeps the stored amount.
void storeLayerLevel(ProjectStateService& projectState, int layer, int level);
} // namespace randomiser
} // namespace quillon
