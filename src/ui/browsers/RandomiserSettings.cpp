/*
 * Turns the randomiser panel's clicks into stored values and stored values into what the panel
 * shows. Writes pass a null undo manager; a cycle step also goes straight to the engine.
 */
#include "ui/browsers/RandomiserSettings.h"

#include "model/AudioEngineUpdater.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"

namespace quillon::randomiser
{
int steppedCycles(int cycles, int delta)
{
    // Overshooting lands on the far end whatever the distance: 8 + 1 gives 0, and so does 7 + 3.
    const int n = cycles + delta;
    if (n < 0)
        return maxCycles;
    if (n > maxCycles)
        return 0;
    return n;
}

juce::String cycleText(int cycles) { return cycles == 0 ? juce::String("OFF") : juce::String(cycles); }

int litLevelButton(int mutateLevel) { return juce::jlimit(0, numLevels - 1, mutateLevel + 1); }

double notesAmount(int level)
{
    static constexpr float amounts[] { 0.02f, 0.05f, 0.1f, 0.2f };
    // Level 3 reads index 2, which is 0.1f; levels outside 1..4 use the nearest end of the table.
    return (double) amounts[juce::jlimit(1, 4, level) - 1];
}

int stepCycles(ProjectStateService& projectState, AudioEngineUpdater& engine, int delta)
{
    const int n = steppedCycles(projectState.getRandomiserCycles(), delta);
    projectState.temporaryState.setProperty(keys::RandomiserCycleKey, n, nullptr);
    engine.setRandomiserCycles(n);
    return n;
}

void storeLayerLevel(ProjectStateService& projectState, int layer, int level)
{
    level = juce::jlimit(0, numLevels - 1, level);
    auto& tree = projectState.temporaryState;
    if (layer == 0)
    {
        // Notes keep their off flag and amount apart, while the other layers store the level
        // itself, with 0 as off. An unknown layer stores nothing.
        tree.setProperty(keys::MutateNotesOff, level == 0, nullptr);
        if (level > 0)
            tree.setProperty(keys::RandomiserAmountKey, notesAmount(level), nullptr);
    }
    else if (layer == 1)
    {
        tree.setProperty(keys::MutateLocksLevel, level, nullptr);
    }
    else if (layer == 2)
    {
        tree.setProperty(keys::MutateFXLevel, level, nullptr);
    }
}
} // namespace quillon::randomiser
