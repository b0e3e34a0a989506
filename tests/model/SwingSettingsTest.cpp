/*
 * Checks how the swing flags of the tracks and the swing amount are read from a missing tree, from
 * a tree rebuilt from XML and from numbers outside the range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/PadContentKeys.h"
#include "model/SwingSettings.h"

namespace quillon
{
TEST(SwingSettings, TracksSwingUntilTheFlagsExist)
{
    // An invalid tree means that no flags are stored, and each track swings. Once the tree exists,
    // a missing flag reads as off, as for track 2 below.
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_TRUE(readTrackSwing(juce::ValueTree(), t)) << t;

    // As rebuilt from a saved state: flags are text.
    const auto swings =
        juce::ValueTree::fromXml("<TrackSwings TrackSwing0=\"1\" TrackSwing1=\"0\" TrackSwing3=\"true\"/>");
    ASSERT_TRUE(swings.isValid());
    const std::array<bool, kNumTracks> expected { true,  false, false, true,  false, false,
                                                  false, false, false, false, false, false };
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ(readTrackSwing(swings, t), expected[(size_t) t]) << t;

    EXPECT_EQ(makeSwingSettings(0.4, swings).on, expected);
    EXPECT_EQ(makeSwingSettings(0.4, juce::ValueTree()).on, SwingSettings {}.on);
}

TEST(SwingSettings, AmountStaysWithinRange)
{
    struct Case
    {
        double in, out;
    };
    // NaN compares false with both bounds, so a plain clamp could let it through; it has to come
    // out as 0.0.
    const Case cases[] = {
        { 0.4, 0.4 }, { 1.5, 1.0 }, { -0.2, 0.0 }, { std::numeric_limits<double>::quiet_NaN(), 0.0 }, { 1.0, 1.0 }
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeSwingSettings(c.in, {}).amount, c.out) << c.in;
}
} // namespace quillon
