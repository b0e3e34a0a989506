/*
 * Builds ready-to-run lock edits with their menu texts and undo names. The step menu gets one edit
 * per operation and parameter, while the lane menu gets one combined edit over several parameters.
 */
#include "patterns/LockEditCatalogue.h"

#include "model/LockParameters.h"

namespace quillon::locks
{
std::vector<LockEditItem> makeStepMenuLockItems(const std::array<bool, kNumLockParameters>& usedParams, unsigned seed,
                                                const BaseLookup& baseOf)
{
    using Factory = std::function<LockEdit(int param)>;
    // Humanize may hold baseOf by reference because these factories run only inside this function;
    // the edit it returns keeps its own copy of the looked-up bases.
    const std::pair<const char*, Factory> submenus[] = {
        { "Randomize", [seed](int p) { return randomize(p, seed); } },
        { "Humanize", [seed, &baseOf](int p) { return humanize(p, kHumanizeLockAmount, seed, baseOf(p)); } },
        { "Clear", [](int p) { return clear(p); } },
    };

    std::vector<LockEditItem> items;
    for (const auto& [submenu, make] : submenus)
        for (const int p : kStepMenuLockParameters)
            if (usedParams[(size_t) p])
            {
                const juce::String parameterName(kLockParameters[(size_t) p].name);
                items.push_back({ submenu, parameterName, juce::String(submenu) + " " + parameterName, make(p) });
            }

    // A parameter of -1 makes clear match every parameter, and this item is added even when no
    // parameter is used.
    items.push_back({ {}, "Clear all locks", "Clear all locks", clear(-1) });
    return items;
}

LockEdit makeLaneRandomizeEdit(const std::vector<int>& params, unsigned seed)
{
    std::vector<LockEdit> edits;
    // The edit adds the parameter to its seed again when it runs: with seed 100, parameter 4 and
    // track 0 the engine starts from 108, where the step menu's item would start from 104.
    for (const int p : params)
        edits.push_back(randomize(p, seed + (unsigned) p));
    return combine(std::move(edits));
}

LockEdit makeLaneHumanizeEdit(const std::vector<int>& params, unsigned seed, const BaseLookup& baseOf)
{
    std::vector<LockEdit> edits;
    for (const int p : params)
        edits.push_back(humanize(p, kHumanizeLockAmount, seed + (unsigned) p, baseOf(p)));
    return combine(std::move(edits));
}

juce::String laneMenuUndoName(const juce::String& action, const std::vector<int>& params)
{
    const bool one = params.size() == 1 && (unsigned) params.front() < (unsigned) kNumLockParameters;
    return action + " " + (one ? juce::String(kLockParameters[(size_t) params.front()].name) : juce::String("locks"));
}
} // namespace quillon::locks
