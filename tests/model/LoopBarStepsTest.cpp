/*
 * Checks that a step is repeated at the same place in the other bars of a pad's loop range, and
 * stays alone when repeating is off or does not apply.
 */
#include <gtest/gtest.h>

#include "model/LoopBarSteps.h"
#include "model/ProjectStateService.h"

namespace quillon
{
TEST(LoopBarSteps, AStepRepeatsInEveryOtherBarOfTheLoopRange)
{
    ProjectStateService service(nullptr);
    auto beat = service.getBeat(3);
    beat.setProperty("StartBeatKey", 1, nullptr);
    beat.setProperty("EndBeatKey", 3, nullptr);

    struct Case
    {
        int beat, step;
        bool allBars;
        std::vector<int> expected;
    };
    // Bars have 16 steps, so pad 3 loops over steps 16 to 63. Step 37 is place 5 of bar 2 and
    // gives 21 and 53, listed after the step itself.
    const Case cases[] = {
        { 3, 37, true, { 37, 21, 53 } },
        { 3, 16, true, { 16, 32, 48 } },
        { 3, 63, true, { 63, 31, 47 } },
        { 3, 70, true, { 70 } },
        { 3, 15, true, { 15 } },
        { 3, 37, false, { 37 } },
        { 0, 37, true, { 37, 5, 21, 53, 69, 85, 101, 117 } },
        { 16, 37, true, { 37 } },
        { -1, 37, true, { 37 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepAcrossLoopBars(service, c.beat, c.step, c.allBars), c.expected) << c.beat << " " << c.step;
}

TEST(LoopBarSteps, AStoredRangeReachingPastThePadGivesNoStepsOutsideIt)
{
    ProjectStateService service(nullptr);
    auto beat = service.getBeat(0);
    beat.setProperty("StartBeatKey", -1, nullptr);
    beat.setProperty("EndBeatKey", 0, nullptr);
    // Bar -1 would give step -11, which must be left out.
    EXPECT_EQ(stepAcrossLoopBars(service, 0, 5, true), std::vector<int>({ 5 }));
}
} // namespace quillon
