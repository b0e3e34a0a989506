/*
 * Varies stored FX rows by a handful of small random edits. mutateFXWindow reads a beat's rows,
 * loop window and rack from the project and passes a local copy to mutateFXRows, which builds one
 * FXMutationContext and keeps drawing a kind of change and applying it until enough succeed or the
 * attempts run out. The context edits the rows by reference and looks for runs afresh before a
 * change to an existing gesture, so later edits build on earlier ones. All draws come from the
 * context's engine, so changing their order changes the result for a given seed.
 */
#include "generator/FXMutation.h"

#include <algorithm>

#include "generator/FXSequenceGenerator.h"
#include "patterns/RandomDraws.h"
#include "generator/RandomShuffle.h"
#include "model/FXEffectTable.h"
#include "model/FXRackSettings.h"
#include "model/GeneratorVocabulary.h"
#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
// Values of 5 or more play as nothing; every write of the stage clears them.
uint8_t playableValue(int value) noexcept { return value >= 1 && value <= kMaxFXStepValue ? (uint8_t) value : 0; }

// The lengths a gesture of this length may take, in offer order (repeats kept).
std::vector<int> resizeLengths(int length, int maxLength)
{
    // A length of 4 with a maximum of 8 gives 2, 2, 8: halving and taking two off both offer 2,
    // which makes it likelier to come first after the shuffle. A length of 8 gives 4 and 6, plus
    // 16 only when the maximum allows it.
    std::vector<int> lengths;
    if (length == 2)
        lengths.push_back(1);
    if (length >= 4 && length % 4 == 0)
        lengths.push_back(length / 2);
    if (length >= 4)
        lengths.push_back(length - 2);
    if (length == 1)
        lengths.push_back(2);
    if (length > 1 && 2 * length <= maxLength)
        lengths.push_back(2 * length);
    return lengths;
}
} // namespace

// The end of the window is cut at the end of the pad, while bars counts whole bars of the clamped
// length. The level is clamped here because it indexes the per-level tables without further
// checks.
FXMutationContext::FXMutationContext(BeatFXRows& workingRows, int startStep, int length,
                                     const std::array<int, kNumFXRows>& effects,
                                     const std::array<bool, kNumFXRows>& heldRows, int mutationLevel,
                                     bool isDrumAndBass, uint32_t seed)
    : windowStart(startStep), windowEnd(std::min(kNumSteps, startStep + std::clamp(length, 0, kNumSteps))),
      bars(std::clamp(length, 0, kNumSteps) / kStepsPerBar), level(std::clamp(mutationLevel, 0, 3)), rows(workingRows),
      rowEffect(effects), held(heldRows), drumAndBass(isDrumAndBass), gen(seed)
{
}

// The index drawn is used directly as an FXMutationKind, so the columns of the weight table must
// stay in the order of that enum.
int FXMutationContext::drawKind()
{
    const auto& weights = kFXMutationWeights[(size_t) level];
    return (int) drawWeighted(gen, { weights.begin(), weights.end() });
}

// A gesture that crosses the window edge is reported only with its part inside, so edits to it
// leave the outside steps alone. Neighbouring steps with different values make separate runs.
std::vector<FXRun> FXMutationContext::findRuns() const
{
    std::vector<FXRun> runs;
    const int first = std::max(windowStart, 0);
    const int end = std::min(windowEnd, kNumSteps);
    for (int r = 0; r < kNumFXRows; ++r)
    {
        if (held[(size_t) r])
            continue;
        const auto& row = rows[(size_t) r];
        for (int s = first; s < end;)
        {
            const int value = row[(size_t) s];
            int next = s + 1;
            if (value != 0)
            {
                while (next < end && row[(size_t) next] == value)
                    ++next;
                runs.push_back({ r, s, next - s, value });
            }
            s = next;
        }
    }
    return runs;
}

bool FXMutationContext::fxGestureFits(int row, int start, int length) const noexcept
{
    if (row < 0 || row >= kNumFXRows)
        return false;
    if (start < windowStart || length < 1 || start + length > windowEnd)
        return false;
    // Evenness is counted from the window start, not from step 0. A single step may stand
    // anywhere.
    if (length != 1 && (length % 2 != 0 || (start - windowStart) % 2 != 0))
        return false;

    // In a 16-step bar a tape stop of 4 steps can only start at step 12 of the bar, since 12 + 4
    // reaches the bar line.
    const int effect = rowEffect[(size_t) row];
    // A tape stop winds down into the next bar's downbeat; a filter needs time to sweep.
    if (effect == kFXTapeStop && (length < 2 || length > 8 || (start + length - windowStart) % kStepsPerBar != 0))
        return false;
    if (effect == kFXFilter && length < 4)
        return false;

    // The margin is limited by the pad and not by the window, so a gesture just outside the window
    // also blocks its neighbour.
    for (int s = std::max(start - 1, 0); s <= std::min(start + length, kNumSteps - 1); ++s)
        if (rows[(size_t) row][(size_t) s] != 0)
            return false;

    // Other rows are tested only under the span itself, so gestures on different rows may follow
    // each other without a gap. Held rows count here too.
    for (int r = 0; r < kNumFXRows; ++r)
        if (r != row)
            for (int s = start; s < std::min(start + length, kNumSteps); ++s)
                if (rows[(size_t) r][(size_t) s] != 0)
                    return false;
    return true;
}

// Checks no placement rules, so callers test fxGestureFits before they write a gesture to a new
// place. A value of 0 erases the steps.
void FXMutationContext::writeRun(int row, int start, int length, int value) noexcept
{
    if (row < 0 || row >= kNumFXRows)
        return;
    const auto byte = playableValue(value);
    for (int s = std::max(start, 0); s < std::min(start + length, kNumSteps); ++s)
        rows[(size_t) row][(size_t) s] = byte;
}

bool FXMutationContext::applyFXMutation(int kind)
{
    if (kind == newFXGesture)
        return addGesture();
    if (kind < changeFXPreset || kind > removeFXGesture)
        return false;

    // The remaining kinds need an existing gesture to work on, which is why only a new gesture can
    // be made in an empty window.
    const auto runs = findRuns();
    if (runs.empty())
        return false;
    const auto run = runs[drawIndex(gen, runs.size())];

    switch (kind)
    {
        case changeFXPreset: return changePreset(run);
        case resizeFXGesture: return resize(run);
        case moveFXGesture: return move(run);
        case removeFXGesture: writeRun(run.row, run.start, run.length, 0); return true;
        default: break;
    }
    return false;
}

bool FXMutationContext::changePreset(const FXRun& run)
{
    // A value above the level's preset count widens the cycle so that it stays inside it. The
    // offset never completes a full turn, so the preset differs from the old one: with 3 presets,
    // value 3 and offset 1 give (3 + 1 - 1) % 3 + 1 = 1.
    const int presets = std::max(kFXPresetsInPlay[(size_t) level], run.value);
    const int offset = drawInt(gen, 1, presets - 1);
    writeRun(run.row, run.start, run.length, ((run.value + offset - 1) % presets) + 1);
    return true;
}

// The gesture keeps its last step and grows or shrinks towards it.
bool FXMutationContext::resize(const FXRun& run)
{
    auto lengths = resizeLengths(run.length, kFXMaxGestureLength[(size_t) level]);
    shuffleInPlace(lengths, gen);

    // A run of 4 from step 12 ends at 16, so a length of 8 starts at 8. A single step at an even
    // offset cannot grow to 2, as its new start would be odd.
    const int runEnd = run.start + run.length;
    for (auto n : lengths)
    {
        // The run is erased before the test, because its own steps would otherwise make the new
        // span look taken. When the test fails it is written back before the next length is tried.
        writeRun(run.row, run.start, run.length, 0);
        if (fxGestureFits(run.row, runEnd - n, n))
        {
            writeRun(run.row, runEnd - n, n, run.value);
            return true;
        }
        writeRun(run.row, run.start, run.length, run.value);
    }
    return false;
}

bool FXMutationContext::move(const FXRun& run)
{
    // Shifts are whole bars, so the gesture keeps its position in the bar as well as its row and
    // length. Two bars offer one bar back and one forward; a single bar offers nothing and the
    // move fails.
    std::vector<int> offsets;
    for (int k = 1 - bars; k <= bars - 1; ++k)
        if (k != 0)
            offsets.push_back(kStepsPerBar * k);
    shuffleInPlace(offsets, gen);

    for (auto offset : offsets)
    {
        writeRun(run.row, run.start, run.length, 0);
        if (fxGestureFits(run.row, run.start + offset, run.length))
        {
            writeRun(run.row, run.start + offset, run.length, run.value);
            return true;
        }
        writeRun(run.row, run.start, run.length, run.value);
    }
    return false;
}

bool FXMutationContext::addGesture()
{
    // The generator runs on its own engine, so it takes just this one draw from the stage however
    // many it makes itself.
    const auto seed = (int) gen();
    std::array<int, kNumFXRows> effects {};
    std::copy(rowEffect.begin(), rowEffect.end(), effects.begin());

    std::vector<FXGesture> gestures;
    // It runs at the highest density and sees empty rows, so it proposes gestures without regard
    // to what is there. The real rows are checked below, one candidate at a time.
    generateFXSequence(gestures, windowStart, windowEnd - windowStart, seed, effects, held, 1.0f,
                       kFXNewGestureTension[(size_t) level], BeatFXRows {}, drumAndBass);
    // Gestures arrive in the order they were placed; without the shuffle the first kinds placed
    // would be favoured.
    shuffleInPlace(gestures, gen);

    for (const auto& g : gestures)
    {
        if (g.row < 0 || g.row >= kNumFXRows || held[(size_t) g.row])
            continue;
        if (g.length > kFXMaxGestureLength[(size_t) level] || ! fxGestureFits(g.row, g.start, g.length))
            continue;
        writeRun(g.row, g.start, g.length, g.preset);
        return true;
    }
    return false;
}

MutationOutcome mutateFXRows(BeatFXRows& rows, int startStep, int length, const std::array<int, kNumFXRows>& rowEffect,
                             const std::array<bool, kNumFXRows>& held, int level, bool drumAndBass, uint32_t seed)
{
    MutationOutcome outcome;
    const int clampedLength = std::clamp(length, 0, kNumSteps);
    if (startStep < 0 || clampedLength == 0)
        return outcome;

    // Kept for comparison, because successful changes can cancel out, such as a preset changed and
    // then changed back.
    const auto stored = rows;
    FXMutationContext context(rows, startStep, clampedLength, rowEffect, held, level, drumAndBass, seed);
    // Rounds to the nearest count and asks for at least one: 8 bars at level 2 give (8 * 4 + 4) /
    // 8 = 4, while 1 bar at level 0 gives 5 / 8 = 0, raised to 1.
    outcome.target = std::max(1, (context.bars * kFXMutationRate[(size_t) context.level] + 4) / 8);
    // A drawn kind can fail, for instance when nothing fits, so the attempts are capped to keep a
    // crowded window from looping forever.
    while (outcome.succeeded < outcome.target && outcome.attempts < 24 * outcome.target)
    {
        ++outcome.attempts;
        if (context.applyFXMutation(context.drawKind()))
            ++outcome.succeeded;
    }

    // A variation that sounds like the stored beat is no variation: keep trying for a while.
    for (int extra = 0; extra < 24 && rows == stored; ++extra)
    {
        ++outcome.attempts;
        if (context.applyFXMutation(context.drawKind()))
            ++outcome.succeeded;
    }
    return outcome;
}

// Steps outside the window and held rows come back as stored, since runs are taken from neither
// and new gestures are refused there.
BeatFXRows mutateFXWindow(const ProjectStateService& project, int beat, int level, std::mt19937& rng)
{
    // Drawn before anything is looked at, so that an empty window still uses up its draw.
    const auto seed = (uint32_t) rng();

    const auto node = project.getBeat(beat);
    const auto window =
        LoopWindow::ofBars(node.getProperty(keys::StartBeatKey, 0), node.getProperty(keys::EndBeatKey, 0));
    const bool drumAndBass = project.getPromptGenreIndex() == kGenreDrumAndBass;

    BeatFXRows rows {};
    project.readBeatFXLanes(rows, beat);
    FXRackSettings rack;
    project.readFXRack(rack);
    std::array<int, kNumFXRows> rowEffect {};
    std::copy(rack.rowEffect.begin(), rack.rowEffect.end(), rowEffect.begin());

    mutateFXRows(rows, window.startStep, window.length, rowEffect, project.getHeldFXRows(), level, drumAndBass, seed);
    return rows;
}
} // namespace quillon
