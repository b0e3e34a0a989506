/*
 * Checks the output meter: how a level becomes a bar length, how the bars move over time, what is
 * painted and what a click does. The processor publishes one level per channel in atomics; each
 * update reads them, smooths them and says whether the drawn widths changed. Tests call the update
 * directly instead of waiting for the timer.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ImageProbes.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/VolumeMeterView.h"

namespace quillon::test
{
namespace
{
void setLevel(QuillonAudioProcessor& processor, float level)
{
    processor.outputLevel[0].store(level);
    processor.outputLevel[1].store(level);
}
} // namespace

TEST(VolumeMeterView, LevelsMapOntoThirtySixDecibels)
{
    struct Case
    {
        float level, fraction;
    };
    // The scale covers -36 to 0 dB. A level of 0.5 is -6.02 dB, so (36 - 6.02) / 36 = 0.8328,
    // while 0.015849 is -36 dB and gives 0. Louder than 1 stays at 1; zero and negative levels
    // give 0 instead of reaching the logarithm's undefined range.
    for (const auto& c : { Case { 1.0f, 1.0f }, Case { 2.0f, 1.0f }, Case { 0.5f, 0.8328f }, Case { 0.015f, 0.0f },
                           Case { 0.0f, 0.0f }, Case { -1.0f, 0.0f }, Case { 0.015849f, 0.0f } })
        EXPECT_NEAR(VolumeMeterView::levelFraction(c.level), c.fraction, 1e-3f) << c.level;
}

TEST(VolumeMeterView, RisesAtOnceFallsSmoothlyAndRepaintsOnlyOnChange)
{
    QuillonAudioProcessor processor;
    VolumeMeterView meter(&processor);
    meter.setSize(80, 20);
    EXPECT_TRUE(meter.isOpaque());
    EXPECT_TRUE(meter.isTimerRunning());

    setLevel(processor, 1.0f);
    EXPECT_TRUE(meter.updateLevels());
    // A rise is not smoothed: one update fills the whole width of 80.
    EXPECT_EQ(meter.drawnWidth[0], 80);
    EXPECT_FALSE(meter.updateLevels()) << "a steady level repaints nothing";

    setLevel(processor, 0.0f);
    int ticks = 0;
    // The limit of 100 ends the loop if the bar never reaches zero. The exact count below pins the
    // speed of the fall.
    while (meter.drawnWidth[0] > 0 && ticks < 100)
    {
        meter.updateLevels();
        ++ticks;
    }
    EXPECT_EQ(ticks, 26);
    EXPECT_FALSE(meter.updateLevels());

    VolumeMeterView narrow(&processor);
    // With no width there is nothing to draw, yet the first update reports a change and the next
    // one must settle.
    narrow.setSize(0, 20);
    setLevel(processor, 1.0f);
    EXPECT_TRUE(narrow.updateLevels());
    EXPECT_FALSE(narrow.updateLevels());
}

TEST(VolumeMeterView, ZonesTroughAndVeilInBothThemes)
{
    QuillonAudioProcessor processor;
    for (int mode : { 0, 1 })
    {
        ScopedTheme themeMode(mode);
        VolumeMeterView meter(&processor);
        meter.setSize(120, 20);
        // Sets the smoothed levels directly, so painting is tested without any updates. The right
        // bar ends at 0.8328 * 120, about 100, between the probes at 95 and 105.
        meter.smoothed = { 1.0f, 0.5f };
        auto image = paintImage(120, 20, [&](juce::Graphics& g) { meter.paint(g); });
        // Left bar full: all three zones; right bar at 0.8328: amber but no red.
        EXPECT_TRUE(pixelIs(image, 40, 5, theme::Palette::accent)) << mode;
        EXPECT_TRUE(pixelIs(image, 100, 5, theme::Palette::warning)) << mode;
        EXPECT_TRUE(pixelIs(image, 114, 5, theme::Palette::danger)) << mode;
        EXPECT_TRUE(pixelIs(image, 95, 15, theme::Palette::warning)) << mode;
        EXPECT_TRUE(pixelIs(image, 105, 15, theme::Palette::meterTrack)) << mode;
        // This point lies in the gap between the two bars.
        EXPECT_TRUE(pixelIs(image, 60, 10, theme::Palette::windowBackground)) << mode;

        // Just under the -36 dB floor, so only the trough is left.
        meter.smoothed = { 0.015f, 0.0f };
        image = paintImage(120, 20, [&](juce::Graphics& g) { meter.paint(g); });
        EXPECT_TRUE(pixelIs(image, 10, 5, theme::Palette::meterTrack)) << mode;

        meter.hovered = true;
        image = paintImage(120, 20, [&](juce::Graphics& g) { meter.paint(g); });
        EXPECT_FALSE(pixelIs(image, 60, 10, theme::Palette::windowBackground, 0)) << "veiled, mode " << mode;
    }
}

TEST(VolumeMeterView, AClickRunsTheOwnersCallback)
{
    QuillonAudioProcessor processor;
    VolumeMeterView meter(&processor);
    int clicks = 0;
    // No callback is set yet; this click must do no harm and is not counted.
    meter.mouseDown(mouseEventAt(meter, { 5.0f, 5.0f }));
    meter.onClick = [&] { ++clicks; };
    meter.mouseDown(mouseEventAt(meter, { 5.0f, 5.0f }));
    EXPECT_EQ(clicks, 1);
}
} // namespace quillon::test
