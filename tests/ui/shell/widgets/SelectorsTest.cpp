/*
 * Checks two selectors: one that picks a single value out of three segments, and one whose three
 * chips combine into a bit mask. Setting either from code is silent, while a click reports through
 * the delegate or the callback. Clicks go through the message loop, so the helper drains it before
 * a test looks at the result. The last test paints both in each theme and probes single pixels.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/ScopedTheme.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/LayerSelectorView.h"
#include "ui/shell/widgets/SegmentedSelectorView.h"

namespace quillon::test
{
namespace
{
// Keeps each reported value in order, so a test can check the sequence and not just the last
// value.
struct RecordingDelegate : SegmentedSelectorViewDelegate
{
    std::vector<int> values;
    void onDidSelectSegment(int value, SegmentedSelectorView*) override { values.push_back(value); }
};

void click(juce::Button& button)
{
    // JUCE delivers a triggered click asynchronously; without draining the queue the button would
    // not have reacted yet.
    button.triggerClick();
    drainMessages();
}
} // namespace

TEST(SegmentedSelectorView, SegmentsSitTwoPixelsInWithTheRemainderLast)
{
    RecordingDelegate delegate;
    // The list gives the value of each segment from left to right, so the middle one stands for 2
    // and the last for 1.
    SegmentedSelectorView selector("Low", "Mid", "High", &delegate, "tip", { 0, 2, 1 });
    selector.setSize(100, 30);
    // Inside the 2 pixel border 96 remain, 32 for each segment. The first two give up 2 as a gap;
    // the last keeps all 32 and ends at 98.
    EXPECT_EQ(selector.segments[0].getBounds(), juce::Rectangle<int>(2, 2, 30, 26));
    EXPECT_EQ(selector.segments[1].getBounds(), juce::Rectangle<int>(34, 2, 30, 26));
    EXPECT_EQ(selector.segments[2].getBounds(), juce::Rectangle<int>(66, 2, 32, 26));

    // Narrower than the two borders together, where a plain subtraction would give negative
    // widths.
    selector.setSize(3, 2);
    for (auto& segment : selector.segments)
        EXPECT_GE(segment.getWidth(), 0);
}

TEST(SegmentedSelectorView, ASwitchReportsTheOldValueThenTheNewOne)
{
    RecordingDelegate delegate;
    SegmentedSelectorView selector("Low", "Mid", "High", &delegate, helpText("gen.density.notes"), { 0, 2, 1 });
    selector.setSize(100, 30);
    selector.showValue(0);
    EXPECT_TRUE(delegate.values.empty());
    EXPECT_TRUE(selector.segments[0].getToggleState());

    click(selector.segments[1]);
    // The segment going off reports its value 0 first, then the new one reports 2, so a delegate
    // that keeps the latest value ends up right.
    EXPECT_EQ(delegate.values, (std::vector<int> { 0, 2 }));
    EXPECT_TRUE(selector.segments[1].getToggleState());
    EXPECT_FALSE(selector.segments[0].getToggleState());

    delegate.values.clear();
    // Clicking the segment that is already on reports its value once more and leaves it on.
    click(selector.segments[1]);
    EXPECT_EQ(delegate.values, (std::vector<int> { 2 }));
    EXPECT_TRUE(selector.segments[1].getToggleState());

    // No segment has the value 7, so all of them go off.
    selector.showValue(7);
    for (auto& segment : selector.segments)
        EXPECT_FALSE(segment.getToggleState());

    selector.setSegmentTooltip("other");
    EXPECT_EQ(selector.getTooltip(), "other");
    EXPECT_EQ(selector.segments[2].getTooltip(), "other");
}

TEST(LayerSelectorView, ChipsLayOutWithFourPixelGapsAndNeverAllOff)
{
    LayerSelectorView layers;
    // Three chips of 30 and two gaps of 4 make 98.
    layers.setSize(98, 24);
    EXPECT_EQ(layers.chips[0].getBounds(), juce::Rectangle<int>(0, 0, 30, 24));
    EXPECT_EQ(layers.chips[1].getBounds(), juce::Rectangle<int>(34, 0, 30, 24));
    EXPECT_EQ(layers.chips[2].getBounds(), juce::Rectangle<int>(68, 0, 30, 24));
    EXPECT_EQ(layers.chips[0].getTooltip(), helpText("gen.layer.notes"));

    std::vector<int> reports;
    layers.onChange = [&](int mask) { reports.push_back(mask); };

    layers.showMask(4);
    EXPECT_TRUE(reports.empty());
    // Bit 2 is the only one set in mask 4. Switching it off would leave 0, so the chip stays on
    // and 4 is reported again.
    click(layers.chips[2]); // the only chip on
    EXPECT_TRUE(layers.chips[2].getToggleState());

    layers.showMask(1);
    // Adds bit 1 to mask 1, giving 3.
    click(layers.chips[1]);
    EXPECT_EQ(reports, (std::vector<int> { 4, 3 }));
    EXPECT_EQ(layers.mask(), 3);
}

TEST(SelectorLooks, ChipsAndSegmentsPaintInBothThemes)
{
    for (int mode : { 0, 1 })
    {
        ScopedTheme themeMode(mode);
        LayerSelectorView layers;
        layers.setSize(98, 24);
        layers.showMask(1);
        const auto image = paintImage(98, 24, [&](juce::Graphics& g) { layers.paintEntireComponent(g, false); });
        EXPECT_TRUE(pixelIs(image, 15, 3, theme::Palette::accentSoft, 20)) << mode;
        EXPECT_TRUE(pixelIs(image, 50, 3, theme::Palette::surface, 20)) << "an off chip is still drawn, mode " << mode;

        RecordingDelegate delegate;
        SegmentedSelectorView selector("Low", "Mid", "High", &delegate, "tip", { 0, 2, 1 });
        selector.setSize(100, 30);
        selector.showValue(1);
        const auto segments = paintImage(100, 30, [&](juce::Graphics& g) { selector.paintEntireComponent(g, false); });
        EXPECT_TRUE(pixelIs(segments, 20, 6, theme::Palette::surface, 20))
            << "an off segment draws nothing, mode " << mode;
        // Value 1 belongs to the last segment, which covers x from 66 to 97.
        EXPECT_TRUE(pixelIs(segments, 90, 6, theme::Palette::accentSoft, 20)) << mode;
    }
}
} // namespace quillon::test
