/*
 * Follows a drag on the sample region through its pure functions: grabAt() picks what a press
 * takes hold of, dragTo() turns a pointer position into a new region, and snapAfterDrag() moves
 * the changed ends to zero crossings on release. Positions are fractions of the sample from 0 to
 * 1, and Geometry converts them from view coordinates. A region keeps a minimum length of 0.005,
 * and its reverse and loop flags survive a drag.
 */
#include <gtest/gtest.h>

#include "ui/instrument/RegionGestures.h"

namespace quillon::regiongestures
{
namespace
{
sample::Region region(float start, float end, bool reverse = false, bool loop = false)
{
    return { start, end, reverse, loop };
}
} // namespace

// A view 208 wide: positions map to x = 4 + p * 200.
TEST(RegionGestures, APressTakesTheNearerHandleWithinSixUnitsAndATieGoesToTheStart)
{
    const auto geometry = Geometry::forWidth(208);
    struct Case
    {
        sample::Region region;
        float x;
        DragMode expected;
    };
    // With 0.2 and 0.8 the handles sit at x 44 and 164. A distance of exactly 6 still grabs (50
    // and 170), while 6.5 starts a sweep. Handles at 104 and 108 are both in reach of 107, and the
    // end wins at 1 unit against 3.
    const Case cases[] = {
        { region(0.2f, 0.8f), 44.0f, startHandle },   { region(0.2f, 0.8f), 50.0f, startHandle },
        { region(0.2f, 0.8f), 50.5f, sweep },         { region(0.2f, 0.8f), 170.0f, endHandle },
        { region(0.2f, 0.8f), 170.5f, sweep },        { region(0.2f, 0.8f), 104.0f, sweep },
        { region(0.5f, 0.52f), 106.0f, startHandle }, // 2 from each handle
        { region(0.5f, 0.52f), 107.0f, endHandle }, // the end is nearer
        { region(0.0f, 1.0f), -2.0f, startHandle },   { region(0.0f, 1.0f), 210.0f, endHandle },
    };
    for (const auto& c : cases)
        EXPECT_EQ(grabAt(c.x, c.region, geometry), c.expected)
            << c.region.start << ".." << c.region.end << " at " << c.x;

    EXPECT_FLOAT_EQ(geometry.positionFor(-20.0f), 0.0f);
    EXPECT_FLOAT_EQ(geometry.positionFor(104.0f), 0.5f);
    EXPECT_FLOAT_EQ(geometry.positionFor(500.0f), 1.0f);
    // Two margins of 4 leave 3 - 8 = -5 units. Dividing by that would give (5 - 4) / -5, clamped
    // to 0, so the usable width has to be kept positive.
    EXPECT_FLOAT_EQ(Geometry::forWidth(3).positionFor(5.0f), 1.0f) << "a view narrower than its margins";
}

TEST(RegionGestures, DragsKeepTheRegionRulesAndTheFlagsAndShortSweepsAreIgnored)
{
    // The anchor is where a sweep was pressed and matters to sweeps alone. An empty expected value
    // means the drag changes nothing.
    struct Case
    {
        int mode;
        sample::Region from;
        float p, anchor;
        std::optional<sample::Region> expected;
    };
    // A handle stops 0.005 short of the other one: the end dragged to 0.1 past a start of 0.3
    // rests at 0.305. A sweep to 0.504 from 0.5 spans 0.004 and is ignored, and one that runs
    // leftwards has its ends put in order.
    const Case cases[] = {
        { endHandle, region(0.3f, 0.6f, true), 0.1f, 0.0f, region(0.3f, 0.305f, true) },
        { endHandle, region(0.3f, 0.6f), 0.9f, 0.0f, region(0.3f, 0.9f) },
        { startHandle, region(0.3f, 0.6f, false, true), 1.0f, 0.0f, region(0.595f, 0.6f, false, true) },
        { startHandle, region(0.3f, 1.0f), 1.0f, 0.0f, region(0.995f, 1.0f) },
        { startHandle, region(0.3f, 0.6f), 0.0f, 0.0f, region(0.0f, 0.6f) },
        { sweep, region(0.1f, 0.2f, true, true), 0.504f, 0.5f, std::nullopt },
        { sweep, region(0.1f, 0.2f), 0.496f, 0.5f, std::nullopt },
        { sweep, region(0.1f, 0.2f, true, true), 0.51f, 0.5f, region(0.5f, 0.51f, true, true) },
        { sweep, region(0.1f, 0.2f), 0.2f, 0.5f, region(0.2f, 0.5f) },
        { none, region(0.1f, 0.2f), 0.7f, 0.0f, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto got = dragTo(c.mode, c.from, c.p, c.anchor);
        // Must be an ASSERT: with a result where none was expected, the lines below would read an
        // empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << "mode " << c.mode << " to " << c.p;
        if (! got)
            continue;
        EXPECT_NEAR(got->start, c.expected->start, 1e-6f) << "mode " << c.mode << " to " << c.p;
        EXPECT_NEAR(got->end, c.expected->end, 1e-6f) << "mode " << c.mode << " to " << c.p;
        EXPECT_EQ(got->reverse, c.expected->reverse);
        EXPECT_EQ(got->loop, c.expected->loop);
    }
}

// At 1 kHz the search reaches 5 values either side.
TEST(RegionGestures, ZeroCrossingsAreSearchedLeftFirstWithinFiveMilliseconds)
{
    // Each run fills from its start to the end of the signal, so runs must be listed in ascending
    // order or a later one wipes out an earlier one.
    const auto signal = [](int n, std::initializer_list<std::pair<int, float>> runs) {
        std::vector<float> s((size_t) n, 1.0f);
        for (const auto& [from, value] : runs)
            std::fill(s.begin() + from, s.end(), value);
        return s;
    };
    // Crossings at 47 and 53, three values either side of 50.
    const auto both = signal(100, { { 47, -1.0f }, { 53, 1.0f } });
    EXPECT_FLOAT_EQ(findZeroCrossing(both, 1000.0, 0.5f), 0.47f) << "the left one wins at equal distance";
    // From value 52 the crossing at 53 is 1 away and the one at 47 is 5 away, so distance decides
    // before side does.
    EXPECT_FLOAT_EQ(findZeroCrossing(both, 1000.0, 0.52f), 0.53f);

    // A value of exactly 0 is on the negative side.
    const auto zero = signal(100, { { 52, 0.0f } });
    EXPECT_FLOAT_EQ(findZeroCrossing(zero, 1000.0, 0.5f), 0.52f);
    const auto fromZero = signal(100, { { 0, 0.0f }, { 48, 1.0f } });
    EXPECT_FLOAT_EQ(findZeroCrossing(fromZero, 1000.0, 0.5f), 0.48f);

    const auto far = signal(100, { { 56, -1.0f } });
    EXPECT_FLOAT_EQ(findZeroCrossing(far, 1000.0, 0.5f), 0.5f) << "6 values away is beyond 5 ms";
    EXPECT_FLOAT_EQ(findZeroCrossing(far, 1400.0, 0.5f), 0.56f) << "at 1.4 kHz 7 values are within 5 ms";

    // A crossing is a value whose side differs from the one before it, so value 0 can never be
    // one.
    EXPECT_FLOAT_EQ(findZeroCrossing(signal(100, { { 1, -1.0f } }), 1000.0, 0.0f), 0.01f) << "the search starts at 1";
    EXPECT_FLOAT_EQ(findZeroCrossing(std::vector<float> { 1.0f }, 1000.0, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(findZeroCrossing({}, 1000.0, 0.3f), 0.3f);
}

TEST(RegionGestures, AReleaseSnapsOnlyTheEndsTheGestureMovedAndOnlyInsideTheSample)
{
    std::vector<float> s(100, 1.0f);
    for (int i = 0; i < 100; i += 10)
        s[(size_t) i] = -1.0f; // crossings at every multiple of 10 and one after it
    const auto r = region(0.22f, 0.78f, true);

    // Value 22 has crossings at 20 and 21 and takes the nearer. Further down, 78 goes to 80, since
    // 71 is out of reach.
    auto snapped = snapAfterDrag(startHandle, r, s, 1000.0);
    EXPECT_FLOAT_EQ(snapped.start, 0.21f);
    EXPECT_FLOAT_EQ(snapped.end, 0.78f);
    EXPECT_TRUE(snapped.reverse);

    snapped = snapAfterDrag(endHandle, r, s, 1000.0);
    EXPECT_FLOAT_EQ(snapped.start, 0.22f);
    EXPECT_FLOAT_EQ(snapped.end, 0.8f);

    // Without this exception the start would jump to the crossing at value 1, and a whole-sample
    // region would lose its first value.
    snapped = snapAfterDrag(sweep, region(0.0f, 1.0f), s, 1000.0);
    EXPECT_FLOAT_EQ(snapped.start, 0.0f) << "the sample's ends stay where they are";
    EXPECT_FLOAT_EQ(snapped.end, 1.0f);

    snapped = snapAfterDrag(sweep, r, {}, 1000.0);
    EXPECT_EQ(snapped, r) << "nothing to snap on";
}
} // namespace quillon::regiongestures
