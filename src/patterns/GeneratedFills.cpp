/*
 * Decides which bars of the window get a fill, which group plays it and what kind it is, then
 * hands each one to the context to apply. addFills walks the picked bars with a memory of the
 * previous fill, so a later fill can repeat or vary it, and ends with an optional kick fill. The
 * random choices draw from the context's generator in sequence, so adding, removing or reordering
 * a draw changes what follows for the same seed.
 */
#include "patterns/GeneratedFills.h"

#include <algorithm>
#include <array>

#include "patterns/Shuffles.h"
#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "patterns/FactoryMotions.h"
#include "patterns/LockGenContext.h"

namespace quillon
{
namespace
{
// These must match the names in the factory list exactly, or the lookup finds nothing.
const char* fillTemplateName(FillKind kind) noexcept
{
    switch (kind)
    {
        case FillKind::TapeStopTemplate: return "Tape stop";
        case FillKind::StutterOutTemplate: return "Stutter out";
        case FillKind::FallTemplate: return "Fall";
        case FillKind::PitchRise:
        case FillKind::PitchFall:
        case FillKind::FilterOpen:
        case FillKind::FilterClose:
        case FillKind::SendRise: break;
    }
    return nullptr;
}

// What the previous fill bar did, so the next one can repeat or vary it.
struct FillMemory
{
    // -1 means not chosen yet; for send it also means the group has no send to use.
    int group = -1;
    int kind = -1;
    int send = -1;
};

// Indexed by tension level, which must therefore be 0 to 2.
constexpr std::array<double, 3> kVaryChance { 0.0, 0.5, 0.7 };

bool hasHitsInBar(const LockGenContext& context, int group, int barStart)
{
    return ! context.groupHitsIn(group, barStart, barStart + kStepsPerBar).empty();
}

// A group for the bar weighted by fillWeight, or -1 when no group plays there with a fill to offer.
int chooseFillGroup(LockGenContext& context, int barStart)
{
    const auto& groups = lockGroups();
    std::vector<double> weights(groups.size(), 0.0);
    bool any = false;
    for (size_t g = 0; g < groups.size(); ++g)
    {
        if (hasHitsInBar(context, (int) g, barStart) && ! context.fillKinds((int) g).empty())
        {
            weights[g] = groups[g].fillWeight;
            any = any || weights[g] > 0.0;
        }
    }
    // Checked so that a choice is not asked for when all weights are zero.
    return any ? context.weightedChoice(weights) : -1;
}

void addKickFill(LockGenContext& context, int lastBar)
{
    // Tested before the chance below, so a run that rules out the kick fill uses up no draws for
    // it.
    if (context.tensionLevel != 2 || context.held[locks::kLockPitch] || ! context.shown[kickTrack][locks::kLockPitch])
        return;
    if (! context.chance(0.35))
        return;

    const auto kind = context.canonical() < 0.5 ? FillKind::PitchFall : FillKind::PitchRise;
    context.applyFill(0, kind, -1, context.start + kStepsPerBar * (lastBar - 1), 0.5f);
}
} // namespace

const motion::Template* findFillTemplate(FillKind kind)
{
    const char* name = fillTemplateName(kind);
    if (name == nullptr)
        return nullptr;

    // The same names exist at 1, 2, 4 and 8 bars, hence the test on length.
    for (const auto& motion : motion::factoryTemplates())
        if (motion.group == "Fills" && motion.bars == 1 && motion.name == name)
            return &motion;
    return nullptr;
}

int fillBarCount(int densityLevel, int tensionLevel, int bars) noexcept
{
    const int atLeast = tensionLevel == 2 ? 1 : 0;
    // Density 0 at tension 2 still gives one fill; density 3 in a two-bar window gives two.
    return std::max(0, std::min(bars, std::max(atLeast, densityLevel)));
}

std::vector<int> pickFillBars(LockGenContext& context)
{
    auto order = shuffledSequence(context.bars, context.gen);
    const auto count = (size_t) fillBarCount(context.densityLevel, context.tensionLevel, context.bars);
    // Cut before reversing: the front of the ranking is kept, and its first bar then ends up last.
    order.resize(std::min(order.size(), count));
    std::reverse(order.begin(), order.end());
    return order;
}

void addFills(LockGenContext& context)
{
    const auto bars = pickFillBars(context);
    const int t = context.tensionLevel;
    const float plain = context.tensionScale;
    const float varied = std::min(context.tensionScale + 0.25f, 1.0f);
    FillMemory previous;

    for (size_t i = 0; i < bars.size(); ++i)
    {
        const bool vary = i > 0 && context.chance(kVaryChance[(size_t) t]);
        const int barStart = context.start + kStepsPerBar * (bars[i] - 1);

        bool newGroup = true;
        // A previous group that plays in this bar is kept, unless tension is High, this fill
        // varies and a further even chance succeeds. A group without hits here is replaced.
        if (previous.group >= 0 && hasHitsInBar(context, previous.group, barStart))
            newGroup = t == 2 && vary && context.chance(0.5);

        if (newGroup)
        {
            const int g = chooseFillGroup(context, barStart);
            // The memory is left alone, so the next bar can still follow the last group.
            if (g < 0)
                continue;
            previous.group = g;
            // The old kind may not suit the new group, so this forces a fresh draw of kind and
            // send below.
            previous.kind = -1;
        }

        const int g = previous.group;
        int kind = previous.kind;
        int send = previous.send;
        if (previous.kind < 0 || vary)
        {
            auto kinds = context.fillKinds(g);
            // Removes the previous kind so that a variation differs from it. A group with a single
            // kind keeps it, and after a group change the value -1 matches no kind.
            if (vary && kinds.size() >= 2)
                kinds.erase(std::remove(kinds.begin(), kinds.end(), (FillKind) previous.kind), kinds.end());
            if (kinds.empty())
                continue;

            kind = (int) kinds[(size_t) context.uniformInt(0, (int) kinds.size() - 1)];
            const auto sends = context.sendParams(g);
            send = sends.empty() ? -1 : sends[(size_t) context.uniformInt(0, (int) sends.size() - 1)];
        }

        context.applyFill(g, (FillKind) kind, send, barStart, vary ? varied : plain);
        previous.kind = kind;
        previous.send = send;
    }

    if (! bars.empty())
        addKickFill(context, bars.back());
}
} // namespace quillon
