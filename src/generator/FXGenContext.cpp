/*
 * Places effect gestures on rows inside a window of steps, keeping the total coverage and the
 * overlap per step within limits set by density and tension. A proposal passes through fitsWindow,
 * pickRow and drawPreset, and commit alone records it in the output list and the shared
 * bookkeeping. That bookkeeping consists of marks per step, occupied steps per row, row use and
 * the covered count, and later placements depend on it. All draws come from one seeded engine, so
 * their order is part of the result.
 */
#include "generator/FXGenContext.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

#include "patterns/RandomDraws.h"
#include "patterns/Shuffles.h"
#include "model/FXEffectTable.h"

namespace quillon
{
namespace
{
float stackChanceFor(int density, int tension) noexcept
{
    if (density == 2 && tension == 2)
        return 0.6f;
    if ((density == 2 && tension < 2) || (density == 1 && tension == 2))
        return 0.3f;
    return 0.0f;
}

// Rounds down to whole bars: a length of 40 gives two bars, and the remaining 8 steps take no
// gestures.
int windowBars(int length) noexcept { return std::clamp(length, 0, kNumSteps) / kStepsPerBar; }

// The draws compare against these in single precision.
constexpr double kSingleStepChance = (double) 0.3f;
} // namespace

// Halves round up, so values below 0.25 give level 0, values from 0.25 to below 0.75 level 1 and
// the rest level 2. The clamp matters because the level indexes three-entry tables.
int FXGenContext::levelOf(float value) noexcept { return (int) std::clamp(std::lroundf(2.0f * value), 0L, 2L); }

// Members initialise in the order the class declares them, not the order written here. The levels
// must therefore be declared before bothHigh and stackChance, and those before fullMark and
// coverQuarters, which are computed from them.
FXGenContext::FXGenContext(std::vector<FXGesture>& outList, int startStep, int windowLength, int seed,
                           const std::array<int, kNumFXRows>& effects, const std::array<bool, kNumFXRows>& heldRows,
                           float density, float tension, const BeatFXRows& rows, bool isDrumAndBass)
    : out(outList), gen((std::mt19937::result_type)(uint32_t) seed), start(startStep),
      length(std::clamp(windowLength, 0, kNumSteps)), bars(windowBars(windowLength)),
      windowEnd(std::min(startStep + kStepsPerBar * windowBars(windowLength), kNumSteps)),
      densityLevel(levelOf(density)), tensionLevel(levelOf(tension)), drumAndBass(isDrumAndBass),
      bothHigh(densityLevel == 2 && tensionLevel == 2), stackChance(stackChanceFor(densityLevel, tensionLevel)),
      fullMark(stackChance > 0.0f ? 2 : 1), coverQuarters(bothHigh ? 3 : 2), rowEffect(effects), held(heldRows)
{
    // Held rows keep their steps: no row may play over them, and inside the window they count
    // toward the share that carries effects.
    for (int r = 0; r < kNumFXRows; ++r)
    {
        if (! held[(size_t) r])
            continue;

        for (int s = 0; s < kNumSteps; ++s)
        {
            if (rows[(size_t) r][(size_t) s] == 0)
                continue;

            occupied[(size_t) r][(size_t) s] = true;
            // Tested before the mark is set, so a step held on two rows counts once. Held steps
            // outside the window are blocked but do not use up its coverage.
            if (stepMarks[(size_t) s] == 0 && s >= start && s < start + length)
                ++covered;
            stepMarks[(size_t) s] = fullMark;
        }
    }
}

double FXGenContext::canonical() { return drawUnit(gen); }

bool FXGenContext::chance(double p) { return drawChance(gen, p); }

int FXGenContext::uniformInt(int first, int last) { return drawInt(gen, first, last); }

int FXGenContext::drawPreset() { return uniformInt(1, tensionLevel + 2); }

// Shifts by at least one and by less than the number of presets, so the result always differs. At
// tension level 2 there are four presets: preset 3 shifted by 2 wraps round to 1.
int FXGenContext::otherPreset(int preset)
{
    return ((preset - 1 + uniformInt(1, tensionLevel + 1)) % (tensionLevel + 2)) + 1;
}

int FXGenContext::newlyCoveredSteps(int first, int len) const noexcept
{
    int count = 0;
    for (int s = first; s < first + len; ++s)
        if (stepMarks[(size_t) s] == 0)
            ++count;
    return count;
}

// The step limit allows one gesture per step, or two where stacking is possible.
bool FXGenContext::fitsWindow(int first, int len) const noexcept
{
    if (len < 1 || first < start || first + len > windowEnd)
        return false;

    for (int s = first; s < first + len; ++s)
        if (stepMarks[(size_t) s] >= fullMark)
            return false;

    // Compares in quarters to stay in integers. For a window of 128 steps the cap is 64 covered
    // steps, or 96 when density and tension are both high. Steps already marked add nothing, so
    // stacking on them is free.
    return (covered + newlyCoveredSteps(first, len)) * 4 <= coverQuarters * length;
}

// Also checks the step before and the step after, so two gestures on one row never touch. A
// gesture on 4 to 7 needs 3 to 8 free.
bool FXGenContext::isRowFree(int row, int first, int len) const noexcept
{
    const int from = std::max(first, 1) - 1;
    const int to = std::min(first + len, kNumSteps - 1);
    for (int s = from; s <= to; ++s)
        if (occupied[(size_t) row][(size_t) s])
            return false;
    return true;
}

// A weight of zero rules the row out for this length. Tape stops need 2 to 8 steps and filters at
// least 4.
double FXGenContext::rowWeight(int row, int len, bool tapeStopAllowed) const noexcept
{
    static constexpr double tensionFactors[] = { 0.5, 1.0, 1.5 };
    const double tensionFactor = tensionFactors[tensionLevel];

    switch (rowEffect[(size_t) row])
    {
        case kFXRepeat: return 1.0;
        case kFXTapeStop: return tapeStopAllowed && len >= 2 && len <= 8 ? tensionFactor : 0.0;
        case kFXPitch: return 0.7;
        case kFXVolume: return 0.7;
        case kFXChopper: return tensionFactor;
        case kFXBitrot: return 0.6 * tensionFactor;
        case kFXMouth: return 0.6;
        case kFXFilter: return len >= 4 ? 0.8 : 0.0;
        case kFXRingMod: return 0.6;
        default: return 0.0;
    }
}

// Weighted draw over the rows that are free and not held, or -1, without drawing, when none
// qualifies. A row used before counts half, which spreads gestures over the rows.
int FXGenContext::pickRow(int first, int len, bool tapeStopAllowed, bool excludeUsed)
{
    std::array<double, kNumFXRows> weights {};
    double total = 0.0;

    for (int r = 0; r < kNumFXRows; ++r)
    {
        const bool used = rowUse[(size_t) r] > 0;
        if (held[(size_t) r] || ! isRowFree(r, first, len) || (excludeUsed && used))
            continue;

        auto weight = rowWeight(r, len, tapeStopAllowed);
        if (used)
            weight *= 0.5;
        weights[(size_t) r] = weight;
        total += weight;
    }

    if (total <= 0.0)
        return -1;

    // With weights 1.0 and 0.7 and a draw of 0.7, x is 1.19: the first row's sum of 1.0 falls
    // short and the second row is taken.
    const double x = total * canonical();
    double sum = 0.0;
    int last = -1;
    for (int r = 0; r < kNumFXRows; ++r)
    {
        if (weights[(size_t) r] <= 0.0)
            continue;
        sum += weights[(size_t) r];
        last = r;
        if (sum >= x)
            return r;
    }

    // Rounding in the running sum can leave it a hair below x.
    return last;
}

// Checks everything again because placeMotif passes positions and rows that were not tested
// together. Nothing changes when it returns false. Only one gesture of a full bar or longer is
// accepted per context.
bool FXGenContext::commit(int first, int len, int row, int preset)
{
    jassert(row >= 0 && row < kNumFXRows);

    if (! fitsWindow(first, len) || ! isRowFree(row, first, len) || (len >= kStepsPerBar && longPlaced))
        return false;

    if (len >= kStepsPerBar)
        longPlaced = true;

    for (int s = first; s < first + len; ++s)
    {
        if (stepMarks[(size_t) s] == 0)
            ++covered;
        ++stepMarks[(size_t) s];
        occupied[(size_t) row][(size_t) s] = true;
    }

    ++rowUse[(size_t) row];
    out.push_back({ row, first, len, preset });
    return true;
}

// Row first, then preset. A position that does not fit fails before any draw.
bool FXGenContext::tryPlace(int first, int len, bool tapeStopAllowed)
{
    if (! fitsWindow(first, len))
        return false;

    const int row = pickRow(first, len, tapeStopAllowed, false);
    if (row < 0)
        return false;

    const int preset = drawPreset();
    return commit(first, len, row, preset);
}

// Returns a position within the bar, or -1 when the limited number of tries finds none below the
// hit limit. It only reads positionHits and does not count the position it returns.
int FXGenContext::pickStep(bool single)
{
    const int limit = bothHigh ? 2 : 1;
    const auto accepts = [this, limit](int position) { return positionHits[(size_t) position] < limit; };

    if (single)
    {
        for (int i = 0; i < 8; ++i)
        {
            const int position = uniformInt(1, 15);
            if (position % 4 != 0 && accepts(position))
                return position;
        }
        return -1;
    }

    // Longer gestures start on an off-beat eighth first, on a beat of the bar as a fallback.
    for (int i = 0; i < 8; ++i)
    {
        const int position = 4 * uniformInt(0, 3) + 2;
        if (accepts(position))
            return position;
    }
    for (int i = 0; i < 4; ++i)
    {
        const int position = 4 * uniformInt(1, 3);
        if (accepts(position))
            return position;
    }
    return -1;
}

FXGestureProposal FXGenContext::proposeBarGesture(int barStart)
{
    if (canonical() < kSingleStepChance)
    {
        std::vector<int> positions;
        // High tension allows every step, the lowest levels only the off-beat eighths, and the
        // rest every step off the beat.
        if (tensionLevel == 2)
        {
            for (int p = 0; p < kStepsPerBar; ++p)
                positions.push_back(p);
        }
        else if (tensionLevel == 0 && densityLevel == 0)
        {
            positions = { 2, 6, 10, 14 };
        }
        else
        {
            for (int p = 0; p < kStepsPerBar; ++p)
                if (p % 4 != 0)
                    positions.push_back(p);
        }

        // Later positions in the bar are likelier.
        std::vector<double> weights;
        // Four positions get the weights 1, 2, 3 and 4.
        for (size_t i = 0; i < positions.size(); ++i)
            weights.push_back((double) (i + 1));

        return { barStart + positions[drawWeighted(gen, weights)], 1, false };
    }

    int fill = 4;
    if (tensionLevel == 0 && uniformInt(0, 1) == 1)
        fill = 2;
    if (tensionLevel != 2)
        return { barStart + kStepsPerBar - fill, fill, true };

    static constexpr int bothHighFills[] = { 2, 4, 8, 8, 16 };
    static constexpr int highFills[] = { 2, 4, 4, 8 };
    fill = bothHigh ? bothHighFills[uniformInt(0, 4)] : highFills[uniformInt(0, 3)];
    // A second full-bar gesture would be refused by commit, so it is halved to 8 here.
    if (fill >= kStepsPerBar && longPlaced)
        fill /= 2;

    // The fill ends beatsEarly beats before the bar line; only one ending on it may stop the tape.
    const int beatsEarly = uniformInt(0, 3);
    // In a bar starting at 16, a fill of 4 ending one beat early covers 24 to 27. A long fill
    // ending early can begin in the bar before; fitsWindow rejects it if that lies before the
    // window.
    return { barStart + kStepsPerBar - 4 * beatsEarly - fill, fill, beatsEarly == 0 };
}

// Visits each bar at most once in shuffled order, so fewer than count gestures may be placed.
// Stacked gestures do not count towards it.
void FXGenContext::placeBarGestures(int count)
{
    const auto order = shuffledSequence(bars, gen);
    int placed = 0;

    for (const int bar : order)
    {
        if (placed >= count)
            break;

        const auto c = proposeBarGesture(start + kStepsPerBar * (bar - 1));
        if (! tryPlace(c.first, c.length, c.tapeStopAllowed))
            continue;

        ++placed;

        if (c.length < 2 || stackChance <= 0.0f || ! chance(stackChance))
            continue;

        // A second gesture that ends with the first; the first row is taken there, so it lands on another.
        const int limit = longPlaced ? 8 : 16;
        int stacked = 0;
        // A length of 2 stacks 4. A length of 4 stacks 8 or 2, and 8 stacks 16 or 4, or just 4
        // once a long gesture exists. A length of 16 has just set longPlaced, so it stacks 8.
        if (c.length % 4 != 0 || c.length < 4)
            stacked = 2 * c.length > limit ? c.length : 2 * c.length;
        else if (2 * c.length > limit)
            stacked = c.length / 2;
        else
            stacked = uniformInt(0, 1) == 0 ? 2 * c.length : c.length / 2;

        // Aligned at the end: a stack of 8 on a gesture covering 24 to 27 starts at 20. A refusal
        // here is harmless, since the first gesture stands.
        tryPlace(c.first + c.length - stacked, stacked, c.tapeStopAllowed);
    }
}

// Repeats one gesture every period bars with the same row and preset, varying later rounds by
// tension. A round that does not fit is dropped without stopping the others; the result is true if
// at least one was placed.
bool FXGenContext::placeMotif(const FXGestureProposal& c, int period, int repeats)
{
    const int row = pickRow(c.first, c.length, c.tapeStopAllowed, false);
    if (row < 0)
        return false;

    const int preset = drawPreset();
    if (repeats <= 0)
        return false;

    static constexpr double lastVariesChance[] = { 0.3, 0.5, 0.7 };
    static constexpr double skipChance[] = { 0.0, 0.0, 0.1 };
    static constexpr double otherRowChance[] = { 0.0, 0.0, 0.1 };
    static constexpr double otherPresetChance[] = { 0.0, 0.25, 0.4 };

    const int periodSteps = kStepsPerBar * period;
    bool anyPlaced = false;

    for (int i = 0; i < repeats; ++i)
    {
        int first = c.first + i * periodSteps;
        int len = c.length;
        int rowHere = row;
        int presetHere = preset;

        // A motif with a single round is never varied, since its first round is also its last.
        if (i == repeats - 1 && i > 0)
        {
            if (chance(lastVariesChance[tensionLevel]))
            {
                // The last time round the motif grows into the bar line where it can.
                const int grown = std::min(tensionLevel == 0 ? 4 : 8, 2 * c.length);
                // The end stays put and the start moves back: at medium tension a gesture of 4 on
                // step 12 becomes 8 steps from 8. At low tension a length of 4 is already at the
                // cap and takes another branch.
                if (c.length >= 2 && grown > c.length && fitsWindow(first + c.length - grown, grown))
                {
                    first += c.length - grown;
                    len = grown;
                }
                else if (tensionLevel == 2 && canonical() < 0.5)
                {
                    rowHere = pickRow(first, len, c.tapeStopAllowed, false);
                }
                else
                {
                    presetHere = otherPreset(preset);
                }
            }
        }
        else if (i > 0)
        {
            if (chance(skipChance[tensionLevel]))
                continue;

            if (chance(otherRowChance[tensionLevel]))
                rowHere = pickRow(first, len, c.tapeStopAllowed, false);
            else if (chance(otherPresetChance[tensionLevel]))
                presetHere = otherPreset(preset);
        }

        // A new row pick can return -1, which leaves this round out.
        if (rowHere >= 0 && commit(first, len, rowHere, presetHere))
            anyPlaced = true;
    }

    return anyPlaced;
}
} // namespace quillon
