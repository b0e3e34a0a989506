#pragma once

#include <array>
#include <random>
#include <vector>

#include "generator/FXGesture.h"
#include "model/BeatFXRows.h"
#include "model/Sizes.h"

namespace quillon
{
// A gesture the generator proposes for a bar, before a row and a preset are chosen.
struct FXGestureProposal
{
    int first = 0;
    int length = 1;
    bool tapeStopAllowed = false;
};

// The working state of one FX generation run: which steps and rows are taken, how much of the
// window carries effects, and the run's own seeded engine. Every draw of the run goes through it,
// in the order the operations make them, so a seed always gives the same gestures.
class FXGenContext
{
public:
    FXGenContext(std::vector<FXGesture>& out, int start, int length, int seed,
                 const std::array<int, kNumFXRows>& rowEffect, const std::array<bool, kNumFXRows>& held, float density,
                 float tension, const BeatFXRows& rows, bool drumAndBass);

    // The span lies in the window, every step can take another gesture, and covering it keeps the
    // share of the window that carries effects within the limit.
    bool fitsWindow(int first, int len) const noexcept;

    // No step of the span or next to it is used on the row, so gestures on a row never touch.
    bool isRowFree(int row, int first, int len) const noexcept;

    // A row weighted by its effect's fit for the span, or -1 (and no draw) when none fits.
    int pickRow(int first, int len, bool tapeStopAllowed, bool excludeUsed);

    // Places the gesture when the window, the row and the one-long-gesture rule allow it.
    bool commit(int first, int len, int row, int preset);

    // Picks a row and a preset for the span and places it.
    bool tryPlace(int first, int len, bool tapeStopAllowed);

    // A position in the bar that has not been used too often (Drum'n'Bass placement), or -1.
    int pickStep(bool single);

    // A single step, or a fill that ends on or before the bar line of the bar at barStart.
    FXGestureProposal proposeBarGesture(int barStart);

    // Up to count proposed gestures, bars in order of importance, some with a stacked partner.
    void placeBarGestures(int count);

    // One gesture repeated every period bars, with variations that grow with tension.
    bool placeMotif(const FXGestureProposal& proposal, int period, int repeats);

    double canonical();
    bool chance(double p);
    int uniformInt(int first, int last);
    int drawPreset();
    int otherPreset(int preset);

    // The ordinal of a density or tension value (0 Low, 0.5 Mid, 1 High) as 0, 1 or 2.
    static int levelOf(float value) noexcept;

    std::vector<FXGesture>& out;
    std::mt19937 gen;

    const int start;
    const int length; // window length brought into 0..128
    const int bars;
    const int windowEnd; // one past the last step of the window's whole bars
    const int densityLevel;
    const int tensionLevel;
    const bool drumAndBass;
    const bool bothHigh;
    const float stackChance; // chance of a second gesture stacked under a fill
    const int fullMark; // gestures a step can carry
    const int coverQuarters; // quarters of the window that may carry effects
    const std::array<int, kNumFXRows> rowEffect;
    const std::array<bool, kNumFXRows> held;

    int covered = 0;
    bool longPlaced = false;
    std::array<int, kNumSteps> stepMarks {};
    std::array<std::array<bool, kNumSteps>, kNumFXRows> occupied {};
    std::array<int, kNumFXRows> rowUse {};
    std::array<int, kStepsPerBar> positionHits {};

private:
    double rowWeight(int row, int len, bool tapeStopAllowed) const noexcept;
    int newlyCoveredSteps(int first, int len) const noexcept;
};
} // namespace quillon
