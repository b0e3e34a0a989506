/*
 * Drives the LFO panel inside a headless host and reads back what its strips show. Host edits
 * reach the knobs through attachments, while the shape and target texts wait for the panel's
 * timer, so the tests call timerCallback() by hand after such edits. Clicks travel the other way,
 * from a strip's button to a host parameter or to the onAssign callback. The undo test must open
 * its transaction before the clicks and examine it after them, or edits that joined the history
 * would go unnoticed.
 */
#include <gtest/gtest.h>

#include "PanelOnProcessor.h"
#include "support/GestureCounter.h"
#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/instrument/LfoPanelView.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
using Rect = juce::Rectangle<int>;

struct LfoPanelViewTest : test::PanelOnProcessor<LfoPanelView>
{
    LfoPanelView::Strip& strip(int i) { return *panel.strips[(size_t) i]; }
    // Passes the choice index itself as a float, not a value scaled to 0..1, then runs one tick so
    // the strip's texts are current without waiting for the 100 ms timer.
    void setChoice(juce::AudioParameterChoice* parameter, int choice)
    {
        host.setParameter(*parameter, (float) choice);
        panel.timerCallback();
    }
};
} // namespace

TEST_F(LfoPanelViewTest, StripsShowShapeRateDepthAndTarget)
{
    EXPECT_EQ(panel.title.getText(), "MOD");
    EXPECT_TRUE(panel.isTimerRunning());
    EXPECT_EQ(panel.getTimerInterval(), 100);
    auto& third = strip(2);
    EXPECT_EQ(third.title.getText(), "LFO 3");
    EXPECT_EQ(third.rateKnob.caption.getText(), "Rate");
    EXPECT_EQ(third.depthKnob.caption.getText(), "Depth");
    EXPECT_EQ(third.rateKnob.slider.getTextFromValue(third.rateKnob.slider.getValue()), "1 bar");
    EXPECT_EQ(third.depthKnob.slider.getTooltip(), helpText("lfo.depth"));
    EXPECT_EQ(third.rateKnob.caption.getTooltip(), helpText("lfo.rate"));
    // Names and titles count LFOs from 1 while strips are indexed from 0, so strip 2 is "LFO 3"
    // and its attachments carry a 3.
    EXPECT_EQ(third.rateAttachment->name, "LfoPanel/3Rate");
    EXPECT_EQ(third.depthAttachment->name, "LfoPanel/3Depth");
    EXPECT_NE(third.rateAttachment->attachment, nullptr);
    EXPECT_NE(third.depthAttachment->attachment, nullptr);

    // No tick runs between this edit and the check: the depth knob has to follow its parameter
    // without the timer.
    host.setParameter(*parameters.lfoDepth[2], 0.25f);
    EXPECT_EQ(third.depthKnob.slider.getTextFromValue(third.depthKnob.slider.getValue()), "25%");

    EXPECT_EQ(third.targetLabel.getText(), "No target");
    EXPECT_EQ(third.targetLabel.findColour(juce::Label::textColourId), theme::Palette::textMuted);
    EXPECT_FALSE(third.clearButton.isEnabled());

    // A target made elsewhere (the instrument area, a preset, automation) shows at the next tick.
    host.setParameter(*parameters.lfoTrack[2], 3.0f);
    // The two choices count differently. Track 0 means no target, so track 3 is SNARE, while
    // target 0 is already a parameter (Pitch) and 7 is Send 1.
    host.setParameter(*parameters.lfoTarget[2], 7.0f);
    host.setParameter(*parameters.lfoShape[2], 3.0f);
    EXPECT_EQ(third.targetLabel.getText(), "No target") << "only the timer refreshes";
    panel.timerCallback();
    EXPECT_EQ(third.targetLabel.getText(), "SNARE Send 1");
    EXPECT_EQ(third.targetLabel.findColour(juce::Label::textColourId), theme::Palette::accentText);
    EXPECT_TRUE(third.clearButton.isEnabled());
    EXPECT_EQ(third.shapeButton.getButtonText(), "Square");
    EXPECT_EQ(strip(1).targetLabel.getText(), "No target") << "other strips keep their own LFO";
}

TEST_F(LfoPanelViewTest, ShapeClearAndAssignAreHostGesturesOutsideTheUndoHistory)
{
    // Has to come before the first edit, because it empties the history and leaves one step open
    // for the edits below to join by mistake.
    auto& undo = openTransaction();

    auto& last = strip(7);
    setChoice(parameters.lfoShape[7], 4);
    EXPECT_EQ(last.shapeButton.getButtonText(), "Random");
    {
        // Created after setChoice(), so the count of 1 belongs to the click alone. The inner scope
        // ends the counter before the next host edits.
        test::GestureCounter shape(*parameters.lfoShape[7]);
        last.shapeButton.onClick();
        EXPECT_EQ(parameters.lfoShape[7]->getIndex(), 0) << "Random goes to Sine";
        // The click has to refresh the text itself, since no tick has run since it. The same holds
        // for the target label after the clear button.
        EXPECT_EQ(last.shapeButton.getButtonText(), "Sine");
        EXPECT_EQ(shape.gestures, 1);
        EXPECT_TRUE(shape.balanced());
    }

    setChoice(parameters.lfoTrack[7], 12);
    setChoice(parameters.lfoTarget[7], 5);
    EXPECT_EQ(last.targetLabel.getText(), "CABASA Drive");
    {
        test::GestureCounter track(*parameters.lfoTrack[7]);
        last.clearButton.onClick();
        EXPECT_EQ(track.gestures, 1);
        EXPECT_TRUE(track.balanced());
    }
    EXPECT_EQ(parameters.lfoTrack[7]->getIndex(), 0);
    EXPECT_EQ(parameters.lfoTarget[7]->getIndex(), 5) << "clearing keeps the target parameter";
    EXPECT_EQ(last.targetLabel.getText(), "No target");
    EXPECT_FALSE(last.clearButton.isEnabled());

    expectOnlyTheOpenStep(undo);
    // The undo inside expectOnlyTheOpenStep() must leave the parameters alone. Had the clicks
    // joined the step, shape 4 and track 12 would be back here.
    EXPECT_EQ(parameters.lfoShape[7]->getIndex(), 0);
    EXPECT_EQ(parameters.lfoTrack[7]->getIndex(), 0);

    last.assignButton.onClick(); // nobody listens yet
    std::vector<int> assigned;
    // The callback receives the strip's index counted from 0, so the strip titled "LFO 6" reports
    // 5.
    panel.onAssign = [&](int lfo) { assigned.push_back(lfo); };
    strip(5).assignButton.onClick();
    last.assignButton.onClick();
    EXPECT_EQ(assigned, std::vector<int>({ 5, 7 }));
}

TEST_F(LfoPanelViewTest, LaysOutTwoRowsOfFourInTheInstrumentArea)
{
    EXPECT_EQ(panel.title.getBounds(), Rect(8, 0, 440, 24));
    // The grid is what remains of 452 x 308 after the 24 high title and a margin of 4 left, right
    // and below: 444 / 4 gives columns of 111 and 280 / 2 gives rows of 140.
    EXPECT_EQ(panel.grid, Rect(4, 24, 444, 280));
    EXPECT_EQ(panel.columnWidth, 111);
    EXPECT_EQ(panel.rowHeight, 140);

    // Strips fill the upper row first. Strip 7 is column 3 of the lower row, so its title starts
    // at x = 4 + 3 * 111 + 3 = 340 and y = 24 + 140 = 164.
    const std::pair<juce::Component*, Rect> first[] = {
        { &strip(0).title, { 7, 24, 105, 16 } },         { &strip(0).shapeButton, { 11, 40, 97, 22 } },
        { &strip(0).rateKnob, { 7, 64, 52, 56 } },       { &strip(0).depthKnob, { 59, 64, 53, 56 } },
        { &strip(0).targetLabel, { 7, 120, 105, 16 } },  { &strip(0).assignButton, { 7, 136, 81, 22 } },
        { &strip(0).clearButton, { 90, 136, 22, 22 } },  { &strip(7).title, { 340, 164, 105, 16 } },
        { &strip(7).clearButton, { 423, 276, 22, 22 } }, { &strip(5).shapeButton, { 122, 180, 97, 22 } },
    };
    for (const auto& [component, rect] : first)
        EXPECT_EQ(component->getBounds(), rect) << component->getName();

    // Too small to hold anything: nothing goes negative.
    panel.setSize(10, 20);
    // At this size the plain arithmetic goes below zero: 10 less two margins of 4 leaves 2, a
    // column is 2 / 4 = 0 wide, and the strip's inset of 3 on each side would make it -6.
    for (const auto& s : panel.strips)
        for (auto* c : std::initializer_list<juce::Component*> { &s->rateKnob, &s->assignButton, &s->clearButton })
        {
            EXPECT_GE(c->getWidth(), 0);
            EXPECT_GE(c->getHeight(), 0);
        }
}

TEST_F(LfoPanelViewTest, PaintsSeparatorsBetweenTheStrips)
{
    for (int mode : { 0, 1 })
    {
        test::ScopedTheme theme(mode);
        const auto image = panel.createComponentSnapshot(panel.getLocalBounds(), true, 1.0f);
        // Column boundary of the upper row, and the line above the lower row.
        EXPECT_TRUE(test::pixelIs(image, 115, 80, theme::Palette::outline, 30)) << mode;
        EXPECT_TRUE(test::pixelIs(image, 60, 161, theme::Palette::outline, 30)) << mode;
        // Three units higher there must be no outline colour, which tells a thin line from a
        // filled area. The tolerance is tighter here so that a merely similar background does not
        // count as the line.
        EXPECT_FALSE(test::pixelIs(image, 60, 158, theme::Palette::outline, 8)) << mode;
    }
}
} // namespace quillon
