/*
 * Runs edits built by the stepedit factories on small hand-made event lists and compares the
 * outcome. A factory returns an edit value, and applied() runs it on a list of events, a set of
 * selected steps and, where given, a track number. The track picks the clipboard entry in a paste
 * and moves the seed in the random edits. Many tables put unselected events beside the selected
 * ones, so an edit that reaches past its selection fails. The tests share no state, and a failing
 * row is named in the message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "patterns/EventListHelpers.h"
#include "patterns/StepEdits.h"

namespace quillon
{
using namespace test;
namespace se = stepedit;

// The fill clears the selected steps and then repeats its rhythm until the bar is full. With 3
// pulses in 8, positions 0, 3 and 6 come back 8 steps later as 8, 11 and 14, while a rhythm of
// length 16 fits exactly once.
TEST(StepEdits, EuclideanFillsOneBar)
{
    struct Case
    {
        int pulses;
        int length;
        std::vector<int> steps;
    };
    const Case cases[] = {
        { 3, 8, { 0, 3, 6, 8, 11, 14 } },
        { 5, 8, { 0, 2, 3, 5, 6, 8, 10, 11, 13, 14 } },
        { 5, 16, { 0, 3, 6, 9, 12 } },
        { 7, 16, { 0, 3, 5, 7, 10, 12, 14 } },
        { 0, 8, {} },
        { 8, 8, stepRange(0, 15) },
        { 12, 8, stepRange(0, 15) }, // pulses clamp to the length
        { 1, 32, { 0 } }, // only the first 16 positions of a longer rhythm are used
    };
    for (const auto& c : cases)
    {
        // The old hits all have velocity 90, so new hits that fell back to the default of 100
        // would be noticed. Steps 1, 7, 9 and 15 must also disappear wherever the rhythm has no
        // pulse on them.
        const auto before = hitsAt({ 1, 7, 9, 15 }, 90);
        const auto result = applied(se::euclideanFill(c.pulses, c.length), before, stepRange(0, 15));
        EXPECT_EQ(stepsOf(result), c.steps) << c.pulses << "/" << c.length;
        // Comparing whole events also proves that the new hits have no offset and no ratchet.
        for (const auto& e : result)
            EXPECT_EQ(e, hit(e.step, 90)) << c.pulses << "/" << c.length;
    }
}

// Checks the bits themselves, including their rotation: 2 in 5 must be 1 0 1 0 0, with the longer
// gap last, and a turned version with the same gaps would fail. Pulses below zero count as zero,
// and a length of zero gives an empty list.
TEST(StepEdits, EuclideanPatternsAreBjorklundSequences)
{
    struct Case
    {
        int pulses;
        int length;
        std::vector<int> bits;
    };
    const Case cases[] = {
        { 3, 8, { 1, 0, 0, 1, 0, 0, 1, 0 } },
        { 5, 8, { 1, 0, 1, 1, 0, 1, 1, 0 } },
        { 2, 5, { 1, 0, 1, 0, 0 } },
        { 0, 3, { 0, 0, 0 } },
        { 3, 3, { 1, 1, 1 } },
        { -2, 2, { 0, 0 } },
        { 3, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(se::euclideanPattern(c.pulses, c.length), c.bits) << c.pulses << "/" << c.length;
}

// The position comes from the step's place in its bar and not from the start of the selection.
// Counting from the selection's start would sound steps 4 and 7 in the first check instead of step
// 6.
TEST(StepEdits, EuclideanPositionsFollowTheStepWithinItsBar)
{
    // (3, 8) is 1001 0010: steps 4..7 take positions 4..7, so only step 6 sounds.
    EXPECT_EQ(stepsOf(applied(se::euclideanFill(3, 8), {}, stepRange(4, 7))), (std::vector<int> { 6 }));
    // The rhythm restarts in the next bar.
    EXPECT_EQ(stepsOf(applied(se::euclideanFill(3, 8), {}, stepRange(16, 23))), (std::vector<int> { 16, 19, 22 }));

    // A length of zero or less leaves the old hits in place. That differs from zero pulses in a
    // valid length, which empties the selected steps.
    const auto before = hitsAt({ 0, 3 });
    EXPECT_EQ(applied(se::euclideanFill(3, 0), before, stepRange(0, 15)), before);
    EXPECT_EQ(applied(se::euclideanFill(3, -8), before, stepRange(0, 15)), before);
}

// New hits take the loudest velocity found on the selected steps, or 100 if there was none. Swing
// and triplets lower the hits between the beats to 80 percent, so 90 gives 72 and 100 gives 80.
// The Euclidean fill keeps one velocity throughout. A beat here is a step divisible by 4.
TEST(StepEdits, ReplacingFillsTakeTheLoudestReplacedVelocity)
{
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        int beat;
        int offBeat;
        int emptyBeat;
        int emptyOffBeat;
    };
    const Case cases[] = {
        { "euclid", se::euclideanFill(8, 8), 90, 90, 100, 100 },
        { "swing", se::fiveEighthsSwing(), 90, 72, 100, 80 },
        { "triplets", se::eighthTriplets(), 90, 72, 100, 80 },
    };
    for (const auto& c : cases)
    {
        // The loudest event, 127 on step 20, lies outside the selection. If it were counted, the
        // beats would come out at 127 instead of 90.
        auto loud = applied(c.edit, { hit(0, 60), hit(2, 90), hit(20, 127) }, stepRange(0, 7));
        // Stops the test on a short list, because back() and pop_back() need an element and the
        // loop below needs new hits to look at.
        ASSERT_GT(loud.size(), 2u) << c.name;
        EXPECT_EQ(loud.back(), hit(20, 127)) << c.name << ": an unselected event stays";
        loud.pop_back();
        for (const auto& e : loud)
            EXPECT_EQ(e.velocity, e.step % 4 == 0 ? c.beat : c.offBeat) << c.name << " " << e.step;

        const auto empty = applied(c.edit, {}, stepRange(0, 7));
        ASSERT_GT(empty.size(), 1u) << c.name;
        for (const auto& e : empty)
            EXPECT_EQ(e.velocity, e.step % 4 == 0 ? c.emptyBeat : c.emptyOffBeat) << c.name << " " << e.step;
    }
}

// Swing places its second hit two steps after the beat, pushed late by 10. Triplets use three
// steps in a row with growing offsets and leave the fourth empty. The old hits on 1, 3 and 7 are
// replaced, so step 1 in the triplet row is a new hit with offset 8.
TEST(StepEdits, SwingAndTripletsPlaceOffsets)
{
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        std::vector<int> steps;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        { "5/8 swing", se::fiveEighthsSwing(), { 0, 2, 4, 6 }, { 0, 10, 0, 10 } },
        { "1/8 triplets", se::eighthTriplets(), { 0, 1, 2, 4, 5, 6 }, { 0, 8, 16, 0, 8, 16 } },
    };
    for (const auto& c : cases)
    {
        const auto result = applied(c.edit, hitsAt({ 1, 3, 7 }), stepRange(0, 7));
        EXPECT_EQ(stepsOf(result), c.steps) << c.name;
        EXPECT_EQ(offsetsOf(result), c.offsets) << c.name;
        for (const auto& e : result)
            EXPECT_FALSE(e.ratchet) << c.name;
    }
}

// Compressing halves the distance from the first selected step and repeats the result in the
// second half of the span: 0, 4, 8, 12 becomes 0, 2, 4, 6 and then 8, 10, 12, 14. Stretching
// doubles the distance and drops what passes the end, so 8 and 12 would land on 16 and 24 and are
// lost.
TEST(StepEdits, TimeScaleCompressesAndStretchesWithinTheSpan)
{
    struct Case
    {
        const char* name;
        bool compress;
        std::vector<BeatEventV3> before;
        std::vector<int> selected;
        std::vector<BeatEventV3> after;
    };
    // Two hits can meet on one step when compressed. Steps 0 and 1 both halve to 0, and the
    // earlier one with velocity 50 stays although the other is louder. Distances count from the
    // selection's start: in the stretch from step 4, the hit on 5 is one step in and moves to 6.
    const Case cases[] = {
        { "twice as fast", true, hitsAt({ 0, 4, 8, 12 }), stepRange(0, 15), hitsAt({ 0, 2, 4, 6, 8, 10, 12, 14 }) },
        { "half as fast", false, hitsAt({ 0, 4, 8, 12 }), stepRange(0, 15), hitsAt({ 0, 8 }) },
        { "first in step order wins", true, { hit(0, 50), hit(1, 90) }, stepRange(0, 15), { hit(0, 50), hit(8, 50) } },
        { "unselected events stay",
          false,
          { hit(2, 40), hit(4), hit(5), hit(30, 70) },
          stepRange(4, 11),
          { hit(2, 40), hit(4), hit(6), hit(30, 70) } },
        { "repeats stop at the selection's end", true, hitsAt({ 16, 18 }), stepRange(16, 19),
          hitsAt({ 16, 17, 18, 19 }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(se::timeScale(c.compress), c.before, c.selected), c.after) << c.name;
}

// Steps move modulo the length of the span, here 16, so a shift of 17 equals 1 and a shift of -33
// equals -1. Reversing maps a step to first plus last minus step, which takes 3 to 12. Results are
// in step order, so after a left shift the hit from 5 is listed before the one that wrapped from 0
// to 15. Step 40 is unselected and stays.
TEST(StepEdits, ShiftRotatesAndReverseMirrorsWithinTheSpan)
{
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        std::vector<int> before;
        std::vector<int> after;
    };
    const Case cases[] = {
        { "shift left wraps to the end", se::shift(-1), { 0, 5, 40 }, { 4, 15, 40 } },
        { "shift right wraps to the start", se::shift(1), { 5, 15, 40 }, { 0, 6, 40 } },
        { "a whole turn and one", se::shift(17), { 5, 15, 40 }, { 0, 6, 40 } },
        { "far left", se::shift(-33), { 0, 5, 40 }, { 4, 15, 40 } },
        { "reverse", se::reverse(), { 0, 3, 40 }, { 12, 15, 40 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepsOf(applied(c.edit, hitsAt(c.before), stepRange(0, 15))), c.after) << c.name;

    // Velocities travel with their events.
    const auto moved = applied(se::shift(2), { hit(14, 30), hit(15, 60) }, stepRange(0, 15));
    // Steps 14 and 15 move to 16 and 17 and wrap to 0 and 1.
    EXPECT_EQ(moved, (std::vector<BeatEventV3> { hit(0, 30), hit(1, 60) }));
}

// The factor runs in a straight line between 0.2 and 1 from the first to the last selected step,
// and the product is rounded. Fading in, step 4 of 0..15 gets 0.2 + 0.8 * 4 / 15 = 0.413, so 100
// becomes 41. Fading out, the same step gets 0.787 and becomes 79.
TEST(StepEdits, FadeScalesAlongTheSpan)
{
    struct Case
    {
        bool in;
        std::vector<int> selected;
        std::vector<int> steps;
        std::vector<int> velocities;
    };
    // A single selected step has no distance to fade over, so it takes the value at the start of
    // the fade: 20 going in, 100 going out. Two steps take the two end values.
    const Case cases[] = {
        { true, stepRange(0, 15), { 0, 4, 8, 15 }, { 20, 41, 63, 100 } },
        { false, stepRange(0, 15), { 0, 4, 8, 15 }, { 100, 79, 57, 20 } },
        { true, { 6 }, { 6 }, { 20 } },
        { false, { 6 }, { 6 }, { 100 } },
        { true, { 6, 7 }, { 6, 7 }, { 20, 100 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(velocitiesOf(applied(se::fade(c.in), hitsAt(c.steps), c.selected)), c.velocities)
            << (c.in ? "in " : "out ") << c.selected.size();

    // A quiet start never fades to silence.
    EXPECT_EQ(velocitiesOf(applied(se::fade(true), hitsAt({ 0, 15 }, 2), stepRange(0, 15))),
              (std::vector<int> { 1, 2 }));
}

// Accented steps gain the amount and the other selected steps lose it, so hits at 100 become 110
// or 90. The place within a group of four decides, which is why steps 20..23 repeat the result of
// 0..3.
TEST(StepEdits, AccentsFollowTheGrouping)
{
    struct Case
    {
        se::AccentGrouping grouping;
        std::vector<int> velocities;
    };
    // Read as bits over step % 4, the groupings give the expected rows: 5 is 0101 and raises
    // places 0 and 2, 3 is 0011 and raises places 0 and 1, and 1 raises place 0 alone.
    const Case cases[] = {
        { 5, { 110, 90, 110, 90, 110, 90, 110, 90 } },
        { 3, { 110, 110, 90, 90, 110, 110, 90, 90 } },
        { 1, { 110, 90, 90, 90, 110, 90, 90, 90 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            velocitiesOf(applied(se::accent(10, c.grouping), hitsAt({ 0, 1, 2, 3, 20, 21, 22, 23 }), stepRange(0, 23))),
            c.velocities)
            << c.grouping;

    // Both directions are clamped: 125 + 10 stops at 127 and 5 - 10 stops at 1.
    EXPECT_EQ(velocitiesOf(applied(se::accent(10, 1), { hit(0, 125), hit(1, 5) }, stepRange(0, 3))),
              (std::vector<int> { 127, 1 }));
}

// Velocities stay within 1..127, so setting 0 gives 1, and 120 + 10 gives 127. The hit on step 8
// is just past the selection and must keep its 50.
TEST(StepEdits, VelocityEditsClampAndStayOnTheSelection)
{
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        std::vector<int> velocities;
    };
    const Case cases[] = {
        { "set", se::setVelocity(64), { 64, 64, 50 } },
        { "set zero", se::setVelocity(0), { 1, 1, 50 } },
        { "set too loud", se::setVelocity(300), { 127, 127, 50 } },
        { "louder", se::changeVelocityBy(10), { 110, 127, 50 } },
        { "much softer", se::changeVelocityBy(-200), { 1, 1, 50 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(velocitiesOf(applied(c.edit, { hit(0, 100), hit(4, 120), hit(8, 50) }, stepRange(0, 7))),
                  c.velocities)
            << c.name;
}

TEST(StepEdits, RatchetsAndOffsets)
{
    // One list covers the kinds that matter: a plain hit with an offset, a ratchet with an offset,
    // a plain hit on the grid and, on step 9, a hit outside the selection.
    const std::vector<BeatEventV3> before { hit(0, 100, 5), hit(1, 100, 7, true, 3), hit(2, 100, 0), hit(9, 100, 4) };
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        std::vector<BeatEventV3> after;
    };
    // Offsets clamp to 0..20 and ratchet counts to 2..4. Setting an offset passes over ratchets,
    // but quantizing resets theirs too and keeps the count. Making a ratchet clears the offset,
    // while removing one keeps the offset and puts the count back to its default.
    const Case cases[] = {
        { "set offset skips ratchets",
          se::setOffset(12),
          { hit(0, 100, 12), hit(1, 100, 7, true, 3), hit(2, 100, 12), hit(9, 100, 4) } },
        { "offset clamps high",
          se::setOffset(30),
          { hit(0, 100, 20), hit(1, 100, 7, true, 3), hit(2, 100, 20), hit(9, 100, 4) } },
        { "offset clamps low",
          se::setOffset(-3),
          { hit(0, 100, 0), hit(1, 100, 7, true, 3), hit(2, 100, 0), hit(9, 100, 4) } },
        { "quantize includes ratchets", se::quantize(), { hit(0), hit(1, 100, 0, true, 3), hit(2), hit(9, 100, 4) } },
        { "ratchet x1 gives two",
          se::ratchet(1),
          { hit(0, 100, 0, true, 2), hit(1, 100, 0, true, 2), hit(2, 100, 0, true, 2), hit(9, 100, 4) } },
        { "ratchet x3",
          se::ratchet(3),
          { hit(0, 100, 0, true, 3), hit(1, 100, 0, true, 3), hit(2, 100, 0, true, 3), hit(9, 100, 4) } },
        { "ratchet x9 gives four",
          se::ratchet(9),
          { hit(0, 100, 0, true, 4), hit(1, 100, 0, true, 4), hit(2, 100, 0, true, 4), hit(9, 100, 4) } },
        { "remove ratchets keeps offsets",
          se::removeRatchets(),
          { hit(0, 100, 5), hit(1, 100, 7), hit(2), hit(9, 100, 4) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(c.edit, before, stepRange(0, 7)), c.after) << c.name;

    // Humanized timing also leaves a ratchet's offset alone.
    for (unsigned seed : { 1u, 77u, 4000000000u })
    {
        // The edit neither adds, removes nor reorders events, so results can be matched to the
        // input by index. Index 1 is the ratchet and index 3 the unselected hit.
        const auto result = applied(se::humanizeOffsets(6, seed), before, stepRange(0, 7));
        EXPECT_EQ(result[1], before[1]) << seed;
        EXPECT_EQ(result[3], before[3]) << seed;
        for (const int i : { 0, 2 })
            EXPECT_TRUE(result[(size_t) i].offset >= 0 && result[(size_t) i].offset <= 6) << seed;
    }
}

// An occupied step keeps its event with velocity and offset untouched, as the hit on step 6 shows
// in the rows that reach it. Only clear removes it.
TEST(StepEdits, FillAddsOnlyWhereNothingIs)
{
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        std::vector<int> selected;
        std::vector<BeatEventV3> after;
    };
    const std::vector<BeatEventV3> before { hit(6, 50, 3), hit(30, 70) };
    // The interval counts from the first selected step and not from the bar, so every 4th from
    // step 5 gives 5, 9 and 13. Off-beats are tied to the beat instead and fall two steps after
    // it: 2, 6, 10, 14.
    const Case cases[] = {
        { "every 2nd", se::fill(2, 100), stepRange(4, 11), { hit(4), hit(6, 50, 3), hit(8), hit(10), hit(30, 70) } },
        { "counted from the first selected step",
          se::fill(4, 90),
          stepRange(5, 13),
          { hit(5, 90), hit(6, 50, 3), hit(9, 90), hit(13, 90), hit(30, 70) } },
        { "velocity clamps",
          se::fill(8, 400),
          stepRange(0, 15),
          { hit(0, 127), hit(6, 50, 3), hit(8, 127), hit(30, 70) } },
        { "every 0 does nothing", se::fill(0, 100), stepRange(0, 15), before },
        { "negative every does nothing", se::fill(-2, 100), stepRange(0, 15), before },
        { "off-beats", se::offBeats(100), stepRange(0, 15), { hit(2), hit(6, 50, 3), hit(10), hit(14), hit(30, 70) } },
        { "off-beats clamp", se::offBeats(0), stepRange(0, 3), { hit(2, 1), hit(6, 50, 3), hit(30, 70) } },
        { "clear", se::clear(), stepRange(0, 15), { hit(30, 70) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(c.edit, before, c.selected), c.after) << c.name;
}

// Copied steps are distances from the first selected step. Selected steps lose their old events
// even where the copy brings nothing, as the hit on 5 shows.
TEST(StepEdits, PasteFillsOnlyTheSelection)
{
    se::Clipboard clipboard;
    clipboard[0] = { hit(0, 70), hit(2, 71), hit(4, 72), hit(6, 73, 5), hit(8, 74), hit(14, 75) };
    // Gives track 2 an entry without events. Track 1 gets no entry, and the two must behave
    // differently: an empty entry clears, an absent one changes nothing.
    clipboard[2] = {};
    const auto edit = se::paste(clipboard);
    const std::vector<BeatEventV3> before { hit(3), hit(5), hit(11), hit(12), hit(30) };

    struct Case
    {
        const char* name;
        int track;
        std::vector<int> selected;
        std::vector<BeatEventV3> after;
    };
    // With the selection starting at 4, the copies from 0, 2, 4, 6, 8 and 14 aim at 4, 6, 8, 10,
    // 12 and 18. If only 4, 5, 8 and 12 are selected, the copies for 6, 10 and 18 are dropped, and
    // the old hit on 11 survives.
    const Case cases[] = {
        { "a 16-step copy into 8 steps keeps the first 8",
          0,
          stepRange(4, 11),
          { hit(3), hit(4, 70), hit(6, 71), hit(8, 72), hit(10, 73, 5), hit(12), hit(30) } },
        { "copies on unselected steps are dropped",
          0,
          { 4, 5, 8, 12 },
          { hit(3), hit(4, 70), hit(8, 72), hit(11), hit(12, 74), hit(30) } },
        { "a track without an entry is left alone", 1, stepRange(4, 11), before },
        { "an empty entry clears the selection", 2, stepRange(4, 11), { hit(3), hit(12), hit(30) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(applied(edit, before, c.selected, c.track), c.after) << c.name;
}

// Checks limits and spread rather than exact draws, with 128 events so that a wide range is well
// covered.
TEST(StepEdits, RandomEditsStayInTheirRanges)
{
    const auto before = hitsAt(stepRange(0, 127), 100);
    const auto all = stepRange(0, 127);
    struct Case
    {
        const char* name;
        se::EventEdit edit;
        int lowest;
        int highest;
        bool velocity;
    };
    // Bounds may come in either order and are clamped to the legal range, so -50..0 shrinks to
    // 1..1. Humanizing velocity draws around the old value: 100 with 12 gives 88..112. Timing only
    // moves late, from 0 up to at most 20.
    const Case cases[] = {
        { "randomize 40..120", se::randomizeVelocity(40, 120, 5), 40, 120, true },
        { "randomize reversed bounds", se::randomizeVelocity(120, 40, 5), 40, 120, true },
        { "randomize below the floor", se::randomizeVelocity(-50, 0, 5), 1, 1, true },
        { "randomize above the ceiling", se::randomizeVelocity(200, 300, 5), 127, 127, true },
        { "humanize 12", se::humanizeVelocity(12, 5), 88, 112, true },
        { "humanize 0", se::humanizeVelocity(0, 5), 100, 100, true },
        { "humanize timing 6", se::humanizeOffsets(6, 5), 0, 6, false },
        { "humanize timing clamps to 20", se::humanizeOffsets(50, 5), 0, 20, false },
        { "humanize timing below 0", se::humanizeOffsets(-3, 5), 0, 0, false },
    };
    for (const auto& c : cases)
    {
        const auto result = applied(c.edit, before, all, 3);
        // Ends the test if events were lost, so the list searched below cannot be empty when the
        // minimum and maximum are read.
        ASSERT_EQ(stepsOf(result), all) << c.name;
        const auto values = c.velocity ? velocitiesOf(result) : offsetsOf(result);
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        EXPECT_GE(*lowest, c.lowest) << c.name;
        EXPECT_LE(*highest, c.highest) << c.name;
        // A range of one value has no spread to measure. For 40..120 the drawn values must lie
        // more than 40 apart, which catches an edit that returns nearly the same value for every
        // event.
        if (c.lowest != c.highest)
        {
            EXPECT_GT(*highest - *lowest, (c.highest - c.lowest) / 2) << c.name << ": draws spread over the range";
        }
    }

    // With equal seeds, swapped bounds must give identical draws and not merely the same range.
    EXPECT_EQ(applied(se::randomizeVelocity(40, 120, 9), before, all),
              applied(se::randomizeVelocity(120, 40, 9), before, all));
}

// Rebuilds the expected draws with a separate engine, which fixes the seed rule, the distribution
// and the order of one draw per event. Changing any of them changes the results that a stored seed
// produces.
TEST(StepEdits, EachTrackDrawsFromSeedPlusTrack)
{
    const auto before = hitsAt(stepRange(0, 31), 100);
    const auto selected = stepRange(0, 31);
    const unsigned seed = 0xfffffff9u; // tracks 7 and up wrap past zero

    struct Case
    {
        const char* name;
        se::EventEdit edit;
        int lowest;
        int highest;
        int base;
        bool velocity;
    };
    // The limits are those of the raw draw, and base is added afterwards. Humanized velocity is
    // therefore 100 plus a draw from -12..12, which stays clear of the velocity limits.
    const Case cases[] = {
        { "randomize velocity", se::randomizeVelocity(40, 120, seed), 40, 120, 0, true },
        { "humanize velocity", se::humanizeVelocity(12, seed), -12, 12, 100, true },
        { "humanize timing", se::humanizeOffsets(6, seed), 0, 6, 0, false },
    };
    for (const auto& c : cases)
    {
        std::vector<std::vector<BeatEventV3>> perTrack;
        for (int track = 0; track < kNumTracks; ++track)
        {
            const auto result = applied(c.edit, before, selected, track);
            // Running the same edit twice must match, so it may not carry engine state from one
            // call to the next.
            EXPECT_EQ(result, applied(c.edit, before, selected, track)) << c.name << " is repeatable";
            ASSERT_EQ(result.size(), before.size()) << c.name;

            // The sum is unsigned and wraps by definition: for track 7 it is 0xfffffff9 + 7 = 0.
            // The engine is made anew for each track because every track starts its own sequence.
            std::mt19937 engine(seed + (unsigned) track);
            std::uniform_int_distribution<int> draw(c.lowest, c.highest);
            for (size_t i = 0; i < result.size(); ++i)
                EXPECT_EQ(c.velocity ? result[i].velocity : result[i].offset, c.base + draw(engine))
                    << c.name << " track " << track << " event " << i;
            perTrack.push_back(result);
        }
        EXPECT_NE(perTrack[0], perTrack[1]) << c.name;
    }

    // Only the sum of seed and track counts: 10 + 3 equals 13 + 0.
    EXPECT_EQ(applied(se::humanizeVelocity(12, 10), before, selected, 3),
              applied(se::humanizeVelocity(12, 13), before, selected, 0));
}

// Without selected steps there is no first step, span or loudest hit to work from, so these edits
// must return their input as it is.
TEST(StepEdits, EmptySelectionChangesNothing)
{
    se::Clipboard clipboard;
    clipboard[0] = hitsAt({ 0, 1 });
    const se::EventEdit edits[] = {
        se::clear(),
        se::fill(1, 100),
        se::ratchet(3),
        se::removeRatchets(),
        se::setOffset(5),
        se::setVelocity(5),
        se::paste(clipboard),
        se::humanizeOffsets(6, 1),
        se::quantize(),
        se::randomizeVelocity(1, 5, 1),
        se::humanizeVelocity(50, 1),
        se::accent(10, 1),
        se::changeVelocityBy(20),
        se::fade(true),
        se::euclideanFill(3, 8),
        se::offBeats(100),
        se::fiveEighthsSwing(),
        se::eighthTriplets(),
        se::timeScale(true),
        se::reverse(),
        se::shift(3),
    };
    // The hits differ in velocity, offset and ratchet, so a change to any of these fields shows
    // up.
    const std::vector<BeatEventV3> before { hit(0, 90, 4), hit(2, 100, 0, true, 3), hit(7, 40) };
    for (size_t i = 0; i < std::size(edits); ++i)
        EXPECT_EQ(applied(edits[i], before, {}), before) << "edit " << i;
}
} // namespace quillon
