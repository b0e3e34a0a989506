/*
 * Exercises a strip of track tiles on a headless processor. Simulated clicks go into a tile, and
 * the tests read the outcome from the strip's callbacks, the tiles' flags and the processor's
 * selectedInstrument. In the other direction, routing, locks and sounding notes reach the tiles
 * through timerCallback(), which the tests call by hand instead of waiting for a timer. The
 * painting test skips both paths: it sets flags on the tiles and probes pixels of their snapshots.
 * Each rig is built afresh, so no selection or lock carries over.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/ScopedTheme.h"
#include "support/ViewClicks.h"
#include "ui/instrument/InstrumentThumbnailContainerView.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
// Member order matters: the strip takes references to the host's processor and project, and its
// callbacks write to the two vectors, so it is declared last and destroyed first. Those callbacks
// capture this, so a rig must stay where it was built.
struct StripRig
{
    HeadlessHost host;
    ProjectStateService& project = *host.processor().projectState;
    std::vector<int> selected, menus;
    InstrumentThumbnailContainerView strip { host.processor(), project, [this](int t) { selected.push_back(t); } };

    StripRig()
    {
        strip.onRightClick = [this](int t) { menus.push_back(t); };
        strip.setSize(452, 126);
    }
    QuillonAudioProcessor& processor() { return host.processor(); }
};
} // namespace

TEST(InstrumentThumbnailContainerView, AClickSelectsAndStoresTheTrackARightClickOnlyAsksForTheMenu)
{
    StripRig rig;
    EXPECT_TRUE(rig.strip.getTile(0).selected);
    EXPECT_EQ(rig.strip.getTile(11).name, "CABASA");
    // The bounds follow from the size set in the rig: 345 + 107 = 452, so this tile ends flush
    // with the strip's right edge.
    EXPECT_EQ(rig.strip.getTile(11).getBounds(), juce::Rectangle<int>(345, 8, 107, 31));

    auto& snare = rig.strip.getTile(2);
    ViewClicks { snare }.press({ 10.0f, 10.0f });
    EXPECT_EQ(rig.selected, std::vector<int>({ 2 }));
    EXPECT_EQ(rig.processor().selectedInstrument, 2);
    // Going through all tracks also proves that tile 0, selected at the start, was cleared.
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_EQ(rig.strip.getTile(t).selected, t == 2) << t;

    auto& ride = rig.strip.getTile(9);
    ViewClicks { ride }.press({ 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ(rig.menus, std::vector<int>({ 9 }));
    EXPECT_EQ(rig.selected, std::vector<int>({ 2 })) << "a right-click does not select";
    EXPECT_EQ(rig.strip.getSelectedTrack(), 2);
    EXPECT_FALSE(ride.selected);
    EXPECT_EQ(rig.processor().selectedInstrument, 2);

    // Ctrl is the command key here: a Ctrl-click is a plain click, never the menu.
    ViewClicks { ride }.press({ 10.0f, 10.0f }, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier
                                                                   | juce::ModifierKeys::ctrlModifier));
    // The one entry is still the 9 from the right-click above.
    EXPECT_EQ(rig.menus.size(), 1u);
    EXPECT_EQ(rig.selected.back(), 9);
}

TEST(InstrumentThumbnailContainerView, PollShowsRoutingLocksAndTintsOnlyMidiRoutedTracksThatSound)
{
    StripRig rig;
    auto& p = rig.processor();
    // Track 3 is routed and sounding, track 4 only sounding, track 5 only locked, so each flag is
    // tested apart from the others.
    rig.project.setTrackMidiRouted(3, true);
    p.kitActions.kitTrackLocked[5] = true;
    p.player.sounding[3].store(true);
    p.player.sounding[4].store(true); // plays its sample: never tinted
    EXPECT_FALSE(rig.strip.getTile(3).midiRouted) << "tiles follow at the next tick, not before";

    rig.strip.timerCallback();
    EXPECT_TRUE(rig.strip.getTile(3).midiRouted);
    EXPECT_TRUE(rig.strip.getTile(3).midiNoteHeld);
    EXPECT_FALSE(rig.strip.getTile(4).midiNoteHeld);
    EXPECT_TRUE(rig.strip.getTile(5).locked);

    // The second tick must take flags back as well as set them.
    p.player.sounding[3].store(false);
    rig.project.setAllTracksMidiRouted(false);
    p.kitActions.kitTrackLocked[5] = false;
    rig.strip.timerCallback();
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_FALSE(rig.strip.getTile(t).midiRouted) << t;
        EXPECT_FALSE(rig.strip.getTile(t).midiNoteHeld) << t;
        EXPECT_FALSE(rig.strip.getTile(t).locked) << t;
    }
}

TEST(InstrumentThumbnailContainerView, TilesPaintTheirStatesInBothThemes)
{
    for (const int mode : { 0, 1 })
    {
        ScopedTheme theme(mode);
        StripRig rig;
        auto& selected = rig.strip.getTile(0);
        auto& held = rig.strip.getTile(1);
        auto& plain = rig.strip.getTile(2);
        // Set directly on the tiles; a timer tick would replace these flags with the processor's
        // state.
        held.midiRouted = true;
        held.midiNoteHeld = true;
        plain.locked = true;
        // Scale 1 keeps snapshot pixels equal to component coordinates.
        const auto image = [](juce::Component& c) { return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f); };

        using theme::Palette;
        EXPECT_TRUE(pixelIs(image(selected), 50, 4, Palette::accent)) << "selected tile is filled with the accent";
        EXPECT_TRUE(pixelIs(image(plain), 50, 4, Palette::surface));
        const auto tinted = Palette::surface.overlaidWith(Palette::accent.withAlpha((juce::uint8) 0x38));
        EXPECT_TRUE(pixelIs(image(held), 50, 4, tinted, 16)) << "a sounding MIDI note tints the tile";
        EXPECT_GT(countPixels(image(plain), Palette::textSecondary, 40), 0) << "the name is drawn";
    }
}
} // namespace quillon::test
