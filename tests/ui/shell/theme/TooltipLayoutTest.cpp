/*
 * Checks how a plain help text becomes a tooltip card. A trailing "Key: " hint is split off into
 * key caps and an optional trailer, and the rest is divided into styled blocks: an optional title
 * line, the first sentence and what follows. layoutTooltip measures these parts, tooltipBounds
 * adds the margins and places the card near the pointer, and drawTooltipCard paints it. The
 * expected sizes are built from the same fonts and keyCapWidth.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/TooltipLayout.h"

namespace quillon::test
{
namespace
{
// Needs a layout with at least one line and one run, since the pointer from getFirst is
// dereferenced unchecked.
const juce::TextLayout::Run& firstRun(const juce::TextLayout& layout) { return *layout.getLine(0).runs.getFirst(); }

// The emphasised stretches of a styled text.
juce::StringArray emphasised(const juce::String& text)
{
    const auto styled = theme::styleTooltipText(text, theme::Palette::textPrimary, 14.5f);
    juce::StringArray words;
    for (int i = 0; i < styled.getNumAttributes(); ++i)
    {
        const auto& attribute = styled.getAttribute(i);
        // Emphasis is recognised by its colour alone; the font is then checked as well, so a
        // stretch with the right colour but the wrong weight fails the test.
        if (attribute.colour == theme::Palette::accentText)
        {
            EXPECT_EQ(attribute.font.getTypefacePtr(), juce::Font(theme::Fonts::semiBoldTypeface()).getTypefacePtr());
            words.add(text.substring(attribute.range.getStart(), attribute.range.getEnd()));
        }
    }
    return words;
}

// Adds a gap of 5 between blocks but none before the first: heights of 20 and 30 give 55. The key
// row is not included.
float blocksHeight(const theme::TooltipLayout& layout)
{
    float height = 0.0f;
    for (size_t b = 0; b < layout.blocks.size(); ++b)
        height += layout.blocks[b].getHeight() + (b > 0 ? 5.0f : 0.0f);
    return height;
}
} // namespace

TEST(TooltipLayout, UndoIsOneBlockWithCtrlAndZCaps)
{
    const auto layout = theme::layoutTooltip(helpText("top.undo"));
    ASSERT_EQ(layout.blocks.size(), 1u);
    EXPECT_EQ(layout.keys, juce::StringArray({ "Ctrl", "Z" }));
    EXPECT_TRUE(layout.keyTrailer.isEmpty());
    // The 29 is the key row of 20, which is also the full height of a card with only a hint, plus
    // a gap of 9 below the text.
    EXPECT_FLOAT_EQ(layout.height, layout.blocks[0].getHeight() + 29.0f);
    const auto& run = firstRun(layout.blocks[0]);
    EXPECT_EQ(run.colour, theme::Palette::textPrimary);
    EXPECT_FLOAT_EQ(run.font.getHeight(), 15.5f);
    EXPECT_EQ(run.font.getTypefacePtr(), juce::Font(theme::Fonts::regularTypeface()).getTypefacePtr());
    // The width is the larger of the text and the key row.
    const float keyRow = theme::keyCapWidth("Ctrl") + 4.0f + theme::keyCapWidth("Z");
    EXPECT_GE(layout.width, keyRow);
}

TEST(TooltipLayout, HintsSplitIntoCapsAndATrailer)
{
    struct Case
    {
        const char* key;
        juce::StringArray caps;
        const char* trailer;
        size_t blocks;
    };
    // Caps are expected in the order they are listed, and words after the keys go to the trailer.
    // The block count leaves out the key row, so a text with one sentence and a hint still has one
    // block.
    const Case cases[] = {
        { "top.redo", { "Shift", "Ctrl", "Z" }, "", 1 },
        { "lock.zoom", { "Esc" }, "to zoom out", 1 },
        { "gen.generate", { "G" }, "", 2 },
        { "samples.load", { "Enter" }, "", 2 },
        { "top.play", { "Space" }, "", 1 },
    };
    for (const auto& c : cases)
    {
        const auto layout = theme::layoutTooltip(helpText(c.key));
        EXPECT_EQ(layout.keys, c.caps) << c.key;
        EXPECT_EQ(layout.keyTrailer, juce::String(c.trailer)) << c.key;
        EXPECT_EQ(layout.blocks.size(), c.blocks) << c.key;
        EXPECT_FLOAT_EQ(layout.height, blocksHeight(layout) + 29.0f) << c.key;
    }

    const auto zoom = theme::layoutTooltip(helpText("lock.zoom"));
    const float row =
        theme::keyCapWidth("Esc") + theme::Fonts::regular(14.5f).getStringWidthFloat("to zoom out") + 6.0f;
    // Only a lower bound, as the text block may be wider than the key row. The 6 is the gap
    // between the cap and the trailer.
    EXPECT_GE(zoom.width, row);
}

// Without a title line, the first sentence carries the primary colour and the larger font. The
// remaining text becomes a second block, smaller and secondary.
TEST(TooltipLayout, GenerateHasAPrimaryFirstSentenceAndASecondaryRest)
{
    const auto layout = theme::layoutTooltip(helpText("gen.generate"));
    ASSERT_EQ(layout.blocks.size(), 2u);
    EXPECT_EQ(firstRun(layout.blocks[0]).colour, theme::Palette::textPrimary);
    EXPECT_FLOAT_EQ(firstRun(layout.blocks[0]).font.getHeight(), 15.5f);
    EXPECT_EQ(firstRun(layout.blocks[1]).colour, theme::Palette::textSecondary);
    EXPECT_FLOAT_EQ(firstRun(layout.blocks[1]).font.getHeight(), 14.5f);
    EXPECT_LE(layout.width, 320.0f);
}

TEST(TooltipLayout, EmphasisOfGestureWordsAndLeadingLabels)
{
    EXPECT_EQ(emphasised(helpText("row.name")),
              juce::StringArray({ "Click", "Ctrl-click", "Shift-click", "Right-click" }));
    EXPECT_EQ(emphasised(helpText("sound.filter")), juce::StringArray({ "Left:", "Right:", "Centre:" }));
    EXPECT_EQ(emphasised("Follow the host tempo and transport."), juce::StringArray());
    EXPECT_EQ(emphasised("Off: use Korvanta’s own playback controls."), juce::StringArray({ "Off:" }));

    struct Case
    {
        const char* text;
        juce::StringArray words;
    };
    // A label may have 18 characters before its colon but not 19, may not contain a comma, and may
    // start any sentence, as "Second:" does. Gesture words must stand alone with their hyphen:
    // "double-click" counts, while "Doubleclick" and "Click-through" do not. The colon inside
    // "1:2" makes no label.
    const Case cases[] = {
        { "Eighteen chars abc: yes.", { "Eighteen chars abc:" } },
        { "Nineteen chars abcd: no.", {} },
        { "One, two: no.", {} },
        { "First. Second: yes.", { "Second:" } },
        { "Doubleclick and double-click and Click-through.", { "double-click" } },
        { "A right-drag resets.", { "right-drag" } },
        { "Time: 1:2.", { "Time:" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(emphasised(c.text), c.words) << c.text;
}

// The text before the line break becomes a semibold primary block of its own. The first sentence
// then keeps its 15.5 size but turns secondary, and the rest follows at 14.5.
TEST(TooltipLayout, ATitleLineTurnsTheFirstSentenceSecondary)
{
    const auto layout = theme::layoutTooltip("Tape echo\nFeedback: repeats. More words here.");
    ASSERT_EQ(layout.blocks.size(), 3u);
    EXPECT_EQ(firstRun(layout.blocks[0]).colour, theme::Palette::textPrimary);
    EXPECT_EQ(firstRun(layout.blocks[0]).font.getTypefacePtr(),
              juce::Font(theme::Fonts::semiBoldTypeface()).getTypefacePtr());
    EXPECT_EQ(layout.blocks[1].getLine(0).runs.size(), 2); // "Feedback:" emphasised, then the rest
    EXPECT_EQ(layout.blocks[1].getLine(0).runs[1]->colour, theme::Palette::textSecondary);
    EXPECT_FLOAT_EQ(layout.blocks[1].getLine(0).runs[1]->font.getHeight(), 15.5f);
    EXPECT_FLOAT_EQ(firstRun(layout.blocks[2]).font.getHeight(), 14.5f);
}

TEST(TooltipLayout, HintsThatAreNotHints)
{
    // Nothing after "Key: " but a period: no caps and no key row.
    auto layout = theme::layoutTooltip("Do it now. Key: .");
    EXPECT_TRUE(layout.keys.isEmpty());
    // With no caps there is no key row, so the 29 that other layouts add is absent.
    EXPECT_FLOAT_EQ(layout.height, blocksHeight(layout));

    // "Key: " after a sentence that does not end with a period stays text.
    layout = theme::layoutTooltip("Press the Key: X");
    EXPECT_TRUE(layout.keys.isEmpty());
    ASSERT_EQ(layout.blocks.size(), 1u);
    // Being wider than "Press the" shows that the text was not cut off at "Key: ".
    EXPECT_GT(layout.width, theme::Fonts::regular(15.5f).getStringWidthFloat("Press the"));

    // A text of nothing but a hint is a key row alone.
    layout = theme::layoutTooltip("Key: Esc.");
    EXPECT_TRUE(layout.blocks.empty());
    EXPECT_EQ(layout.keys, juce::StringArray({ "Esc" }));
    // With no text above it, the row needs no gap, so 20 remains of the usual 29.
    EXPECT_FLOAT_EQ(layout.height, 20.0f);

    layout = theme::layoutTooltip({});
    EXPECT_TRUE(layout.blocks.empty());
    EXPECT_EQ(layout.width, 0.0f);
    EXPECT_EQ(layout.height, 0.0f);
}

TEST(TooltipLayout, KeyCapsAreTwelveWiderThanTheirLabelAndAtLeastTwenty)
{
    EXPECT_EQ(theme::keyCapWidth("G"), 20.0f);
    // The label width is rounded up before 12 is added: 23.4 would give 24 + 12 = 36. A label of 6
    // would give 18 and be raised to the minimum of 20, which is what happens to "G".
    const float shift = std::ceil(theme::Fonts::semiBold(13.0f).getStringWidthFloat("Shift")) + 12.0f;
    EXPECT_EQ(theme::keyCapWidth("Shift"), std::max(shift, 20.0f));
}

TEST(TooltipLayout, PlacementInEveryQuadrantWithClamping)
{
    const juce::String text = helpText("top.undo");
    const auto layout = theme::layoutTooltip(text);
    // The card is 24 wider and 20 taller than its layout. The sum is rounded up, so a fractional
    // size never cuts the content.
    const int w = (int) std::ceil(layout.width + 24.0f), h = (int) std::ceil(layout.height + 20.0f);
    const juce::Rectangle<int> parent(0, 0, 1000, 800);

    struct Case
    {
        juce::Point<int> pointer;
        juce::Point<int> expected;
    };
    // The card opens towards the middle of the parent. From the left half it starts 24 right of
    // the pointer, and from the right half it ends 12 left of it. Vertically it keeps 6 away,
    // below the pointer in the upper half and above it in the lower. At (-50, -50) this gives
    // (-26, -44), which is then moved to (0, 0).
    const Case cases[] = {
        { { 100, 100 }, { 124, 106 } },
        { { 900, 100 }, { 900 - w - 12, 106 } },
        { { 100, 700 }, { 124, 700 - h - 6 } },
        { { 900, 700 }, { 900 - w - 12, 700 - h - 6 } },
        { { 990, 795 }, { 990 - w - 12, 795 - h - 6 } },
        { { -50, -50 }, { 0, 0 } }, // clamped into the parent
        { { 999, 10 }, { 999 - w - 12, 16 } },
    };
    for (const auto& c : cases)
    {
        const auto bounds = theme::tooltipBounds(text, c.pointer, parent);
        EXPECT_EQ(bounds.getPosition(), c.expected) << c.pointer.toString();
        EXPECT_EQ(bounds.getWidth(), w);
        EXPECT_EQ(bounds.getHeight(), h);
    }

    // A card larger than its parent sits at the parent's corner, cut to its size.
    const juce::Rectangle<int> small(50, 60, 40, 30);
    const auto bounds = theme::tooltipBounds(text, { 70, 70 }, small);
    EXPECT_EQ(bounds, juce::Rectangle<int>(50, 60, 40, 30));
}

TEST(TooltipLayout, CardsDrawInBothThemesAndSurviveBadSizes)
{
    for (int mode : { 0, 1 })
    {
        ScopedTheme themeMode(mode);
        const auto text = helpText("top.redo");
        // The bounds are worked out from the same text that is drawn, so the image is exactly the
        // size of the card.
        const auto bounds = theme::tooltipBounds(text, { 10, 10 }, { 0, 0, 800, 600 });
        const auto card = paintImage(bounds.getWidth(), bounds.getHeight(), [&](juce::Graphics& g) {
            theme::drawTooltipCard(g, text, bounds.getWidth(), bounds.getHeight());
        });
        EXPECT_TRUE(pixelIs(card, bounds.getWidth() / 2, 0, theme::Palette::outlineStrong, 60)) << mode;
        EXPECT_GT(countPixels(card, theme::Palette::panel, 0), 50) << "key caps, mode " << mode;
        EXPECT_GT(countPixels(card, theme::Palette::textPrimary, 40), 20) << mode;
    }

    // Too small for its content, empty, or no size at all: it draws what fits and nothing else.
    const auto tiny =
        paintImage(30, 12, [](juce::Graphics& g) { theme::drawTooltipCard(g, helpText("top.redo"), 30, 12); });
    EXPECT_TRUE(pixelIs(tiny, 15, 6, theme::Palette::popupBackground, 0));
    const auto empty = paintImage(40, 30, [](juce::Graphics& g) { theme::drawTooltipCard(g, {}, 40, 30); });
    EXPECT_EQ(countPixels(empty, theme::Palette::textPrimary, 0), 0);
    const auto none =
        paintImage(4, 4, [](juce::Graphics& g) { theme::drawTooltipCard(g, "Words. Key: Cmd+Z.", 0, 0); });
    EXPECT_TRUE(isBlank(none));
    // An unknown help key leads to a layout without blocks instead of an error.
    EXPECT_TRUE(theme::layoutTooltip(helpText("no.such.key")).blocks.empty());
}
} // namespace quillon::test
