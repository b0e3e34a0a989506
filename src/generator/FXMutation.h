#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "generator/MutationOutcome.h"
#include "model/BeatFXRows.h"
#include "model/Sizes.h"

namespace quillon
{
class ProjectStateService;

// Per randomiser FX level 0..3: changes per eight bars, how likely each kind is (change preset,
// resize, move, remove, new gesture), the longest gesture it makes, the presets a preset change
// cycles through and the tension of new gestures.
inline constexpr std::array<int, 4> kFXMutationRate { 1, 2, 4, 6 };
inline constexpr std::array<std::array<double, 5>, 4> kFXMutationWeights { {
    { 3, 3, 1, 1, 2 },
    { 3, 3, 2, 1, 2 },
    { 2, 3, 3, 2, 3 },
    { 2, 2, 3, 3, 3 },
} };
inline constexpr std::array<int, 4> kFXMaxGestureLength { 8, 8, 8, 16 };
inline constexpr std::array<int, 4> kFXPresetsInPlay { 3, 3, 4, 4 };
inline constexpr std::array<float, 4> kFXNewGestureTension { 0.5f, 0.5f, 1.0f, 1.0f };

enum FXMutationKind : int
{
    changeFXPreset = 0,
    resizeFXGesture,
    moveFXGesture,
    removeFXGesture,
    newFXGesture
};

// One gesture found in the rows: a stretch of equal non-zero values.
struct FXRun
{
    int row = 0;
    int start = 0;
    int length = 0;
    int value = 0;
};

// The working state of one FX mutation: the window, the level, the rows it changes and its own
// seeded engine. Every draw of the stage goes through it.
class FXMutationContext
{
public:
    // rows is changed in place; startStep and length give the loop window (length in 0..128).
    FXMutationContext(BeatFXRows& rows, int startStep, int length, const std::array<int, kNumFXRows>& rowEffect,
                      const std::array<bool, kNumFXRows>& held, int level, bool drumAndBass, uint32_t seed);

    // A kind drawn by the level's weights.
    int drawKind();

    // One change of the given kind; true when it changed something.
    bool applyFXMutation(int kind);

    // Whether a gesture may stand on the rows: inside the window, on an even grid, fit for the
    // row's effect, with a free step on each side on its row and no other row active under it.
    bool fxGestureFits(int row, int start, int length) const noexcept;

    // The gestures inside the window, by row then start, without those of held rows.
    std::vector<FXRun> findRuns() const;

    const int windowStart;
    const int windowEnd;
    const int bars;
    const int level;

private:
    bool changePreset(const FXRun& run);
    bool resize(const FXRun& run);
    bool move(const FXRun& run);
    bool addGesture();

    void writeRun(int row, int start, int length, int value) noexcept;

    BeatFXRows& rows;
    const std::array<int, kNumFXRows> rowEffect;
    const std::array<bool, kNumFXRows> held;
    const bool drumAndBass;
    std::mt19937 gen;
};

// A few random changes to the rows inside the window of length steps from startStep, in place.
// After the aimed-at changes it keeps trying (a bounded number of times) while the rows are still
// as they came. An empty window or one before bar 0 changes nothing.
MutationOutcome mutateFXRows(BeatFXRows& rows, int startStep, int length, const std::array<int, kNumFXRows>& rowEffect,
                             const std::array<bool, kNumFXRows>& held, int level, bool drumAndBass, uint32_t seed);

// The FX stage of a playing beat's varied copy: one 32-bit draw from rng seeds the changes to the
// pad's stored rows inside its loop window. Returns the whole four rows; the project is not changed.
BeatFXRows mutateFXWindow(const ProjectStateService& project, int beat, int level, std::mt19937& rng);
} // namespace quillon
