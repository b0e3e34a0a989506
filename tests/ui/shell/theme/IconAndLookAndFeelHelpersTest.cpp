/*
 * Checks two helpers: one that turns SVG markup into a drawable with currentColor replaced by
 * white, and one that removes custom look-and-feels from a component tree. Icons are tested twice,
 * by collecting the colours from their shapes and by painting them.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/MakeIcon.h"

namespace quillon::test
{
namespace
{
// Every colour a drawable's shapes use, fills and strokes.
void collectColours(const juce::Drawable& drawable, juce::Array<juce::Colour>& colours)
{
    // A drawable may be a group with no colours of its own, so a failed cast is normal and the
    // walk goes on to its children.
    if (auto* shape = dynamic_cast<const juce::DrawableShape*>(&drawable))
    {
        // Gradients and images have no single colour and are left out, as are transparent fills,
        // so a shape with fill="none" adds nothing to the list.
        if (shape->getFill().isColour() && ! shape->getFill().colour.isTransparent())
            colours.addIfNotAlreadyThere(shape->getFill().colour);
        if (shape->getStrokeFill().isColour() && ! shape->getStrokeFill().colour.isTransparent())
            colours.addIfNotAlreadyThere(shape->getStrokeFill().colour);
    }
    // JUCE returns children as plain components, so each one is cast back before the recursion.
    for (auto* child : drawable.getChildren())
        if (auto* d = dynamic_cast<const juce::Drawable*>(child))
            collectColours(*d, colours);
}
} // namespace

TEST(MakeIcon, CurrentColorBecomesWhiteEverywhereAndOtherColoursStay)
{
    // The shapes overlap on purpose: the line extends 2 px beyond the square on each side, and the
    // circle is drawn last, on top of both.
    const auto icon = theme::makeIcon("<path d=\"M4 4h16v16H4z\" fill=\"currentColor\"/>"
                                      "<path d=\"M2 12h20\" stroke=\"currentColor\" stroke-width=\"2\" fill=\"none\"/>"
                                      "<circle cx=\"12\" cy=\"12\" r=\"3\" fill=\"#FF0000\"/>");
    ASSERT_NE(icon, nullptr);
    juce::Array<juce::Colour> colours;
    collectColours(*icon, colours);
    EXPECT_TRUE(colours.contains(juce::Colours::white));
    EXPECT_TRUE(colours.contains(juce::Colour(0xffff0000u)));

    const auto image = paintImage(24, 24, [&](juce::Graphics& g) { icon->drawWithin(g, { 0, 0, 24, 24 }, {}, 1.0f); });
    EXPECT_TRUE(pixelIs(image, 6, 6, juce::Colours::white));
    // The square starts at x = 4 and the line at x = 2, so this pixel shows the stroke alone.
    EXPECT_TRUE(pixelIs(image, 3, 12, juce::Colours::white)) << "the stroke kept another colour";
    EXPECT_TRUE(pixelIs(image, 12, 12, juce::Colour(0xffff0000u)));
}

// Keeps two outcomes apart: no body gives a usable icon that paints nothing, while markup that
// cannot be parsed gives a null pointer the caller must check.
TEST(MakeIcon, ANullBodyIsAnEmptyIconAndBrokenTextIsNone)
{
    const auto empty = theme::makeIcon(nullptr);
    ASSERT_NE(empty, nullptr);
    const auto image = paintImage(24, 24, [&](juce::Graphics& g) { empty->drawWithin(g, { 0, 0, 24, 24 }, {}, 1.0f); });
    EXPECT_TRUE(isBlank(image));

    EXPECT_EQ(theme::makeIcon("<path d=\"M0 0\""), nullptr);

    // Starts as null, so a non-null pointer afterwards proves that this overload stored its result
    // there.
    std::unique_ptr<juce::Drawable> out;
    theme::makeIcon(out, "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\"currentColor\"/>");
    EXPECT_NE(out, nullptr);
}

TEST(ClearLookAndFeelRecursively, ClearsExactlyTheLookAndFeelsThatWereSet)
{
    // Declared before the components, so they are destroyed first and no look-and-feel goes away
    // while a component still refers to it.
    juce::LookAndFeel_V4 lookAndFeel, other;
    juce::Component root, child, sibling, grandchild;
    root.addAndMakeVisible(child);
    root.addAndMakeVisible(sibling);
    child.addAndMakeVisible(grandchild);

    // Set two levels down, below a child that has none of its own, so the clearing must go on past
    // components without one.
    grandchild.setLookAndFeel(&lookAndFeel);
    sibling.setLookAndFeel(&other);
    EXPECT_EQ(&grandchild.getLookAndFeel(), &lookAndFeel);

    theme::clearLookAndFeelRecursively(root);
    // A component without its own look-and-feel takes its parent's, so the default is reached only
    // when the whole chain above it is clear as well.
    for (auto* c : { &root, &child, &sibling, &grandchild })
        EXPECT_EQ(&c->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}
} // namespace quillon::test
