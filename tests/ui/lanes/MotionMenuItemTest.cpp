/*
 * Paints MotionMenuItem into off-screen images and compares it pixel by pixel with a popup item
 * drawn by JUCE's default look, and records its highlight reports. The item notices a changed
 * highlight while it paints and posts the report as a message, so a test sets the highlight,
 * paints, and drains the message queue before it reads the reports. motionPreviewPath turns a
 * template's curve into the points that an item with a preview draws at its right side. The last
 * test finds such an item through the menu builder and follows its reports back to the template
 * index.
 */
#include <gtest/gtest.h>

#include <limits>

#include "patterns/FactoryMotions.h"
#include "support/MessageLoop.h"
#include "ui/lanes/MotionMenu.h"
#include "ui/lanes/MotionMenuItem.h"

namespace quillon
{
namespace
{
// The item needs a size first, as the image takes its dimensions. Painting is more than a read: it
// is also what makes the item notice a highlight change.
juce::Image paintedItem(MotionMenuItem& item)
{
    juce::Image image(juce::Image::ARGB, item.getWidth(), item.getHeight(), true);
    juce::Graphics g(image);
    item.paint(g);
    return image;
}

// The reference picture: an active item with no tick, submenu, shortcut or icon, so text and
// highlight are all that vary.
juce::Image plainItem(const juce::String& text, int width, int height, bool highlighted)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    juce::LookAndFeel::getDefaultLookAndFeel().drawPopupMenuItem(g, { width, height }, false, true, highlighted, false,
                                                                 false, text, {}, nullptr, nullptr);
    return image;
}

bool samePixels(const juce::Image& a, const juce::Image& b)
{
    // Sizes are compared first because JUCE returns a transparent colour for pixels outside an
    // image, so the loop alone could miss a difference in size.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

TEST(MotionMenuItem, ReportsHighlightChangesAfterThePaintThatSawThem)
{
    std::vector<bool> reports;
    MotionMenuItem item("Riser  (4 bars)", [&](bool highlighted) { reports.push_back(highlighted); });
    item.setSize(200, 24);
    EXPECT_FALSE(item.lastHighlighted);

    struct Step
    {
        const char* what;
        bool highlighted;
        std::vector<bool> expected;
    };
    // Each expected list is cumulative. The first paint reports nothing because lastHighlighted
    // already starts as false, and a repaint in the same state adds no entry.
    const Step steps[] = {
        { "first paint without the pointer", false, {} }, { "pointer moves onto the item", true, { true } },
        { "painted again while on it", true, { true } },  { "pointer leaves", false, { true, false } },
        { "back on", true, { true, false, true } },
    };

    for (const auto& s : steps)
    {
        item.setHighlighted(s.highlighted);
        const auto before = reports;
        paintedItem(item);
        EXPECT_EQ(reports, before) << s.what << ": the report is posted, not made inside paint";
        test::drainMessages();
        EXPECT_EQ(reports, s.expected) << s.what;
        EXPECT_EQ(item.lastHighlighted, s.highlighted) << s.what;
    }
}

TEST(MotionMenuItem, LooksExactlyLikeAPlainItem)
{
    MotionMenuItem item("Gate 8ths  (1 bar)", nullptr);
    int width = 0, height = 0;
    item.getIdealSize(width, height);

    int plainWidth = 0, plainHeight = 0;
    juce::LookAndFeel::getDefaultLookAndFeel().getIdealPopupMenuItemSize(item.text, false, 0, plainWidth, plainHeight);
    EXPECT_EQ(width, plainWidth);
    EXPECT_EQ(height, plainHeight);
    EXPECT_GT(width, height);

    item.setSize(width, height);
    for (const bool highlighted : { false, true })
    {
        item.setHighlighted(highlighted);
        EXPECT_TRUE(samePixels(paintedItem(item), plainItem(item.text, width, height, highlighted)))
            << "highlighted " << highlighted;
    }
    // Shows that the highlight really changes the picture. Without this, the loop above would also
    // pass if the highlight were ignored on both sides.
    EXPECT_FALSE(samePixels(plainItem(item.text, width, height, false), plainItem(item.text, width, height, true)));
    test::drainMessages();
}

TEST(MotionMenuItem, PreviewPathOfTheFirstCurveInAUnitSquare)
{
    using P = juce::Point<float>;
    auto motionOf = [](int bars, bool hold, std::vector<motion::Point> points) {
        motion::Template t;
        t.bars = bars;
        t.curves.push_back({ 3, false, hold, std::move(points) });
        // Its values of 100 and -100 would stretch the vertical scale and spoil the expected
        // points if this curve were taken into account.
        t.curves.push_back({ 5, false, false, { { 0, 100.0f }, { 4, -100.0f } } }); // never drawn
        return t;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // x is the step divided by 16 times the bars, so step 16 of two bars is 0.5. y runs from the
    // curve's lowest value at 0 to its highest at 1: 0.2 and 0.8 become 0 and 1. The last value is
    // carried on to x 1, and a held curve gets an extra corner before each jump. A flat curve has
    // no range to divide by and is put at 0.5.
    struct Case
    {
        const char* what;
        motion::Template motion;
        std::vector<P> expected;
    } cases[] = {
        { "a ramp over the first bar of two",
          motionOf(2, false, { { 0, 0.2f }, { 16, 0.8f } }),
          { { 0, 0 }, { 0.5f, 1 }, { 1, 1 } } },
        { "held values step",
          motionOf(1, true, { { 0, -3 }, { 8, 5 } }),
          { { 0, 0 }, { 0.5f, 0 }, { 0.5f, 1 }, { 1, 1 } } },
        { "a flat curve runs across the middle",
          motionOf(1, false, { { 0, 7 }, { 8, 7 } }),
          { { 0, 0.5f }, { 0.5f, 0.5f }, { 1, 0.5f } } },
        { "points without a value are left out",
          motionOf(1, false, { { 0, 1 }, { 4, nan }, { 8, 3 } }),
          { { 0, 0 }, { 0.5f, 1 }, { 1, 1 } } },
        { "no value at all", motionOf(1, false, { { 0, nan } }), {} },
        { "no curve", motion::Template {}, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(motionPreviewPath(c.motion), c.expected) << c.what;
}

TEST(MotionMenuItem, AnItemWithAPreviewDrawsItAtTheRightOfAPlainItem)
{
    const std::vector<juce::Point<float>> ramp { { 0, 0 }, { 1, 1 } };
    MotionMenuItem item("Riser  (4 bars)", nullptr, ramp);
    int width = 0, height = 0;
    item.getIdealSize(width, height);
    int plainWidth = 0, plainHeight = 0;
    juce::LookAndFeel::getDefaultLookAndFeel().getIdealPopupMenuItemSize(item.text, false, 0, plainWidth, plainHeight);
    EXPECT_EQ(width, plainWidth + MotionMenuItem::previewWidth);
    EXPECT_EQ(height, plainHeight);

    item.setSize(width, height);
    const auto painted = paintedItem(item);
    // The reference is drawn at the full width, preview included, so both images have the same
    // size and a highlight or background would span both alike.
    const auto plain = plainItem(item.text, width, height, false);
    const int boxLeft = width - MotionMenuItem::previewWidth;
    int changedInBox = 0, changedOutside = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (painted.getPixelAt(x, y) != plain.getPixelAt(x, y))
                ++(x >= boxLeft ? changedInBox : changedOutside);
    EXPECT_GT(changedInBox, 0) << "the curve is drawn";
    EXPECT_EQ(changedOutside, 0) << "the rest is the plain item";
    test::drainMessages();
}

TEST(MotionMenuItem, TheMenuBuilderRoutesReportsToTheTemplateIndex)
{
    std::vector<std::pair<int, bool>> reports;
    juce::PopupMenu menu;
    addMotionMenu(menu, motion::factoryTemplates(), 1, 100, true,
                  [&](int index, bool highlighted) { reports.emplace_back(index, highlighted); }, {});

    MotionMenuItem* riser8 = nullptr;
    // The iterator also enters submenus. Ids are the base of 100 plus the template index, so 124
    // is template 24. The pointer stays valid because the menu holds a reference to the component.
    juce::PopupMenu::MenuItemIterator it(menu, true);
    while (it.next())
        if (it.getItem().itemID == 124)
            riser8 = dynamic_cast<MotionMenuItem*>(it.getItem().customComponent.get());
    ASSERT_NE(riser8, nullptr);
    EXPECT_EQ(riser8->text, "Riser  (8 bars)");
    EXPECT_EQ(riser8->preview, motionPreviewPath(motion::factoryTemplates()[24]));
    EXPECT_FALSE(riser8->preview.empty());

    riser8->setSize(200, 24);
    // Both paints happen before the queue is drained, so each posted report has to carry the state
    // it saw. Reading the highlight on delivery would give false twice.
    riser8->setHighlighted(true);
    paintedItem(*riser8);
    riser8->setHighlighted(false);
    paintedItem(*riser8);
    test::drainMessages();

    const std::vector<std::pair<int, bool>> expected { { 24, true }, { 24, false } };
    EXPECT_EQ(reports, expected);
}
} // namespace quillon
