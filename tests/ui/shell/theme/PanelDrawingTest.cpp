#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
float brightnessAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getPerceivedBrightness(); }
} // namespace

TEST(PanelDrawing, ThePanelHighlightStartsAtSixPixelsOfHeight)
{
    ScopedTheme light(1);
    // On a black panel the highlight stands out clearly from the gradient.
    theme::Palette::panel = juce::Colours::black;
    for (float height : { 5.0f, 6.0f })
    {
        const auto image = paintImage(40, 10, [&](juce::Graphics& g) {
            theme::drawPanel(g, { 0.0f, 0.0f, 40.0f, height }, 0.0f);
        });
        // Row 1 holds the highlight's top stroke; row 2 only the panel's own gradient, which darkens
        // by less than 0.1 a row.
        const float lift = brightnessAt(image, 20, 1) - brightnessAt(image, 20, 2);
        if (height < 6.0f)
            EXPECT_LT(lift, 0.1f) << "a 5 px panel drew a highlight";
        else
            EXPECT_GT(lift, 0.15f) << "a 6 px panel drew no highlight";
    }
}

TEST(PanelDrawing, RaisedSurfaceWithCornerZeroHasASquareHighlightTwoAndAHalfPixelsTall)
{
    ScopedTheme light(1);
    const juce::Colour base(0xff202020u);
    const auto image = paintImage(40, 20, [&](juce::Graphics& g) { theme::fillRaised(g, base, 30.0f, 16.0f, 0.0f); });

    // The corner of a square highlight is lit; on the left edge the highlight has faded by y = 5.
    EXPECT_GT(brightnessAt(image, 1, 1), brightnessAt(image, 10, 8) + 0.1f);
    EXPECT_GT(brightnessAt(image, 1, 2), brightnessAt(image, 1, 6) + 0.1f);
    EXPECT_NEAR(brightnessAt(image, 1, 6), brightnessAt(image, 10, 6), 0.03f);
    // No outline: outside the surface nothing is drawn.
    EXPECT_EQ(image.getPixelAt(35, 10).getAlpha(), 0);
}
} // namespace quillon::test
