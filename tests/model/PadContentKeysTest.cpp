/*
 * Checks the exact names built from a fixed prefix and up to three numbers joined by underscores.
 */
#include <gtest/gtest.h>

#include "model/PadContentKeys.h"

namespace quillon
{
TEST(PadContentKeys, BuildNumberedNames)
{
    struct Case
    {
        juce::Identifier key;
        const char* text;
    };
    // Numbers are written as they come, without a range check: -3 gives "Lock0_-3_1". Code that
    // reads such names has to check the ranges itself.
    const Case cases[] = {
        { fxLaneKey(3, 1), "FX3_1" },
        { fxLaneKey(15, 0), "FX15_0" },
        { rowOnKey(2), "RowOn2" },
        { rowFxKey(0), "RowFx0" },
        { fxPresetKey(8, 3), "Preset8_3" },
        { lockKey(3, 0, 0), "Lock3_0_0" },
        { lockKey(15, 11, 14), "Lock15_11_14" },
        { lockSlotsKey(11), "Slots11" },
        { regionKey(0), "Region0" },
        { trackSwingKey(10), "TrackSwing10" },
        { fxLaneKey(-1, 2), "FX-1_2" },
        { lockKey(0, -3, 1), "Lock0_-3_1" },
        { regionKey(-1), "Region-1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key.toString(), juce::String(c.text));
}
} // namespace quillon
