/*
 * Makes small random changes to the parameter locks of a beat's loop window and hands the result
 * to a separate lane. The entry point gathers window, base values, held tracks and parameters,
 * note steps and shown parameters, then reads the beat's locks into a working table. There a loop
 * draws one kind of change after another, weighted by level, until enough have succeeded or the
 * tries run out. All changes act on the same table, so a later one sees what earlier ones did. The
 * window is sliced out at the end.
 */
#include "generator/LockMutation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "patterns/RandomDraws.h"
#include "generator/RandomShuffle.h"
#include "model/GeneratorVocabulary.h"
#include "model/LockBlockEdits.h"
#include "model/ProjectStateService.h"
#include "patterns/FillKind.h"

namespace quillon
{
namespace
{
bool isPadStep(int step) noexcept { return step >= 0 && step < kNumSteps; }

// Cut parameters on a dB scale: a lock at the bottom of the range mutes, and a scale must never
// make one nor undo one.
bool isCutParameter(int param) noexcept
{
    return param == locks::kLockVolume || param == locks::kLockLow || param == locks::kLockMid
           || param == locks::kLockHigh;
}

// Applies single changes to a block it does not own. Block and inputs are held by reference and
// must outlive it. With a generator of its own, the same seed, block and inputs give the same
// result.
class LockMutator
{
public:
    LockMutator(locks::Lane& workingBlock, const LockMutationInputs& mutationInputs, uint32_t seed)
        : block(workingBlock), inputs(mutationInputs), level(std::clamp(mutationInputs.level, 0, 3)), gen(seed)
    {
    }

    int drawKind()
    {
        return (int) drawWeighted(
            gen, { kLockMutationWeights[(size_t) level].begin(), kLockMutationWeights[(size_t) level].end() });
    }

    // Returns whether the change took hold. A false uses up one of the caller's attempts without
    // counting towards its target.
    bool apply(int kind)
    {
        switch (kind)
        {
            case scaleLocks: return scale();
            case removeLocks: return remove();
            case moveLock: return move();
            case fillGesture: return fill();
            default: break;
        }
        return false;
    }

private:
    // Collected afresh for each change, because the one before may have added, moved or cleared
    // locks.
    std::vector<LockedStepGroup> groups(int maxCount) const
    {
        return collectLockedSteps(block, inputs.window, inputs.heldTracks, inputs.heldParams, level, maxCount);
    }

    float baseOf(int track, int param) const noexcept { return inputs.base[(size_t) track][(size_t) param]; }

    // Pulls a bar of locks towards the track's own value (0.6) or pushes it away (1.4). KICK and
    // Pitch only ever shrink: a louder or further-detuned kick throws the whole beat off.
    bool scale()
    {
        const auto found = groups(kNumSteps);
        if (found.empty())
            return false;
        const auto& group = found[drawIndex(gen, found.size())];

        float factor = 0.6f;
        if (group.track != kickTrack && group.param != locks::kLockPitch)
            factor = drawUnit(gen) < 0.5 ? 1.4f : 0.6f;

        const auto& parameter = locks::lockParameter(group.param);
        const float base = baseOf(group.track, group.param);
        bool changed = false;
        for (auto step : group.steps)
        {
            auto& cell = block[group.track][group.param][step];
            const float value = locks::decodeLockValue(group.param, cell);
            // With a base of 10 and a lock at 20, a factor of 0.6 gives 16 and 1.4 gives 24. A
            // lock equal to the base stays put.
            float scaled = base + (value - base) * factor;
            if (isCutParameter(group.param))
            {
                if (value <= parameter.min)
                    continue;
                scaled = std::max(parameter.min + parameter.step, scaled);
            }
            else if (group.param == locks::kLockPitch)
            {
                // Pitch is kept on whole numbers: 7 around a base of 0 shrinks to 4.2 and goes in
                // as 4.
                scaled = std::round(scaled);
            }

            const auto byte = locks::encodeLockValue(group.param, scaled);
            // Compared as encoded bytes, because a small move can end on the same byte. A bar
            // where no byte changes is reported as failed.
            changed = changed || byte != cell;
            cell = byte;
        }
        return changed;
    }

    // Clears one whole bar of locks for a track and parameter, but only where the bar holds at
    // most three, so denser gestures are left alone.
    bool remove()
    {
        auto found = groups(3);
        if (found.empty())
            return false;
        shuffleInPlace(found, gen);
        const auto& group = found.front();
        for (auto step : group.steps)
            block[group.track][group.param][step] = locks::kNoLock;
        return true;
    }

    // Moves the only lock of a bar to another note in that bar. The groups are shuffled and walked
    // until one has a free note, so false means that no lone lock had anywhere to go.
    bool move()
    {
        auto found = groups(1);
        if (found.empty())
            return false;
        shuffleInPlace(found, gen);

        for (const auto& group : found)
        {
            std::vector<int> targets;
            for (auto step : inputs.noteSteps[(size_t) group.track])
                if (step >= group.barStart && step < group.barStart + kStepsPerBar && isPadStep(step)
                    && block[group.track][group.param][step] == locks::kNoLock)
                    targets.push_back(step);
            if (targets.empty())
                continue;

            const auto target = targets[drawIndex(gen, targets.size())];
            const auto from = group.steps.front();
            block[group.track][group.param][target] = block[group.track][group.param][from];
            block[group.track][group.param][from] = locks::kNoLock;
            return true;
        }
        return false;
    }

    struct FillCandidate
    {
        int track;
        int param;
        std::vector<int> steps;
    };

    std::vector<int> notesIn(int track, int first, int end) const
    {
        std::vector<int> steps;
        for (auto step : inputs.noteSteps[(size_t) track])
            if (step >= first && step < end)
                steps.push_back(step);
        return steps;
    }

    bool hasLockIn(int track, int param, int first, int end) const noexcept
    {
        for (int s = std::max(first, 0); s < std::min(end, kNumSteps); ++s)
            if (block[track][param][s] != locks::kNoLock)
                return true;
        return false;
    }

    // A ramp over the last notes of a bar: at higher levels sometimes the bar that closes the
    // window's first half instead of its last bar.
    bool fill()
    {
        const int bars = inputs.window.length / kStepsPerBar;
        int fillLength = bars * kStepsPerBar;
        // With 16-step bars, half of a four-bar window is 32 steps, so the ramp ends with the
        // second bar. Three bars round down to 16 steps.
        if (level >= 2 && bars >= 2 && drawUnit(gen) < 0.3)
            fillLength = (bars * 8) / kStepsPerBar * kStepsPerBar;
        const int barEnd = inputs.window.startStep + fillLength;
        const int barStart = barEnd - kStepsPerBar;

        std::vector<FillCandidate> candidates;
        for (int t = 0; t < kNumTracks; ++t)
        {
            if (inputs.heldTracks[(size_t) t])
                continue;
            // Tries the notes from step 8 of the bar first and widens to step 4 when there are
            // fewer than two, since one note cannot carry a ramp.
            auto steps = notesIn(t, barStart + 8, barEnd);
            if (steps.size() < 2)
                steps = notesIn(t, barStart + 4, barEnd);
            if (steps.size() < 2)
                continue;

            for (auto p : kFillParameters)
            {
                if (inputs.heldParams[(size_t) p])
                    continue;
                if (t == kickTrack && (p != locks::kLockPitch || level != 3))
                    continue;
                // The parameter must be in one of the track's slots and have no lock in this bar,
                // so the ramp overwrites nothing.
                if (! inputs.shown[(size_t) t][(size_t) p] || hasLockIn(t, p, barStart, barEnd))
                    continue;
                candidates.push_back({ t, p, steps });
            }
        }
        if (candidates.empty())
            return false;

        const auto& chosen = candidates[drawIndex(gen, candidates.size())];
        const float intensity = chosen.track == kickTrack ? 0.5f : kLockMutationIntensity[(size_t) level];
        // Drawn even when the chosen parameter has a single direction, so the number of draws does
        // not depend on it.
        const bool up = drawUnit(gen) < 0.5;

        FillKind kind = FillKind::SendRise;
        if (chosen.param == locks::kLockPitch)
            kind = up ? FillKind::PitchRise : FillKind::PitchFall;
        else if (chosen.param == locks::kLockFilter)
            kind = up ? FillKind::FilterOpen : FillKind::FilterClose;

        const float base = baseOf(chosen.track, chosen.param);
        const auto n = chosen.steps.size();
        // Starts at the second note, so the first stays unlocked and the ramp departs from the
        // track's own value. Four notes give ramps of 1/3, 2/3 and 1. Candidates have at least two
        // notes, so n - 1 is never 0.
        for (size_t i = 1; i < n; ++i)
        {
            const auto step = chosen.steps[i];
            if (! isPadStep(step))
                continue;
            const float ramp = (float) i / (float) (n - 1);
            block[chosen.track][chosen.param][step] =
                locks::encodeLockValue(chosen.param, fillValue(kind, base, intensity, ramp));
        }
        return true;
    }

    locks::Lane& block;
    const LockMutationInputs& inputs;
    const int level;
    std::mt19937 gen;
};
} // namespace

// Groups the locks by track, parameter and bar and returns the bars that hold between one and
// maxCount of them. The groups carry steps, not values, so they go stale once the block changes.
std::vector<LockedStepGroup> collectLockedSteps(const locks::Lane& block, const LoopWindow& window,
                                                const std::array<bool, kNumTracks>& heldTracks,
                                                const HeldLockParams& heldParams, int level, int maxCount)
{
    std::vector<LockedStepGroup> found;
    const int bars = window.length / kStepsPerBar;
    for (int t = 0; t < kNumTracks; ++t)
    {
        // KICK is left out below level 3. The level is compared exactly, so it must already be
        // clamped.
        if (heldTracks[(size_t) t] || (t == kickTrack && level != 3))
            continue;
        for (int p = 0; p < kNumLockParameters; ++p)
        {
            if (heldParams[(size_t) p])
                continue;
            for (int k = 0; k < bars; ++k)
            {
                LockedStepGroup group { t, p, window.startStep + kStepsPerBar * k, {} };
                for (int s = group.barStart; s < group.barStart + kStepsPerBar; ++s)
                    if (isPadStep(s) && block[t][p][s] != locks::kNoLock)
                        group.steps.push_back(s);
                if (! group.steps.empty() && (int) group.steps.size() <= maxCount)
                    found.push_back(std::move(group));
            }
        }
    }
    return found;
}

MutationOutcome mutateLocks(locks::Lane& block, const LockMutationInputs& inputs, uint32_t seed)
{
    MutationOutcome outcome;
    const int bars = inputs.window.length / kStepsPerBar;
    // A negative start or an empty window returns before anything is drawn, and the block stays as
    // it is.
    if (inputs.window.startStep < 0 || inputs.window.length <= 0)
        return outcome;

    const int level = std::clamp(inputs.level, 0, 3);
    LockMutator mutator(block, inputs, seed);
    // Bars times rate over eight, rounded to nearest: 4 bars at a rate of 5 give (20 + 4) / 8 = 3.
    // Short windows still aim for one change.
    outcome.target = std::max(1, (bars * kLockMutationRate[(size_t) level] + 4) / 8);
    // The cap ends the loop when the block offers nothing to change; a target of 3 allows 72
    // tries.
    while (outcome.succeeded < outcome.target && outcome.attempts < 24 * outcome.target)
    {
        ++outcome.attempts;
        if (mutator.apply(mutator.drawKind()))
            ++outcome.succeeded;
    }
    return outcome;
}

void mutateLockWindow(locks::Lane& out, const ProjectStateService& project, const LockBaseTable& base, int beat,
                      const BeatTracks& tracks, int level, std::mt19937& rng)
{
    // Drawn before anything is looked at, so that an empty window still uses up its draw.
    const auto seed = (uint32_t) rng();

    const auto node = project.getBeat(beat);
    LockMutationInputs inputs;
    inputs.window = LoopWindow::ofBars(node.getProperty(keys::StartBeatKey, 0), node.getProperty(keys::EndBeatKey, 0));
    inputs.base = base;
    inputs.level = level;
    inputs.heldTracks = project.getHeldTracks();
    inputs.heldParams = project.getHeldLockParams();
    // Steps keep the beat's own numbering, the same that indexes the lanes. They are sorted
    // because a fill's ramp follows the order of the notes.
    for (size_t t = 0; t < (size_t) kNumTracks; ++t)
    {
        for (const auto& e : tracks[t])
            if (e.step >= inputs.window.startStep && e.step < inputs.window.startStep + inputs.window.length)
                inputs.noteSteps[t].push_back(e.step);
        std::sort(inputs.noteSteps[t].begin(), inputs.noteSteps[t].end());
    }

    LockSlotTable slots {};
    project.readLockSlots(slots);
    for (size_t t = 0; t < slots.size(); ++t)
        for (auto p : slots[t])
            if (p >= 0 && p < kNumLockParameters)
                inputs.shown[t][(size_t) p] = true;

    // The working table lives on the heap to spare the stack. The project is const here, so its
    // stored locks stay as they are and the changes go to out.
    auto working = std::make_unique<locks::HeapLane>();
    project.readBeatLocks(working->cells, beat);
    mutateLocks(working->cells, inputs, seed);
    sliceBeatLocks(out, working->cells, inputs.window.startStep, inputs.window.length);
}
} // namespace quillon
