/*
 * Regenerates the FX rows, the parameter locks or both for one beat of the project. Each layer
 * reads what is stored, generates new content for the loop window, puts back what must not change,
 * and hands the old and new state to the project. The lock seed is derived from the FX seed, so a
 * single seed drives both layers. Density and tension are read separately for each layer.
 */
#include "generator/GeneratedFXAndLocks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "generator/FXSequenceGenerator.h"
#include "model/GeneratorVocabulary.h"
#include "model/LockBlockEdits.h"
#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"
#include "model/RestoreHeldLocks.h"
#include "patterns/LockGenerator.h"

namespace quillon
{
namespace
{
LoopWindow loopWindowOf(const ProjectStateService& project, int beat)
{
    const auto node = project.getBeat(beat);
    return LoopWindow::ofBars(node.getProperty(keys::StartBeatKey, 0), node.getProperty(keys::EndBeatKey, 0));
}

// Skips steps outside the pad, so visitors can index the step arrays without checking.
template <typename Visit>
void forEachWindowStep(const LoopWindow& window, Visit&& visit)
{
    for (int i = 0; i < window.length; ++i)
    {
        const auto step = window.startStep + i;
        if (step >= 0 && step < kNumSteps)
            visit(step);
    }
}

int lockStyleOf(int genreIndex)
{
    const auto& names = genreNames();
    // An index outside the list gives an empty name, which matches no genre and so ends in the
    // plain style 0.
    const auto name = genreIndex >= 0 && genreIndex < (int) names.size() ? names[(size_t) genreIndex] : juce::String();
    if (name == "Hip-Hop")
        return 1;
    if (name == "Techno")
        return 2;
    return 0;
}

void regenerateFXRows(ProjectStateService& project, int beat, uint32_t fxSeed, float density, float tension)
{
    const auto window = loopWindowOf(project, beat);

    // Serves three ends: the generator avoids the steps of its held rows, it supplies the steps
    // outside the window, and it is the old state for the write.
    BeatFXRows current {};
    project.readBeatFXLanes(current, beat);
    FXRackSettings rack;
    project.readFXRack(rack);
    std::array<int, kNumFXRows> rowEffect {};
    for (size_t r = 0; r < rowEffect.size(); ++r)
        rowEffect[r] = rack.rowEffect[r];
    const bool drumAndBass = project.getPromptGenreIndex() == kGenreDrumAndBass;

    std::vector<FXGesture> gestures;
    generateFXSequence(gestures, window.startStep, window.length, (int) fxSeed, rowEffect, project.getHeldFXRows(),
                       density, tension, current, drumAndBass);

    // Starts out silent, so window steps that no gesture covers are cleared in the result instead
    // of keeping their old values.
    BeatFXRows generated {};
    for (const auto& g : gestures)
    {
        if (g.length <= 0 || g.row < 0 || g.row >= kNumFXRows)
            continue;
        // Clipped to the pad at both ends; where two gestures overlap on a row, the later one
        // wins.
        for (int s = std::max(0, g.start); s < g.start + g.length && s < kNumSteps; ++s)
            generated[(size_t) g.row][(size_t) s] =
                g.preset >= 0 && g.preset <= kMaxFXStepValue ? (uint8_t) g.preset : 0;
    }

    auto result = current;
    for (size_t r = 0; r < result.size(); ++r)
        forEachWindowStep(window, [&](int s) { result[r][(size_t) s] = generated[r][(size_t) s]; });

    // The copy above also cleared the window on held rows, so they are restored whole afterwards.
    const auto held = project.getHeldFXRows();
    for (size_t r = 0; r < result.size(); ++r)
        if (held[r])
            result[r] = current[r];

    project.writeBeatFXLanes(beat, current, result, {}, false);
}

bool hasUnheldLockInWindow(const locks::Lane& lanes, const LoopWindow& window, const HeldLockParams& held)
{
    bool found = false;
    for (int t = 0; t < kNumTracks && ! found; ++t)
        for (int p = 0; p < kNumLockParameters && ! found; ++p)
            if (! held[(size_t) p])
                forEachWindowStep(window, [&](int s) { found = found || lanes[t][p][s] != 0; });
    return found;
}

void regenerateLocks(ProjectStateService& project, const LockBaseTable& base, int beat, uint32_t lockSeed,
                     float density, float tension)
{
    const auto tracks = project.getTracksToGenerate();
    const auto window = loopWindowOf(project, beat);

    // Steps with a hit inside the window, for the tracks to be generated; the lists of other
    // tracks stay empty.
    TrackHitLists hits;
    for (auto t : tracks)
    {
        // Must come before the indexing below, as the number is used directly as an array index.
        if (! ProjectStateService::isTrack(t))
            continue;
        for (const auto& e : project.getBeatSlot(beat).tracks[(size_t) t])
            if (e.step >= window.startStep && e.step < window.startStep + window.length)
                hits[(size_t) t].push_back(e.step);
    }

    // Lock blocks are too big for some thread stacks.
    auto current = std::make_unique<locks::HeapLane>();
    auto generated = std::make_unique<locks::HeapLane>();
    project.readBeatLocks(current->cells, beat);

    const auto style = lockStyleOf(project.getPromptGenreIndex());
    const auto held = project.getHeldLockParams();
    LockSlotTable slots {};
    project.readLockSlots(slots);
    // Marks the parameters that have a slot on each track. Slot entries outside the parameter
    // range are skipped.
    ShownLockParams shown {};
    for (size_t t = 0; t < slots.size(); ++t)
        for (auto p : slots[t])
            if (p >= 0 && p < kNumLockParameters)
                shown[t][(size_t) p] = true;

    generateLocks(generated->cells, current->cells, window.startStep, window.length, base, hits, density, tension,
                  lockSeed, held, style, shown);

    // The genre styles may find nothing to move on these hits; the plain style then has its turn.
    if (style != 0 && ! hasUnheldLockInWindow(generated->cells, window, held))
        generateLocks(generated->cells, current->cells, window.startStep, window.length, base, hits, density, tension,
                      lockSeed, held, 0, shown);

    auto result = std::make_unique<locks::HeapLane>();
    restoreHeldLocks(result->cells, project, current->cells, generated->cells);

    std::array<bool, kNumTracks> generatedTrack {};
    for (auto t : tracks)
        if (ProjectStateService::isTrack(t))
            generatedTrack[(size_t) t] = true;
    // Tracks that were not asked for get their stored locks back in one copy, which relies on a
    // track's parameters and steps lying next to each other in memory. It runs after the held
    // locks are merged, so it has the last word on these tracks.
    for (int t = 0; t < kNumTracks; ++t)
        if (! generatedTrack[(size_t) t])
            std::copy(&current->cells[t][0][0], &current->cells[t][0][0] + kNumLockParameters * kNumSteps,
                      &result->cells[t][0][0]);

    std::vector<LockChange> changes;
    // Works on the finished block, so locks that were put back unchanged should not count as
    // changes.
    diffLocks(changes, current->cells, result->cells);
    project.applyLockChanges(beat, changes, {}, false);
}
} // namespace

float generationLevelAmount(int storedLevel) noexcept
{
    if (storedLevel == generationLevelHigh)
        return 1.0f;
    if (storedLevel == generationLevelMid)
        return 0.5f;
    // A stored level that is neither High nor Mid counts as Low.
    return 0.0f;
}

// Unsigned arithmetic wraps, so any seed is valid: 0 gives 1. The multiplier is odd, so two
// different FX seeds never give the same lock seed.
uint32_t lockSeedFor(uint32_t fxSeed) noexcept { return fxSeed * 2654435761u + 1u; }

void generateFXAndLocks(ProjectStateService& project, const LockBaseTable& base, int layers, int beat,
                        bool startTransaction, uint32_t fxSeed)
{
    const auto locksDensity = generationLevelAmount(project.getGenerationLevel(1, false));
    const auto locksTension = generationLevelAmount(project.getGenerationLevel(1, true));
    const auto fxDensity = generationLevelAmount(project.getGenerationLevel(2, false));
    const auto fxTension = generationLevelAmount(project.getGenerationLevel(2, true));

    // These checks come before the transaction is opened, so a call that has nothing to do does
    // not begin a new undo step.
    if ((layers & (locksLayer | fxLayer)) == 0)
        return;
    if (! ProjectStateService::isPad(beat) || project.isRenderedBeat(beat))
        return;

    // Without a new transaction the changes join the one already open, so a caller can group
    // several beats into one undo step.
    if (startTransaction)
        project.undoManager.beginNewTransaction("Generate");

    if ((layers & fxLayer) != 0)
        regenerateFXRows(project, beat, fxSeed, fxDensity, fxTension);

    // The seed depends only on fxSeed and not on whether the FX layer ran, so generating locks
    // alone starts from the same seed as generating both.
    if ((layers & locksLayer) != 0)
        regenerateLocks(project, base, beat, lockSeedFor(fxSeed), locksDensity, locksTension);
}
} // namespace quillon
