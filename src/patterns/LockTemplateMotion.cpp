/*
 * Gives one group a factory motion. A group is picked by weight and marked as used, the factory
 * list is filtered to what suits it, and the flavour decides which motions are tried ahead of the
 * pan moves. The candidates are tried in shuffled order until tryMotion accepts one. All choices
 * draw from the context's engine, so the order of the draws is part of the result for a seed.
 */
#include "patterns/LockTemplateMotion.h"

#include <algorithm>

#include "model/GeneratorVocabulary.h"
#include "model/LockParameters.h"
#include "patterns/FactoryMotions.h"
#include "patterns/LockGenContext.h"

namespace quillon
{
namespace
{
using Candidates = std::vector<const motion::Template*>;

int chooseGroup(LockGenContext& context)
{
    const auto& groups = lockGroups();
    std::vector<double> weights(groups.size(), 0.0);
    for (size_t g = 0; g < groups.size(); ++g)
    {
        if (context.usedGroups[g] || context.groupHits[g].empty())
            continue;
        // The rim group counts half, so its table weight of 2 becomes 1 against 4 for the hat
        // group.
        if (context.isLedBy((int) g, { rimTrack, hatTrack, rideTrack, cabasaTrack })
            && context.isUsable(locks::kLockPan, (int) g))
            weights[g] = groups[g].weight * (context.isLedBy((int) g, { rimTrack }) ? 0.5 : 1.0);
    }
    // weightedChoice needs some weight above 0, so a run without a fitting group stops here.
    if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0.0; }))
        return -1;
    return context.weightedChoice(weights);
}

Candidates withGroups(const Candidates& survivors, std::initializer_list<const char*> motionGroups)
{
    Candidates picked;
    for (const auto* motion : survivors)
        if (std::any_of(motionGroups.begin(), motionGroups.end(),
                        [motion](const char* g) { return motion->group == g; }))
            picked.push_back(motion);
    return picked;
}

Candidates named(const Candidates& survivors, const char* name)
{
    Candidates picked;
    for (const auto* motion : survivors)
        if (motion->name == name)
            picked.push_back(motion);
    return picked;
}
} // namespace

std::vector<const motion::Template*> templateMotionSurvivors(const LockGenContext& context, int group)
{
    const int maxBars = std::min(context.bars, 4);
    Candidates survivors;
    for (const auto& motion : motion::factoryTemplates())
    {
        const auto& name = motion.name;
        // Finding the word at position 0 is a prefix test, so a name with "Gate" further in would
        // pass.
        if (motion.bars > maxBars || name.rfind("Fade", 0) == 0 || name.rfind("Gate", 0) == 0 || name == "Trance gate")
            continue;
        if (context.isUsable(motion, group))
            survivors.push_back(&motion);
    }
    return survivors;
}

void addTemplateMotion(LockGenContext& context)
{
    const int group = chooseGroup(context);
    if (group < 0)
        return;
    // The group stays taken even if every candidate fails below, so the later accents pass it
    // over.
    context.usedGroups[(size_t) group] = true;

    // Flavour 0 skips this draw through the short circuit; reordering the two conditions would
    // shift all later draws of that seed.
    const bool fifths = context.flavour != 0 && context.canonical() < 0.15;
    const auto survivors = templateMotionSurvivors(context, group);

    Candidates a;
    if (context.flavour == 0)
        a = withGroups(survivors, { "Volume", "Decay", "Crush" });
    else if (fifths)
        a = named(survivors, "Fifths");
    auto b = withGroups(survivors, { "Pan" });

    context.shuffle(a);
    context.shuffle(b);
    // Pan moves go behind the flavour's motions, so they are reached only when none of those is
    // accepted. Without such motions the list is pan moves alone.
    a.insert(a.end(), b.begin(), b.end());

    for (const auto* motion : a)
        if (context.tryMotion(group, LockGenContext::scaleTemplate(*motion, context.tensionScale)))
            return;
}
} // namespace quillon
