/*
 * Pins down the built-in motion templates: their order, names, groups, lengths and exact curves.
 * kFactory holds the expected list with the curves of each template written as text, and the first
 * test compares it by position with factoryTemplates, using describeCurves to bring the real
 * curves into the same notation. The other tests check the rules for points that apply to each
 * template and that the list exists once.
 */
#include <gtest/gtest.h>

#include "patterns/FactoryMotions.h"
#include "patterns/MotionFixtures.h"

namespace quillon
{
using test::describeCurves;

namespace
{
// A name alone does not identify a template: Fall, for example, exists with 1, 2, 4 and 8 bars.
// Name and bars together do.
struct FactoryCase
{
    const char* name;
    const char* group;
    int bars;
    // For each curve, the target and two mode words are followed by points written as step:value.
    // "Pan abs lin 0:-1 15:1" goes from -1 at step 0 to 1 at step 15. A vertical bar separates the
    // curves of a template that has two.
    const char* curves;
};

// A bar has 16 steps, so a ramp over the whole template ends at step 15, 63 or 127 for 1, 4 or 8
// bars. The fills keep to the last bar: Tape stop begins 8 steps into it, at step 8, 24, 56 or 120
// for 1, 2, 4 or 8 bars. In the longer versions of Stutter out, a point at step 0 holds the volume
// at 0 until then. The order of the entries matters, because they are compared by index.
const FactoryCase kFactory[] = {
    { "Sweep L to R", "Pan", 1, "Pan abs lin 0:-1 15:1" },
    { "Sweep L to R", "Pan", 4, "Pan abs lin 0:-1 63:1" },
    { "Ping-pong 8ths", "Pan", 1, "Pan abs hold 0:-0.6 2:0.6 4:-0.6 6:0.6 8:-0.6 10:0.6 12:-0.6 14:0.6" },
    { "Ping-pong 16ths", "Pan", 1,
      "Pan abs hold 0:-0.5 1:0.5 2:-0.5 3:0.5 4:-0.5 5:0.5 6:-0.5 7:0.5 8:-0.5 9:0.5 10:-0.5 11:0.5 12:-0.5 13:0.5 "
      "14:-0.5 15:0.5" },
    { "Drift", "Pan", 2, "Pan abs lin 0:-0.7 16:0.7 32:-0.7" },
    { "Drift", "Pan", 4, "Pan abs lin 0:-0.7 32:0.7 64:-0.7" },
    { "Drift", "Pan", 8, "Pan abs lin 0:-0.7 64:0.7 128:-0.7" },
    { "Gate 8ths", "Volume", 1, "Volume rel hold 0:0 2:-24 4:0 6:-24 8:0 10:-24 12:0 14:-24" },
    { "Gate 16ths", "Volume", 1,
      "Volume rel hold 0:0 1:-24 2:0 3:-24 4:0 5:-24 6:0 7:-24 8:0 9:-24 10:0 11:-24 12:0 13:-24 14:0 15:-24" },
    { "Trance gate", "Volume", 1,
      "Volume rel hold 0:0 1:-24 2:0 3:0 4:-24 5:0 6:-24 7:0 8:0 9:-24 10:0 11:0 12:-24 13:0 14:0 15:-24" },
    { "Pump", "Volume", 1, "Volume rel lin 0:-18 3:0 4:-18 7:0 8:-18 11:0 12:-18 15:0" },
    { "Accents", "Volume", 1,
      "Volume rel hold 0:0 1:-9 2:-6 3:-9 4:0 5:-9 6:-6 7:-9 8:0 9:-9 10:-6 11:-9 12:0 13:-9 14:-6 15:-9" },
    { "Fade in", "Volume", 4, "Volume rel lin 0:-24 63:0" },
    { "Fade out", "Volume", 4, "Volume rel lin 0:0 63:-24" },
    { "Fade in", "Volume", 8, "Volume rel lin 0:-24 127:0" },
    { "Fade out", "Volume", 8, "Volume rel lin 0:0 127:-24" },
    { "Open up", "Filter", 4, "Filter abs lin 0:-0.8 63:0" },
    { "Close down", "Filter", 4, "Filter abs lin 0:0 63:-0.8" },
    { "High-pass rise", "Filter", 4, "Filter abs lin 0:0 63:0.75" },
    { "Open up", "Filter", 8, "Filter abs lin 0:-0.8 127:0" },
    { "Close down", "Filter", 8, "Filter abs lin 0:0 127:-0.8" },
    { "High-pass rise", "Filter", 8, "Filter abs lin 0:0 127:0.75" },
    { "Wobble 8ths", "Filter", 1,
      "Filter abs lin 0:-0.7 1:-0.1 2:-0.7 3:-0.1 4:-0.7 5:-0.1 6:-0.7 7:-0.1 8:-0.7 9:-0.1 10:-0.7 11:-0.1 12:-0.7 "
      "13:-0.1 14:-0.7 15:-0.1" },
    { "Riser", "Pitch", 4, "Pitch rel lin 0:0 63:12" },
    { "Riser", "Pitch", 8, "Pitch rel lin 0:0 127:12" },
    { "Octave hops", "Pitch", 1, "Pitch rel hold 0:0 2:12 4:0 6:12 8:0 10:12 12:0 14:12" },
    { "Fifths", "Pitch", 1, "Pitch rel hold 0:0 2:0 4:7 6:0 8:0 10:0 12:7 14:0" },
    { "Tighten", "Decay", 4, "Decay abs lin 0:1 63:0.12" },
    { "Loosen", "Decay", 4, "Decay abs lin 0:0.12 63:1" },
    { "Tighten", "Decay", 8, "Decay abs lin 0:1 127:0.12" },
    { "Loosen", "Decay", 8, "Decay abs lin 0:0.12 127:1" },
    { "Short offbeats", "Decay", 1, "Decay abs hold 0:1 2:0.15 4:1 6:0.15 8:1 10:0.15 12:1 14:0.15" },
    { "Crush build", "Crush", 4, "Crush abs lin 0:0 63:0.7" },
    { "Crush build", "Crush", 8, "Crush abs lin 0:0 127:0.7" },
    { "Fall", "Fills", 1, "Pitch rel lin 0:0 15:-7 | Volume rel lin 0:0 15:-15" },
    { "Rise", "Fills", 1, "Pitch rel lin 4:0 15:12" },
    { "Tape stop", "Fills", 1, "Pitch rel lin 8:0 15:-12 | Volume rel lin 8:0 15:-21" },
    { "Stutter out", "Fills", 1, "Volume rel hold 0:0 8:0 9:-24 10:0 11:-24 12:-6 13:-24 14:-12 15:-24" },
    { "Fall", "Fills", 2, "Pitch rel lin 16:0 31:-7 | Volume rel lin 16:0 31:-15" },
    { "Rise", "Fills", 2, "Pitch rel lin 20:0 31:12" },
    { "Tape stop", "Fills", 2, "Pitch rel lin 24:0 31:-12 | Volume rel lin 24:0 31:-21" },
    { "Stutter out", "Fills", 2, "Volume rel hold 0:0 24:0 25:-24 26:0 27:-24 28:-6 29:-24 30:-12 31:-24" },
    { "Fall", "Fills", 4, "Pitch rel lin 48:0 63:-7 | Volume rel lin 48:0 63:-15" },
    { "Rise", "Fills", 4, "Pitch rel lin 52:0 63:12" },
    { "Tape stop", "Fills", 4, "Pitch rel lin 56:0 63:-12 | Volume rel lin 56:0 63:-21" },
    { "Stutter out", "Fills", 4, "Volume rel hold 0:0 56:0 57:-24 58:0 59:-24 60:-6 61:-24 62:-12 63:-24" },
    { "Fall", "Fills", 8, "Pitch rel lin 112:0 127:-7 | Volume rel lin 112:0 127:-15" },
    { "Rise", "Fills", 8, "Pitch rel lin 116:0 127:12" },
    { "Tape stop", "Fills", 8, "Pitch rel lin 120:0 127:-12 | Volume rel lin 120:0 127:-21" },
    { "Stutter out", "Fills", 8, "Volume rel hold 0:0 120:0 121:-24 122:0 123:-24 124:-6 125:-24 126:-12 127:-24" },
};
} // namespace

TEST(FactoryMotions, HoldTheFiftyTemplatesInTheirFixedOrder)
{
    const auto& templates = motion::factoryTemplates();
    // This has to stop the test when the counts differ, because the loop uses the template's index
    // on kFactory and could run past its end.
    ASSERT_EQ(templates.size(), std::size(kFactory));

    for (size_t i = 0; i < templates.size(); ++i)
    {
        // The trace counts from 1, so template #1 is kFactory[0].
        SCOPED_TRACE("template #" + std::to_string(i + 1));
        const auto& expected = kFactory[i];
        EXPECT_EQ(templates[i].name, expected.name);
        EXPECT_EQ(templates[i].group, expected.group);
        EXPECT_EQ(templates[i].bars, expected.bars);
        EXPECT_EQ(describeCurves(templates[i]), expected.curves);
    }
}

TEST(FactoryMotions, EveryPointLiesInsideItsTemplateAndInIncreasingOrder)
{
    for (const auto& motion : motion::factoryTemplates())
    {
        SCOPED_TRACE(motion.name + " " + std::to_string(motion.bars));
        // A template without curves would pass the loops below without a single check.
        ASSERT_FALSE(motion.curves.empty());
        for (const auto& curve : motion.curves)
            for (size_t i = 0; i < curve.points.size(); ++i)
            {
                EXPECT_GE(curve.points[i].x, 0.0f);
                // The length itself is allowed, one past the last step: Drift over 2 bars covers
                // steps 0 to 31 and has its last point at 32.
                EXPECT_LE(curve.points[i].x, (float) motion.lengthInSteps());
                if (i > 0)
                {
                    // Strictly greater, so two points of a curve may not share a position. The
                    // first point has no predecessor and is left out.
                    EXPECT_GT(curve.points[i].x, curve.points[i - 1].x);
                }
            }
    }
}

TEST(FactoryMotions, AreBuiltOnceAndSharedByEveryCaller)
{
    // The addresses are compared, not the contents: two equal lists built by separate calls would
    // fail. A reference kept by one caller thus refers to the same list that others see.
    EXPECT_EQ(&motion::factoryTemplates(), &motion::factoryTemplates());
}
} // namespace quillon
