/*
 * Pins what the step menu and the lane menus offer and what each item does to a list of events. An
 * entry pairs a text with an edit, so the tests first compare the texts in order and then run the
 * edits on sample lists, setting the results against edits built directly with the expected
 * arguments. Random edits match just because both sides get the same seed. Further tests cover the
 * limits of the selection, undo names, copying one event's value to the others, and the values
 * drawn or dragged in a lane. No project state is involved: the edits work on plain event lists.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "patterns/EventListHelpers.h"
#include "patterns/StepEditCatalogue.h"

namespace quillon
{
using namespace test;
namespace se = stepedit;

namespace
{
// Events in and around the selection 0..15, with ratchets and offsets, so that neighbouring
// catalogue arguments give different results.
const std::vector<BeatEventV3> kSample { hit(0, 60, 3), hit(2, 90, 0, true, 3), hit(5, 110, 7),
                                         hit(9, 30),    hit(13, 100, 2),        hit(40, 77, 4) };
// Takes in all the sample events but the one on step 40, which gives the edits something outside
// the selection to leave alone.
const std::vector<int> kSelection = stepRange(0, 15);
// Goes to the catalogue and to the expected edits alike; with different seeds the Humanize and
// Randomize comparisons would not match.
constexpr unsigned kSeed = 424242u;

// Shows separators as "-", so that comparing the texts also fixes where the groups are divided.
std::vector<juce::String> textsOf(const std::vector<se::CatalogueEntry>& entries)
{
    std::vector<juce::String> texts;
    for (const auto& e : entries)
        texts.push_back(e.isSeparator() ? juce::String("-") : e.text);
    return texts;
}

// Returns the first entry with this text, or null. The pointer leads into the given vector, so
// that vector must outlive it and stay unchanged while it is in use.
const se::CatalogueEntry* findEntry(const std::vector<se::CatalogueEntry>& entries, const juce::String& text)
{
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.text == text; });
    return it == entries.end() ? nullptr : &*it;
}

// A menu text together with the edit it should stand for, built by the test with explicit
// arguments.
struct Binding
{
    const char* text;
    se::EventEdit expected;
};

// Compares edits by their effect: both run on the same sample, selection and track, and the
// resulting lists must be equal.
void expectBindings(const std::vector<se::CatalogueEntry>& entries, const std::vector<Binding>& bindings, int track)
{
    for (const auto& b : bindings)
    {
        const auto* entry = findEntry(entries, b.text);
        // A missing text ends the helper here, so the bindings after it are not compared in that
        // run.
        ASSERT_NE(entry, nullptr) << b.text;
        EXPECT_EQ(applied(entry->edit, kSample, kSelection, track), applied(b.expected, kSample, kSelection, track))
            << b.text;
    }
}
} // namespace

TEST(StepEditCatalogue, StepMenuListsItsItemsInOrder)
{
    const auto catalogue = se::makeStepMenuCatalogue(kSeed);
    struct Case
    {
        const char* submenu;
        std::vector<juce::String> texts;
    };
    const Case cases[] = {
        { "Steps",
          { "Fill every step", "Fill every 2nd step", "Fill every beat", "-", "Shift left", "Shift right", "Reverse",
            "-", "2x (twice as fast)", "1/2x (half as fast)", "-", "Fill with 1/8T (triplets)", "Fill with 5/8 swing",
            "Fill off-beats", "-", "Euclid 3/8 (tresillo)", "Euclid 5/8 (cinquillo)", "Euclid 5/16", "Euclid 7/16" } },
        { "Velocity",
          { "Fade in", "Fade out", "-", "Louder", "Softer", "Accent beat", "Accent 1/8", "Accent 1/16", "-", "Humanize",
            "Randomize" } },
        { "Timing", { "Quantize (offsets to 0)", "Humanize timing" } },
        { "Ratchet", { "Ratchet x2", "Ratchet x3", "Ratchet x4", "Remove ratchets" } },
    };
    // Has to hold before the loop, which uses the catalogue's index for the table as well.
    ASSERT_EQ(catalogue.size(), std::size(cases));
    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        EXPECT_EQ(catalogue[i].name, juce::String(cases[i].submenu));
        EXPECT_EQ(textsOf(catalogue[i].entries), cases[i].texts) << cases[i].submenu;
    }
}

TEST(StepEditCatalogue, StepMenuItemsBindTheirArguments)
{
    const auto catalogue = se::makeStepMenuCatalogue(kSeed);
    // The submenus are joined into one list because the lookup goes by text alone. That works as
    // long as no text occurs in two of them, which is why "Humanize" and "Humanize timing" must
    // stay distinct.
    std::vector<se::CatalogueEntry> entries;
    for (const auto& submenu : catalogue)
        entries.insert(entries.end(), submenu.entries.begin(), submenu.entries.end());

    // Near neighbours such as the three accents differ in one argument, so a mix-up between them
    // shows as a different result on the sample.
    const std::vector<Binding> bindings {
        { "Fill every step", se::fill(1, 100) },
        { "Fill every 2nd step", se::fill(2, 100) },
        { "Fill every beat", se::fill(4, 100) },
        { "Shift left", se::shift(-1) },
        { "Shift right", se::shift(1) },
        { "Reverse", se::reverse() },
        { "2x (twice as fast)", se::timeScale(true) },
        { "1/2x (half as fast)", se::timeScale(false) },
        { "Fill with 1/8T (triplets)", se::eighthTriplets() },
        { "Fill with 5/8 swing", se::fiveEighthsSwing() },
        { "Fill off-beats", se::offBeats(100) },
        { "Euclid 3/8 (tresillo)", se::euclideanFill(3, 8) },
        { "Euclid 5/8 (cinquillo)", se::euclideanFill(5, 8) },
        { "Euclid 5/16", se::euclideanFill(5, 16) },
        { "Euclid 7/16", se::euclideanFill(7, 16) },
        { "Fade in", se::fade(true) },
        { "Fade out", se::fade(false) },
        { "Louder", se::changeVelocityBy(10) },
        { "Softer", se::changeVelocityBy(-10) },
        { "Accent beat", se::accent(10, 1) },
        { "Accent 1/8", se::accent(10, 3) },
        { "Accent 1/16", se::accent(10, 5) },
        { "Humanize", se::humanizeVelocity(12, kSeed) },
        { "Randomize", se::randomizeVelocity(40, 120, kSeed) },
        { "Quantize (offsets to 0)", se::quantize() },
        { "Humanize timing", se::humanizeOffsets(6, kSeed) },
        { "Ratchet x2", se::ratchet(2) },
        { "Ratchet x3", se::ratchet(3) },
        { "Ratchet x4", se::ratchet(4) },
        { "Remove ratchets", se::removeRatchets() },
    };
    // The track is handed on to the edits; the lane menu test uses 11 in its place.
    expectBindings(entries, bindings, 5);

    // Every item edits: the sample differs from each result, so no binding above compares no-ops.
    for (const auto& e : entries)
    {
        if (! e.isSeparator())
        {
            // The sample is made to give each item work: Quantize finds the offsets 3, 7 and 2,
            // and Remove ratchets finds the ratchet on step 2.
            EXPECT_NE(applied(e.edit, kSample, kSelection, 5), kSample) << e.text;
        }
    }
}

TEST(StepEditCatalogue, EveryEditKeepsTheListSortedAndLeavesOtherStepsAlone)
{
    std::vector<se::CatalogueEntry> entries;
    for (const auto& submenu : se::makeStepMenuCatalogue(kSeed))
        entries.insert(entries.end(), submenu.entries.begin(), submenu.entries.end());
    // The lane menus are added because they hold items the step menu lacks, such as "Reset (100)".
    for (const auto lane : { se::ParameterLane::velocity, se::ParameterLane::timing, se::ParameterLane::ratchet })
    {
        const auto laneEntries = se::makeLaneMenuEntries(lane, kSeed);
        entries.insert(entries.end(), laneEntries.begin(), laneEntries.end());
    }

    // Begins at 16 and not at 0, so there are events to disturb on both sides of the selection.
    const std::vector<int> selection = stepRange(16, 31);
    // The arguments of hit are step, velocity, offset, ratchet flag and ratchet count. Steps 16
    // and 31 are the selection's own borders, and 32 is its direct neighbour.
    const std::vector<BeatEventV3> before { hit(3, 50, 2), hit(16, 90),  hit(18, 70, 0, true, 4), hit(21, 100, 9),
                                            hit(30, 20),   hit(31, 110), hit(32, 64, 1, true, 3), hit(90) };
    for (const auto& e : entries)
    {
        if (e.isSeparator())
            continue;
        // Edits receive the track number and may depend on it, so one track would not speak for
        // the others.
        for (int track = 0; track < kNumTracks; ++track)
        {
            const auto result = applied(e.edit, before, selection, track);
            // Compares steps and nothing else, so two events on the same step would still pass as
            // sorted.
            EXPECT_TRUE(std::is_sorted(result.begin(), result.end(), [](const auto& a, const auto& b) {
                return a.step < b.step;
            })) << e.text;
            std::vector<BeatEventV3> outside;
            for (const auto& r : result)
                if (r.step < 16 || r.step > 31)
                    outside.push_back(r);
            // Whole events are compared, not just steps. Shifting right with a hit on 31, for
            // instance, must neither add an event on 32 nor alter the ratchet already there.
            EXPECT_EQ(outside, (std::vector<BeatEventV3> { hit(3, 50, 2), hit(32, 64, 1, true, 3), hit(90) }))
                << e.text;
        }
    }
}

TEST(StepEditCatalogue, UndoNames)
{
    struct Case
    {
        juce::String name;
        const char* expected;
    };
    // The "Region: " prefix belongs to the step menu; the paste and set-all names go without it.
    const Case cases[] = {
        { se::stepMenuUndoName("Fill every step"), "Region: Fill every step" },
        { se::stepMenuUndoName("Euclid 3/8 (tresillo)"), "Region: Euclid 3/8 (tresillo)" },
        { se::kPasteUndoName, "Paste" },
        { se::kPasteToAllPadsUndoName, "Paste to all pads" },
        { se::setAllUndoName(se::ParameterLane::velocity), "Set all Velocity" },
        { se::setAllUndoName(se::ParameterLane::timing), "Set all Timing" },
        { se::setAllUndoName(se::ParameterLane::ratchet), "Set all Ratchet" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, juce::String(c.expected));
}

TEST(StepEditCatalogue, LaneMenusListAndBindTheirItems)
{
    struct Case
    {
        se::ParameterLane lane;
        std::vector<juce::String> texts;
        std::vector<Binding> bindings;
    };
    // Velocity and ratchet use the step menu's texts, with a reset added to velocity; the timing
    // lane words its quantize item differently but binds the same edit.
    const Case cases[] = {
        { se::ParameterLane::velocity,
          { "Fade in", "Fade out", "-", "Louder", "Softer", "-", "Accent beat", "Accent 1/8", "Accent 1/16", "-",
            "Humanize", "Randomize", "-", "Reset (100)" },
          { { "Fade in", se::fade(true) },
            { "Fade out", se::fade(false) },
            { "Louder", se::changeVelocityBy(10) },
            { "Softer", se::changeVelocityBy(-10) },
            { "Accent beat", se::accent(10, 1) },
            { "Accent 1/8", se::accent(10, 3) },
            { "Accent 1/16", se::accent(10, 5) },
            { "Humanize", se::humanizeVelocity(12, kSeed) },
            { "Randomize", se::randomizeVelocity(40, 120, kSeed) },
            { "Reset (100)", se::setVelocity(100) } } },
        { se::ParameterLane::timing,
          { "Quantize (on the grid)", "Humanize timing" },
          { { "Quantize (on the grid)", se::quantize() }, { "Humanize timing", se::humanizeOffsets(6, kSeed) } } },
        { se::ParameterLane::ratchet,
          { "Ratchet x2", "Ratchet x3", "Ratchet x4", "Remove ratchets" },
          { { "Ratchet x2", se::ratchet(2) },
            { "Ratchet x3", se::ratchet(3) },
            { "Ratchet x4", se::ratchet(4) },
            { "Remove ratchets", se::removeRatchets() } } },
    };
    for (const auto& c : cases)
    {
        const auto entries = se::makeLaneMenuEntries(c.lane, kSeed);
        EXPECT_EQ(textsOf(entries), c.texts) << se::laneName(c.lane);
        // Each entry has to be found in its own lane's list, so an item placed in the wrong lane
        // fails here.
        expectBindings(entries, c.bindings, 11);
    }
}

TEST(StepEditCatalogue, SetAllCopiesOneEventsValueToEveryEvent)
{
    const std::vector<BeatEventV3> track { hit(0, 60, 3), hit(2, 90, 0, true, 3), hit(70, 110, 7) };
    // The selection is the track's own steps 0, 2 and 70, so the edit reaches every event, however
    // far apart they are.
    const auto everyEvent = stepsOf(track);
    struct Case
    {
        const char* name;
        se::ParameterLane lane;
        BeatEventV3 source;
        std::vector<BeatEventV3> after;
    };
    // Velocity 60 goes to all three events and leaves the rest of them alone. Timing 7 reaches the
    // plain hits but not the ratchet on step 2. A ratchet source turns the others into ratchets of
    // 3 and sets their offsets 3 and 7 to 0, while a plain source turns the ratchet back into a
    // hit and keeps those offsets.
    const Case cases[] = {
        { "velocity",
          se::ParameterLane::velocity,
          hit(0, 60, 3),
          { hit(0, 60, 3), hit(2, 60, 0, true, 3), hit(70, 60, 7) } },
        { "timing",
          se::ParameterLane::timing,
          hit(70, 110, 7),
          { hit(0, 60, 7), hit(2, 90, 0, true, 3), hit(70, 110, 7) } },
        { "ratchet from a ratchet",
          se::ParameterLane::ratchet,
          hit(2, 90, 0, true, 3),
          { hit(0, 60, 0, true, 3), hit(2, 90, 0, true, 3), hit(70, 110, 0, true, 3) } },
        { "ratchet from a plain hit",
          se::ParameterLane::ratchet,
          hit(0, 60, 3),
          { hit(0, 60, 3), hit(2, 90, 0), hit(70, 110, 7) } },
    };
    for (const auto& c : cases)
    {
        const auto edit = se::makeSetAllEdit(c.lane, c.source);
        // An unavailable edit comes back as null, so this stops the test before such an edit would
        // be called.
        ASSERT_TRUE(edit != nullptr) << c.name;
        EXPECT_EQ(applied(edit, track, everyEvent), c.after) << c.name;
    }

    EXPECT_TRUE(se::makeSetAllEdit(se::ParameterLane::timing, hit(2, 90, 0, true, 3)) == nullptr)
        << "a ratchet offers no timing to copy";
}

TEST(StepEditCatalogue, LaneDragsMapHeightsToValues)
{
    struct Case
    {
        se::ParameterLane lane;
        double height;
        int value;
    };
    // Heights outside 0 to 1 are limited, and velocity bottoms out at 1, not 0. Timing spans 0 to
    // 20 and settles halves on the even number: 0.375 gives 7.5 and so 8, 0.625 gives 12.5 and so
    // 12. Ratchet splits the height into four equal bands: 0.5 opens the third, 0.7 is still in
    // it, and 1.0 stays at 4.
    const Case cases[] = {
        { se::ParameterLane::velocity, 0.0, 1 },   { se::ParameterLane::velocity, 1.0, 127 },
        { se::ParameterLane::velocity, 0.5, 64 },  { se::ParameterLane::velocity, 0.125, 16 },
        { se::ParameterLane::velocity, 2.0, 127 }, { se::ParameterLane::timing, 0.0, 0 },
        { se::ParameterLane::timing, 1.0, 20 },    { se::ParameterLane::timing, 0.375, 8 },
        { se::ParameterLane::timing, 0.625, 12 },  { se::ParameterLane::timing, -1.0, 0 },
        { se::ParameterLane::ratchet, 0.0, 1 },    { se::ParameterLane::ratchet, 0.1, 1 },
        { se::ParameterLane::ratchet, 0.5, 3 },    { se::ParameterLane::ratchet, 0.7, 3 },
        { se::ParameterLane::ratchet, 1.0, 4 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(se::laneValueFromHeight(c.lane, c.height), c.value) << se::laneName(c.lane) << " " << c.height;
}

TEST(StepEditCatalogue, GestureEditsWriteTheDrawnValue)
{
    // One plain hit and one ratchet lie within steps 4 to 7; the hit on 20 lies outside and must
    // come through every row unchanged.
    const std::vector<BeatEventV3> before { hit(4, 90, 5), hit(6, 90, 5, true, 4), hit(20, 90, 5) };
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        std::vector<BeatEventV3> after;
    };
    // Setting a ratchet count resets the offset from 5 to 0, whereas count 1 makes the ratchet a
    // plain hit and keeps its offset. Drawing on adds default hits on the empty steps 5 and 7 and
    // leaves 4 and 6 as they are; drawing off removes whatever lies within the selection.
    const Case cases[] = {
        { "velocity",
          se::makeLaneValueEdit(se::ParameterLane::velocity, 64),
          { hit(4, 64, 5), hit(6, 64, 5, true, 4), hit(20, 90, 5) } },
        { "timing skips ratchets",
          se::makeLaneValueEdit(se::ParameterLane::timing, 11),
          { hit(4, 90, 11), hit(6, 90, 5, true, 4), hit(20, 90, 5) } },
        { "ratchet count",
          se::makeLaneValueEdit(se::ParameterLane::ratchet, 3),
          { hit(4, 90, 0, true, 3), hit(6, 90, 0, true, 3), hit(20, 90, 5) } },
        { "ratchet count 1 removes",
          se::makeLaneValueEdit(se::ParameterLane::ratchet, 1),
          { hit(4, 90, 5), hit(6, 90, 5), hit(20, 90, 5) } },
        { "drawing steps on",
          se::makeDrawStepsEdit(true),
          { hit(4, 90, 5), hit(5), hit(6, 90, 5, true, 4), hit(7), hit(20, 90, 5) } },
        { "drawing steps off", se::makeDrawStepsEdit(false), { hit(20, 90, 5) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(c.edit, before, stepRange(4, 7)), c.after) << c.name;
}
} // namespace quillon
