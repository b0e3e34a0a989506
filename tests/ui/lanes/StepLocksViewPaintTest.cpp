/*
 * Paints the view into an image and probes pixels for the theme's colours. lock puts values on
 * columns of the shown bar, x and y turn a column and a height within a lane into pixel positions,
 * and paint draws the view as it stands at that moment.
 */
#include <gtest/gtest.h>

#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "ui/lanes/StepLocksViewFixture.h"
#include "ui/shell/theme/Palette.h"

namespace quillon
{
namespace
{
using namespace locks;
using test::pad;
using test::snare;
using theme::Palette;

// Pitch (lane 0) and Volume (lane 2) of SNARE with hits on columns 0, 4, 8 and 12.
struct StepLocksViewPaintTest : test::StepLocksViewTest
{
    // Palette colours depend on the theme, so it is fixed before SetUp builds the view.
    test::ScopedTheme dark { 0 };

    void lock(int param, int column, float value)
    {
        state.applyLockChanges(pad, { { snare, param, 32 + column, encodeLockValue(param, value) } }, "Draw locks",
                               true);
    }
    juce::Image paint() const
    {
        return test::paintImage(456, 226, [&](juce::Graphics& g) { view->paintEntireComponent(g, true); });
    }
    int x(int column) const { return (int) columnCentre(column); }
    // A height at fraction f of the lane at position k.
    int y(int position, float f) const { return (int) (laneBox(position).top + f * laneBox(position).height); }
};
} // namespace

TEST_F(StepLocksViewPaintTest, LocksDrawAsBarsFromTheBaselineAndTheVolumeFloorAsABoxedCross)
{
    lock(kLockPitch, 0, 6.0f); // above the zero line
    lock(kLockPitch, 4, -6.0f); // below it
    lock(kLockPitch, 1, 6.0f); // a step without a hit
    // -24 dB is the lowest Volume and counts as silence, so it gets the cross instead of a bar.
    lock(kLockVolume, 0, -24.0f);
    lock(kLockVolume, 4, 0.0f);
    const auto image = paint();

    // 0.35 lies above the zero line and 0.65 below it, so each probe can meet only a bar that
    // grows in its direction.
    EXPECT_TRUE(test::pixelIs(image, x(0), y(0, 0.35f), Palette::laneAccent));
    EXPECT_FALSE(test::pixelIs(image, x(4), y(0, 0.35f), Palette::laneAccent));
    EXPECT_TRUE(test::pixelIs(image, x(4), y(0, 0.65f), Palette::laneAccent));

    // Without a hit the bar is only outlined over a faint fill.
    EXPECT_FALSE(test::pixelIs(image, x(1), y(0, 0.35f), Palette::laneAccent, 40));
    EXPECT_FALSE(test::pixelIs(image, x(1), y(0, 0.35f), Palette::surface, 6));

    EXPECT_TRUE(test::pixelIs(image, x(4), y(2, 0.5f), Palette::laneAccent));
    EXPECT_TRUE(test::pixelIs(image, x(0), y(2, 0.5f), Palette::surfaceRaised)) << "no bar for -inf dB";
    EXPECT_GT(test::countPixels(image.getClippedImage({ x(0) - 8, y(2, 0.6f), 16, 17 }), Palette::laneAccent, 60), 10)
        << "the boxed cross at the foot";
}

TEST_F(StepLocksViewPaintTest, ARenderedPadDimsLocksButNotTheStepStrip)
{
    lock(kLockVolume, 4, 0.0f);
    const auto plain = paint();
    const auto audio = user.root().getChildFile("pad.wav");
    ASSERT_TRUE(audio.replaceWithText("RIFF"));
    state.renderedBeatFiles[pad] = audio.getFullPathName();
    // The rendered file was entered directly in the state, so the view is told of it by a reload.
    view->reload();
    const auto rendered = paint();

    EXPECT_FALSE(test::pixelIs(rendered, x(4), y(2, 0.5f), Palette::laneAccent, 40));
    // Height 14 is in the step strip, which ends where the lanes begin at 28.
    EXPECT_EQ(rendered.getPixelAt(x(4), 14), plain.getPixelAt(x(4), 14));
}

TEST_F(StepLocksViewPaintTest, AResoLockIsActiveOnlyWhileTheFilterIsOn)
{
    auto slots = state.getProjectState().getOrCreateChildWithName(keys::LockSlots, nullptr);
    // Reso is not among the snare's usual lanes. This puts it into lane 0, where the probes below
    // look.
    slots.setProperty(lockSlotsKey(snare), "7,1,5,13", nullptr);
    lock(kLockReso, 0, 0.8f);
    lock(kLockReso, 4, 0.8f);
    // Only column 4 gets a Filter lock. Whether Reso acts is decided step by step, so the equal
    // Reso lock on column 0 stays inactive.
    lock(kLockFilter, 4, -0.5f);
    const auto image = paint();
    EXPECT_FALSE(test::pixelIs(image, x(0), y(0, 0.6f), Palette::laneAccent, 40)) << "filter off: drawn inactive";
    EXPECT_TRUE(test::pixelIs(image, x(4), y(0, 0.6f), Palette::laneAccent));
}

TEST_F(StepLocksViewPaintTest, EveryStatePaintsInBothThemesWithoutTouchingTheProject)
{
    lock(kLockVolume, 4, 0.0f);
    const auto before = state.getProjectState().createCopy();
    for (int mode : { 0, 1 })
    {
        test::ScopedTheme theme(mode);
        view->playheadStep = 3;
        view->hover.param = kLockVolume;
        view->hover.column = 4;
        view->zoomedParameter = kLockVolume;
        view->previewMotion = 0;
        view->selectionMode = true;
        view->selectedParameters[kLockVolume] = true;
        // Steps 30 to 200 start before the shown bar and end past the pattern's last step 127, so
        // painting has to cope with a range that leaves the bar on both sides.
        view->selection.getSelectedStepRange = [] { return std::pair<int, int> { 30, 200 }; };
        EXPECT_GT(test::countPixels(paint(), Palette::laneAccent), 0) << mode;
        view->zoomedParameter = -1;
        // An empty view must paint without failing; the size is put back for the second theme.
        view->setSize(0, 0);
        paint();
        view->setSize(456, 226);
    }
    EXPECT_TRUE(state.getProjectState().isEquivalentTo(before));
}
} // namespace quillon
