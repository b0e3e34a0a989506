/*
 * Checks two passes that rewrite the velocities of hits on neighbouring steps, in place. Each case
 * lists hits before and after, turns both into events and compares them whole, so steps, offsets
 * and ratchets must survive along with the velocities. Hits outside a matching run must come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include "generator/HitShaping.h"
#include "LibraryRecordPrinters.h"

namespace quillon
{
namespace
{
struct ShapedHit
{
    int step;
    int velocity;
    bool ratchet = false;
};

struct Case
{
    const char* name;
    std::vector<ShapedHit> before;
    std::vector<ShapedHit> after;
};

// Ratcheted hits get a count of 3 and plain ones 2, so a pass that reset the count would fail the
// comparison.
BeatEventList eventsOf(const std::vector<ShapedHit>& hits)
{
    BeatEventList events;
    for (const auto& h : hits)
        events.push_back({ h.step, 0, h.velocity, h.ratchet, h.ratchet ? 3 : 2 });
    return events;
}

// A run that ends on step 4 of a half bar, such as 4, 12, 20 or 28, rises evenly from two thirds
// of its last hit's velocity. Four hits into 120 become 80, 93, 107 and 120. A hit on step 5 of a
// half bar is removed when both its neighbours are hit.
TEST(HitShaping, SnareRollsSwellIntoTheBeat)
{
    const Case cases[] = {
        { "three into step 12", { { 10, 50 }, { 11, 127 }, { 12, 90 } }, { { 10, 60 }, { 11, 75 }, { 12, 90 } } },
        { "two into step 4", { { 3, 10 }, { 4, 100 } }, { { 3, 67 }, { 4, 100 } } },
        { "four into step 20",
          { { 17, 1 }, { 18, 1 }, { 19, 1 }, { 20, 120 } },
          { { 17, 80 }, { 18, 93 }, { 19, 107 }, { 20, 120 } } },
        { "a squeezed hit on step 5 goes, no run is left",
          { { 4, 100 }, { 5, 100 }, { 6, 80 } },
          { { 4, 100 }, { 6, 80 } } },
        { "step 13 squeezed between 12 and 14",
          { { 0, 90 }, { 12, 100 }, { 13, 50 }, { 14, 70 } },
          { { 0, 90 }, { 12, 100 }, { 14, 70 } } },
        { "step 5 with only one neighbour stays", { { 5, 40 }, { 6, 100 } }, { { 5, 40 }, { 6, 100 } } },
        { "a run not ending on step 4 of a half bar is left",
          { { 8, 30 }, { 9, 40 }, { 10, 100 } },
          { { 8, 30 }, { 9, 40 }, { 10, 100 } } },
        { "a run past the beat is left",
          { { 11, 30 }, { 12, 40 }, { 13, 100 }, { 30, 90 } },
          { { 11, 30 }, { 12, 40 }, { 13, 100 }, { 30, 90 } } },
        { "a soft target still gives at least 1", { { 27, 100 }, { 28, 1 } }, { { 27, 1 }, { 28, 1 } } },
        { "ratchet flags are kept",
          { { 10, 50, true }, { 11, 50 }, { 12, 90, true } },
          { { 10, 60, true }, { 11, 75 }, { 12, 90, true } } },
        { "a repeated step breaks the run",
          { { 11, 30 }, { 11, 40 }, { 12, 90 } },
          { { 11, 30 }, { 11, 60 }, { 12, 90 } } },
        { "a single hit", { { 12, 90 } }, { { 12, 90 } } },
        { "empty", {}, {} },
    };

    for (const auto& c : cases)
    {
        auto events = eventsOf(c.before);
        shapeSnareRolls(events);
        EXPECT_EQ(events, eventsOf(c.after)) << c.name;
    }
}

// Even steps of a run get the peak and odd steps 0.66 of it, rounded, so a peak of 90 gives 59.
// The step's own parity counts, not the place in the run, so a run starting on step 5 starts soft.
TEST(HitShaping, RunVelocitiesAlternateFromThePeak)
{
    const Case cases[] = {
        { "a run of four",
          { { 0, 50 }, { 1, 100 }, { 2, 70 }, { 3, 80 } },
          { { 0, 100 }, { 1, 66 }, { 2, 100 }, { 3, 66 } } },
        { "an odd start", { { 5, 90 }, { 6, 20 } }, { { 5, 59 }, { 6, 90 } } },
        { "ratchets keep theirs and do not set the peak",
          { { 8, 127, true }, { 9, 40 }, { 10, 50 } },
          { { 8, 127, true }, { 9, 33 }, { 10, 50 } } },
        { "a run of ratchets only is left",
          { { 8, 127, true }, { 9, 40, true } },
          { { 8, 127, true }, { 9, 40, true } } },
        { "a soft peak gives at least 1", { { 0, 2 }, { 1, 2 } }, { { 0, 2 }, { 1, 1 } } },
        { "single hits and gaps are left", { { 0, 30 }, { 2, 40 }, { 4, 50 } }, { { 0, 30 }, { 2, 40 }, { 4, 50 } } },
        { "two runs on their own",
          { { 0, 80 }, { 1, 80 }, { 6, 40 }, { 7, 60 } },
          { { 0, 80 }, { 1, 53 }, { 6, 60 }, { 7, 40 } } },
    };

    for (const auto& c : cases)
    {
        auto events = eventsOf(c.before);
        shapeRunVelocities(events);
        EXPECT_EQ(events, eventsOf(c.after)) << c.name;
    }
}
} // namespace
} // namespace quillon
