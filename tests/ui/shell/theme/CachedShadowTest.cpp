/*
 * Checks a panel shadow that is rendered once into an image and then reused. The bounds and corner
 * radius of the last render are kept beside the image, and needsRender() compares them with the
 * wanted ones. The shadow itself has to be set before setBounds() or draw(), as each test does.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "ui/shell/theme/CachedShadow.h"

namespace quillon::test
{
// The image spans the panel and its shifted copy, plus radius + 2 = 22 px on each side. Vertically
// that is 50 to 177, widened to 28 and 199, so the offset of 7 adds only to the bottom margin
// (29).
TEST(CachedShadow, TheImageHoldsThePanelAndItsOffsetShadowWithAMargin)
{
    theme::CachedShadow cached;
    cached.shadow = juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 20, { 0, 7 });
    const juce::Rectangle<float> panel(100.0f, 50.0f, 200.0f, 120.0f);
    cached.setBounds(panel, 12.0f);

    EXPECT_EQ(cached.imageOrigin, juce::Point<int>(100 - 22, 50 - 22));
    EXPECT_EQ(cached.imageWidth, 200 + 44);
    EXPECT_EQ(cached.imageOrigin.y + cached.imageHeight, 170 + 29);
    EXPECT_EQ(cached.image.getWidth(), cached.imageWidth);
    EXPECT_EQ(cached.image.getHeight(), cached.imageHeight);
    EXPECT_EQ(cached.bounds, panel);
    EXPECT_EQ(cached.cornerRadius, 12.0f);

    // The shadow is darkest under the panel's middle and fades out towards the image's edge.
    const auto middle = cached.image.getPixelAt(200 - 78, 110 - 28).getAlpha();
    EXPECT_GT(middle, 60);
    EXPECT_EQ(cached.image.getPixelAt(0, 0).getAlpha(), 0);
    // Asking again with the same panel and radius needs no render, while a new radius or a shift
    // of one pixel does, since the position is part of what is compared.
    EXPECT_FALSE(cached.needsRender(panel, 12.0f));
    EXPECT_TRUE(cached.needsRender(panel, 10.0f));
    EXPECT_TRUE(cached.needsRender(panel.translated(1.0f, 0.0f), 12.0f));
}

// A panel of zero width does not widen the image, so only its shifted copy counts. That copy
// starts at (13, 14); with a margin of 10 + 2 the origin is (1, 2), the width 0 + 24 and the
// height 30 + 24.
TEST(CachedShadow, AnEmptyPanelStillGetsAnImageOfItsOffsetRectangle)
{
    theme::CachedShadow cached;
    cached.shadow = juce::DropShadow(juce::Colours::black, 10, { 3, 4 });
    cached.setBounds({ 10.0f, 10.0f, 0.0f, 30.0f }, 6.0f);
    EXPECT_EQ(cached.imageOrigin, juce::Point<int>(13 - 12, 14 - 12));
    EXPECT_EQ(cached.imageWidth, 24);
    EXPECT_EQ(cached.imageHeight, 30 + 24);
    EXPECT_TRUE(cached.image.isValid());
}

TEST(CachedShadow, DrawingRendersOnceAndBlitsWhereTheClipMeetsIt)
{
    theme::CachedShadow cached;
    cached.shadow = juce::DropShadow(juce::Colours::black, 8, { 0, 4 });
    const juce::Rectangle<float> panel(20.0f, 20.0f, 60.0f, 40.0f);
    // No setBounds() call comes first, so draw() has to render by itself. The panel ends at y =
    // 60, which makes (50, 62) a pixel that only the shadow can reach.
    const auto image = paintImage(100, 100, [&](juce::Graphics& g) { cached.draw(g, panel, 10.0f); });
    EXPECT_GT(image.getPixelAt(50, 62).getAlpha(), 0);
    const auto rendered = cached.image;
    paintImage(100, 100, [&](juce::Graphics& g) { cached.draw(g, panel, 10.0f); });
    // Comparing juce::Image objects tests whether they share the same pixel data, not whether they
    // look alike. A newly created image with identical pixels would fail.
    EXPECT_EQ(cached.image, rendered) << "the shadow was rendered again for unchanged bounds";
}
} // namespace quillon::test
