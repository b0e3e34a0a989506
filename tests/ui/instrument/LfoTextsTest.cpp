/*
 * Pins the texts for an LFO's shape, target and depth, and how indices outside the lists are
 * treated.
 */
#include <gtest/gtest.h>

#include "ui/instrument/LfoTexts.h"

namespace quillon::lfotext
{
TEST(LfoTexts, ShapesClampAndCycleBackToSine)
{
    const char* const shapes[] = { "Sine", "Triangle", "Saw", "Square", "Random" };
    for (int s = 0; s < kNumShapes; ++s)
        EXPECT_EQ(shapeText(s), shapes[s]);
    EXPECT_EQ(shapeText(-1), "Sine");
    EXPECT_EQ(shapeText(9), "Random");
    EXPECT_EQ(nextShape(0), 1);
    EXPECT_EQ(nextShape(3), 4);
    EXPECT_EQ(nextShape(4), 0) << "Random goes to Sine";
}

TEST(LfoTexts, TargetsNameTrackAndParameter)
{
    struct Case
    {
        int track, target;
        const char* text;
    };
    // Out-of-range values differ by column: a target is clamped to the list (-2 gives Pitch, 11
    // gives Attack, the entry at 10), while a track outside 1..12 means no target at all.
    const Case cases[] = {
        { 0, 7, "No target" },    { 3, 7, "SNARE Send 1" },  { 1, 0, "KICK Pitch" }, { 12, 10, "CABASA Attack" },
        { 3, -2, "SNARE Pitch" }, { 3, 11, "SNARE Attack" }, { 13, 0, "No target" }, { -1, 0, "No target" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(targetText(c.track, c.target), c.text) << c.track << "/" << c.target;
        // hasTarget() sees just the track, so no target index can turn an assignment off.
        EXPECT_EQ(hasTarget(c.track), juce::String(c.text) != "No target") << c.track;
    }
    EXPECT_EQ(depthText(0.25), "25%");
    EXPECT_EQ(depthText(0.0), "0%");
}
} // namespace quillon::lfotext
