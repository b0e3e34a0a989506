/*
 * Pairs menu texts with edits from the step-edit factories, and turns drag heights into lane
 * values and then into edits. Nothing is applied here: callers receive the edits and commit them.
 * The step menu and the lane menus take their velocity and ratchet entries from the same helpers,
 * so a change there shows in both. An empty edit marks a separator in a menu, and in
 * makeSetAllEdit it means that the lane has nothing to set.
 */
#include "patterns/StepEditCatalogue.h"

#include <algorithm>
#include <cmath>

namespace quillon::stepedit
{
namespace
{
// Value initialization leaves the edit null, which is what isSeparator tests.
CatalogueEntry separator() { return {}; }

// makeLaneMenuEntries finds its place in this list by the text "Accent beat". If that text changes
// there alone or here alone, the extra separator lands at the end of the list instead.
std::vector<CatalogueEntry> velocityShapeEntries(unsigned seed)
{
    return {
        { "Fade in", fade(true) },
        { "Fade out", fade(false) },
        separator(),
        { "Louder", changeVelocityBy(10) },
        { "Softer", changeVelocityBy(-10) },
        { "Accent beat", accent(10, 1) },
        { "Accent 1/8", accent(10, 3) },
        { "Accent 1/16", accent(10, 5) },
        separator(),
        { "Humanize", humanizeVelocity(12, seed) },
        { "Randomize", randomizeVelocity(40, 120, seed) },
    };
}

std::vector<CatalogueEntry> ratchetEntries()
{
    return {
        { "Ratchet x2", ratchet(2) },
        { "Ratchet x3", ratchet(3) },
        { "Ratchet x4", ratchet(4) },
        { "Remove ratchets", removeRatchets() },
    };
}
} // namespace

// The factories run while the menu is built, so the seed is already fixed inside each random edit,
// and applying the same entry again repeats its draws.
std::vector<CatalogueSubmenu> makeStepMenuCatalogue(unsigned seed)
{
    // The entries count from different origins. The plain fills count from the first selected
    // step, while the off-beats, triplet, swing and Euclid entries follow the absolute step
    // number. Euclid 3/8 therefore plays its pattern twice in a bar of 16 steps, wherever the
    // selection begins.
    CatalogueSubmenu steps { "Steps",
                             {
                                 { "Fill every step", fill(1, 100) },
                                 { "Fill every 2nd step", fill(2, 100) },
                                 { "Fill every beat", fill(4, 100) },
                                 separator(),
                                 { "Shift left", shift(-1) },
                                 { "Shift right", shift(1) },
                                 { "Reverse", reverse() },
                                 separator(),
                                 { "2x (twice as fast)", timeScale(true) },
                                 { "1/2x (half as fast)", timeScale(false) },
                                 separator(),
                                 { "Fill with 1/8T (triplets)", eighthTriplets() },
                                 { "Fill with 5/8 swing", fiveEighthsSwing() },
                                 { "Fill off-beats", offBeats(100) },
                                 separator(),
                                 { "Euclid 3/8 (tresillo)", euclideanFill(3, 8) },
                                 { "Euclid 5/8 (cinquillo)", euclideanFill(5, 8) },
                                 { "Euclid 5/16", euclideanFill(5, 16) },
                                 { "Euclid 7/16", euclideanFill(7, 16) },
                             } };

    CatalogueSubmenu timing { "Timing",
                              {
                                  { "Quantize (offsets to 0)", quantize() },
                                  { "Humanize timing", humanizeOffsets(6, seed) },
                              } };

    return {
        std::move(steps), { "Velocity", velocityShapeEntries(seed) }, std::move(timing), { "Ratchet", ratchetEntries() }
    };
}

juce::String stepMenuUndoName(const juce::String& itemText) { return "Region: " + itemText; }

juce::String laneName(ParameterLane lane)
{
    switch (lane)
    {
        case ParameterLane::velocity: return "Velocity";
        case ParameterLane::timing: return "Timing";
        case ParameterLane::ratchet: return "Ratchet";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::vector<CatalogueEntry> makeLaneMenuEntries(ParameterLane lane, unsigned seed)
{
    switch (lane)
    {
        case ParameterLane::velocity:
        {
            // The lane's list also parts the louder and softer steps from the accents.
            auto entries = velocityShapeEntries(seed);
            const auto accents = std::find_if(entries.begin(), entries.end(),
                                              [](const CatalogueEntry& e) { return e.text == "Accent beat"; });
            // The insertion invalidates the iterator accents, so the remaining entries are
            // appended without it.
            entries.insert(accents, separator());
            entries.push_back(separator());
            entries.push_back({ "Reset (100)", setVelocity(100) });
            return entries;
        }
        case ParameterLane::timing:
            return { { "Quantize (on the grid)", quantize() }, { "Humanize timing", humanizeOffsets(6, seed) } };
        case ParameterLane::ratchet: return ratchetEntries();
    }
    return {};
}

EventEdit makeSetAllEdit(ParameterLane lane, const BeatEventV3& source)
{
    switch (lane)
    {
        case ParameterLane::velocity: return setVelocity(source.velocity);
        case ParameterLane::timing: return source.ratchet ? EventEdit {} : setOffset(source.offset);
        case ParameterLane::ratchet:
            // A plain source strips the ratchets from the selected events. A ratcheted source
            // passes on its count, limited to 2..4, so a count of 6 sets 4.
            return source.ratchet ? ratchet(std::clamp(source.ratchetCount, 2, 4)) : removeRatchets();
    }
    return {};
}

juce::String setAllUndoName(ParameterLane lane) { return "Set all " + laneName(lane); }

// Drawing on adds events at velocity 100 to the empty steps only; fill skips occupied ones, so
// existing events keep their velocity and ratchet.
EventEdit makeDrawStepsEdit(bool on) { return on ? fill(1, 100) : clear(); }

int laneValueFromHeight(ParameterLane lane, double height)
{
    // A drag may leave the lane at either end, so the height is limited before it is scaled.
    const double h = std::clamp(height, 0.0, 1.0);
    // Nearest integer with ties to even, the default rounding mode.
    const auto nearest = [](double z) { return (int) std::nearbyint(z); };
    // Height 0.5 gives velocity 64 (63.5 ties to the even number), offset 10 and ratchet count 3
    // (1.5 rounds to 2, plus 1). Height 0 would round to velocity 0, which the clamp lifts to 1.
    switch (lane)
    {
        case ParameterLane::velocity: return std::clamp(nearest(h * 127.0), 1, 127);
        case ParameterLane::timing: return nearest(h * 20.0);
        case ParameterLane::ratchet: return 1 + nearest(h * 3.0);
    }
    return 0;
}

EventEdit makeLaneValueEdit(ParameterLane lane, int value)
{
    switch (lane)
    {
        case ParameterLane::velocity: return setVelocity(value);
        case ParameterLane::timing: return setOffset(value);
        // A count of 1 means a plain hit, so it removes the ratchet instead of setting one.
        case ParameterLane::ratchet: return value >= 2 ? ratchet(value) : removeRatchets();
    }
    return {};
}
} // namespace quillon::stepedit
