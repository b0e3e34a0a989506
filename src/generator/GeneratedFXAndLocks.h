#pragma once

#include <cstdint>

#include "patterns/LockBaseValues.h"

namespace quillon
{
class ProjectStateService;

// The layers of a generation, as the project's "PadLayers" value holds them.
enum GenerationLayer : int
{
    notesLayer = 1,
    locksLayer = 2,
    fxLayer = 4
};

// Levels as the FX and lock generators take them: High 1, Mid 0.5, anything else 0.
float generationLevelAmount(int storedLevel) noexcept;

// The lock generator's seed that goes with an FX seed.
uint32_t lockSeedFor(uint32_t fxSeed) noexcept;

// Gives pad `beat` new FX rows inside its loop window (layers bit 4) and new lock lanes for the
// tracks to generate (bit 2), from the selected prompt's FX and lock levels. Held FX rows, held
// tracks and held lock parameters keep what they had; a pad with rendered audio keeps everything.
// With startTransaction the changes form one undo step named "Generate", else they join the open
// transaction. Nothing that stays equal is written.
void generateFXAndLocks(ProjectStateService& project, const LockBaseTable& base, int layers, int beat,
                        bool startTransaction, uint32_t fxSeed);
} // namespace quillon
