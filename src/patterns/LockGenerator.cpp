#include "patterns/LockGenerator.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/LockParameters.h"
#include "patterns/GeneratedFills.h"
#include "patterns/LfoMotion.h"
#include "patterns/LockAccentBurst.h"
#include "patterns/LockTemplateMotion.h"
#include "patterns/MotionAccents.h"

namespace quillon
{
namespace
{
template <typename StepFn>
void forEachWindowStep(int start, int length, StepFn fn)
{
    for (int64_t s = std::max(start, 0); s < (int64_t) start + length && s < kNumSteps; ++s)
        fn((int) s);
}

// Both levels at the top sometimes give a plain beat a character of its own.
void drawFlavour(LockGenContext& context)
{
    if (context.resolvedStyle == 0 && context.densityLevel == 2 && context.tensionLevel == 2 && context.chance(0.4))
        context.flavour = context.uniformInt(0, 2);
}

void addTechnoGestures(LockGenContext& context)
{
    const int d = context.densityLevel;
    addLfoMotion(context, true);
    if (d == 2)
        addLfoMotion(context, true);
    if (d >= 1)
        addLfoMotion(context, false);

    addAccentBurst(context);

    if (context.tensionLevel == 2 && context.chance(0.5))
        context.flavour = 2;
}
} // namespace

void generateLocks(locks::Lane& out, const locks::Lane& current, int start, int length, const LockBaseTable& base,
                   const TrackHitLists& hits, float density, float tension, uint32_t seed, const HeldLockParams& held,
                   int style, const ShownLockParams& shown)
{
    std::unique_ptr<locks::HeapLane> saved;
    if (&out == &current)
    {
        saved = std::make_unique<locks::HeapLane>();
        std::memcpy(saved->cells, current, sizeof(locks::Lane));
    }
    const locks::Lane& before = saved != nullptr ? saved->cells : current;
    std::memcpy(out, before, sizeof(locks::Lane));

    forEachWindowStep(start, length, [&](int s) {
        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
                if (! held[(size_t) p])
                    out[t][p][s] = locks::kNoLock;
    });

    LockGenContext context(out, before, start, length, base, hits, density, tension, seed, held, style, shown);

    drawFlavour(context);
    if (context.resolvedStyle == 2)
        addTechnoGestures(context);
    if (context.resolvedStyle == 0 && context.densityLevel == 2)
        addTemplateMotion(context);
    addMotionAccents(context);
    addFills(context);

    // Gestures write a group's parameter on every track of the group; a track that does not show
    // the parameter keeps what it had, since its lanes could neither show nor erase a new lock.
    forEachWindowStep(start, length, [&](int s) {
        for (int t = 0; t < kNumTracks; ++t)
            for (int p = 0; p < kNumLockParameters; ++p)
                if (! shown[(size_t) t][(size_t) p])
                    out[t][p][s] = before[t][p][s];
    });
}
} // namespace quillon
