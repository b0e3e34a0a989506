/*
 * Checks which steps a motion covers, either one shown bar or the pad's whole loop range, and how
 * many bars are saved for that length.
 */
#include <gtest/gtest.h>

#include "model/Keys.h"
#include "model/MotionScope.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
void setLoop(ProjectStateService& service, int pad, int start, int end)
{
    auto beat = service.getBeat(pad);
    beat.setProperty(keys::StartBeatKey, start, nullptr);
    beat.setProperty(keys::EndBeatKey, end, nullptr);
}
} // namespace

TEST(MotionScope, SaveLengthsRoundUpToWholeMotionLengths)
{
    // Only full bars of 16 steps count, then the number rises to 1, 2, 4 or 8: 47 steps are two
    // bars, 48 are three and become 4. Less than one bar gives 1, and 500 steps stop at 8.
    const std::pair<int, int> cases[] = { { 0, 1 },  { 16, 1 }, { 31, 1 }, { 32, 2 },  { 47, 2 }, { 48, 4 },
                                          { 64, 4 }, { 79, 4 }, { 80, 8 }, { 128, 8 }, { 500, 8 } };
    for (const auto& [steps, bars] : cases)
        EXPECT_EQ(motionSaveBars(steps), bars) << steps;
}

TEST(MotionScope, TheShownBarOrTheLoopRangeWithThePhaseFromTheLoopStart)
{
    ProjectStateService service(nullptr);
    setLoop(service, 4, 2, 4);
    EXPECT_EQ(loopStartStep(service, 4), 32);
    EXPECT_EQ(motionScope(service, 4, 3, false).first, 48);
    EXPECT_EQ(motionScope(service, 4, 3, false).length, 16);
    // Bars 2 to 4 start at step 2 * 16 = 32 and span 3 * 16 = 48 steps, whichever bar is shown.
    EXPECT_EQ(motionScope(service, 4, 3, true).first, 32);
    EXPECT_EQ(motionScope(service, 4, 3, true).length, 48);
    EXPECT_EQ(motionSaveBars(motionScope(service, 4, 3, true).length), 4) << "a 3-bar loop saves 4 bars";

    // Stored bars come from files: reversed or wild values never give a negative length.
    setLoop(service, 5, 6, 1);
    // Bars 6..1 would otherwise give (1 - 6 + 1) * 16 = -64 steps.
    EXPECT_EQ(motionScope(service, 5, 0, true).length, 0);
    EXPECT_EQ(loopStartStep(service, -1), 0);
    EXPECT_EQ(loopStartStep(service, 16), 0);
    EXPECT_EQ(motionScope(service, 99, 1, true).length, kNumSteps);
}
} // namespace quillon
