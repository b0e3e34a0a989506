#include <gtest/gtest.h>

#include "engine/processor/EditorSizing.h"
#include "support/GeometryPrinters.h"

namespace quillon::test
{
namespace sizing = editorsizing;

// The sizes JUCE's VST3 wrapper gave these requests through the built VST3 bundle: the LV2 editor
// must land on the same ones.
TEST(EditorSizing, AHostRequestLandsWhereTheVst3WrapperPutsIt)
{
    struct Case
    {
        juce::Rectangle<int> asked, landed;
    };
    const Case cases[] {
        { { 1200, 563 }, { 1074, 563 } },  { { 1074, 563 }, { 1074, 563 } },  { { 800, 600 }, { 800, 420 } },
        { { 1600, 700 }, { 1336, 700 } },  { { 700, 300 }, { 573, 300 } },   { { 2000, 1200 }, { 2000, 1049 } },
        { { 600, 500 }, { 600, 315 } },    { { 900, 900 }, { 900, 472 } },   { { 537, 281 }, { 537, 282 } },
        { { 3000, 1700 }, { 3000, 1573 } }, { { 1111, 600 }, { 1111, 583 } }, { { 640, 480 }, { 640, 336 } },
        { { 1920, 1080 }, { 1920, 1007 } }, { { 1280, 700 }, { 1280, 671 } },
        // Outside the limits: held to them first, the other side following.
        { { 400, 200 }, { 537, 282 } },    { { 4000, 1000 }, { 1908, 1000 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizing::sizeForHostRequest(c.asked.getWidth(), c.asked.getHeight()), c.landed) << c.asked.toString();
}

// A host asks again for the size it was given (JUCE's LV2 hosting does after every resize): it must
// stay, or the window would creep a pixel at a time.
TEST(EditorSizing, ALandedSizeAskedAgainStays)
{
    for (int width = sizing::kMinWidth; width <= sizing::kMaxWidth; ++width)
    {
        const auto landed = sizing::sizeForHostRequest(width, sizing::kMaxHeight);
        ASSERT_EQ(sizing::sizeForHostRequest(landed.getWidth(), landed.getHeight()), landed) << width;
    }
    for (int height = sizing::kMinHeight; height <= sizing::kMaxHeight; ++height)
    {
        const auto landed = sizing::sizeForHostRequest(sizing::kMaxWidth, height);
        ASSERT_EQ(sizing::sizeForHostRequest(landed.getWidth(), landed.getHeight()), landed) << height;
    }
}
} // namespace quillon::test
