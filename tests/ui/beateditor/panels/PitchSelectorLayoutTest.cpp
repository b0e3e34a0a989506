/*
 * Checks where the pitch selector opens beside its anchor, how its parts are laid out, and which
 * note its reset button returns to.
 */
#include <gtest/gtest.h>

#include "support/GeometryPrinters.h"
#include "ui/beateditor/panels/PitchSelectorLayout.h"

namespace quillon
{
using Rect = juce::Rectangle<int>;

TEST(PitchSelectorLayout, PlacementBesideTheAnchorKeptInsideTheRootView)
{
    struct Case
    {
        const char* name;
        Rect anchor;
        Rect expected;
    };
    // A root view of 1074 x 563; the panel is 151 x 110.
    const Case cases[] = {
        { "right of the anchor, centred on it", { 100, 200, 20, 20 }, { 124, 155, 151, 110 } },
        { "just fits on the right", { 899, 200, 20, 20 }, { 923, 155, 151, 110 } },
        { "one unit too far right goes left", { 900, 200, 20, 20 }, { 745, 155, 151, 110 } },
        { "near the top opens at y 0", { 100, 10, 20, 20 }, { 124, 0, 151, 110 } },
        { "centre 56 is centred on it", { 100, 46, 20, 20 }, { 124, 1, 151, 110 } },
        { "near the bottom ends at the bottom", { 100, 520, 20, 20 }, { 124, 453, 151, 110 } },
        { "centre exactly fits at the bottom", { 100, 498, 20, 20 }, { 124, 453, 151, 110 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pitchSelectorPlacement(c.anchor, 1074, 563), c.expected);
    }
}

TEST(PitchSelectorLayout, ResetNotesOfTracksAndPads)
{
    // Track notes follow no formula, so they are listed; pads simply count up from 36.
    const int trackNotes[] = { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(pitchSelectorResetNote(PitchSelectorMode::track, t), trackNotes[t]) << "track " << t;
    for (int p = 0; p < 16; ++p)
        EXPECT_EQ(pitchSelectorResetNote(PitchSelectorMode::pad, p), 36 + p);
    // An index just outside either end gives -1, which is not a MIDI note.
    for (const int outside : { -1, 12 })
        EXPECT_EQ(pitchSelectorResetNote(PitchSelectorMode::track, outside), -1);
    for (const int outside : { -1, 16 })
        EXPECT_EQ(pitchSelectorResetNote(PitchSelectorMode::pad, outside), -1);
}

TEST(PitchSelectorLayout, GridOfTheOpenedPanel)
{
    // c = 143 / 12 = 11.9167, r = 22.
    const auto layout = pitchSelectorLayout(151, 110);
    EXPECT_EQ(layout.reset.getWidth(), 15);
    EXPECT_EQ(layout.reset.getHeight(), 29);
    // The label starts five columns in, 4 + 5 * 11.9167 = 63.58, and is four columns wide, 47.67;
    // both drop their fraction.
    EXPECT_EQ(layout.noteLabel, Rect(63, 0, 47, 44));
    EXPECT_EQ(layout.octaveDown.getWidth(), 17);
    EXPECT_EQ(layout.octaveDown.getHeight(), 22);
    EXPECT_EQ(layout.octaveUp.getWidth(), 17);
    // Centres are compared within one pixel because the column width is fractional and the bounds
    // are whole pixels.
    EXPECT_NEAR(layout.octaveDown.getCentreX(), 4 + 4 * 11.9167 + 6, 1.0);
    EXPECT_NEAR(layout.octaveUp.getCentreX(), 4 + 10 * 11.9167 - 6, 1.0);
    EXPECT_NEAR(layout.reset.getCentreX(), 4 + 11.9167 + 6, 1.0);
    EXPECT_EQ(layout.keyboard, Rect(8, 48, 135, 58)) << "one octave";
}
} // namespace quillon
