/*
 * Tests the overlay without a service: its geometry, its card states, its painting and the helper
 * that finds stems with notes. The rig plugs counting callbacks into the overlay, and the tests
 * play the service's part by calling showExportedFile() and showFailedExport() themselves. A card
 * moves from idle through rendering to ready or failed, and that state decides whether a click or
 * a drag does anything. No render thread is involved, so gestures and reports take effect at once;
 * just the toggle's posted click needs the message queue drained.
 */
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/ExportOverlayGestures.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "ui/editor/export/WaveformExportOverlay.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"

namespace quillon::test
{
namespace
{
// An overlay at the editor's width with its callbacks counted, and a drag that only records.
struct OverlayRig
{
    // juce::TemporaryFile deletes its file when destroyed, so these paths are good for as long as
    // the rig lives.
    juce::TemporaryFile audio { ".wav" }, midi { ".mid" }, stem { ".wav" };
    WaveformExportOverlay overlay;
    RecordingFileDrag drag;
    ScopedExternalFileDrag dragScope { drag };
    int dismissed = 0, audioRequests = 0, midiWrites = 0;
    std::vector<int> stemRequests;
    juce::String midiResult;

    OverlayRig()
    {
        // TemporaryFile merely picks a free name, so the files have to be created by writing
        // something into them.
        for (auto* file : { &audio, &midi, &stem })
            file->getFile().replaceWithText("data");
        midiResult = midi.getFile().getFullPathName();
        overlay.setSize(1074, 563);
        overlay.onDismiss = [this] { ++dismissed; };
        overlay.onRequestAudio = [this] { ++audioRequests; };
        overlay.onRequestStem = [this](int track) { stemRequests.push_back(track); };
        // midiResult is read at the time of the call, so a test can change the answer after the
        // rig is built; an empty string means there was nothing to write.
        overlay.midiFileProvider = [this] {
            ++midiWrites;
            return midiResult;
        };
        // No binding is attached here, so the rig itself has to connect the toggle to the clearing
        // of the stems.
        overlay.onStemSendsChanged = [this] { overlay.forgetStems(); };
        std::array<bool, kNumTracks> available {};
        available.fill(true);
        // Track 5 is the one dimmed card; the stem and painting tests rely on it.
        available[5] = false;
        // Opened last, with everything connected. Reports must carry pad index 2 from here on to
        // reach the cards.
        overlay.openForPad(2, available);
    }

    void press(juce::Point<int> down, juce::Point<int> up) { pressAndRelease(overlay, down, up); }
};

const juce::Point<int> audioCardPoint { 40, 80 }, midiCardPoint { 110, 80 };
juce::Point<int> stemCardPoint(int track) { return { 288 + 64 * track + 20, 80 }; }
} // namespace

TEST(ExportOverlayGeometry, CardsAtTheEditorsWidth)
{
    // The layout needs nothing but the overlay's width.
    const ExportOverlayGeometry g { 1074 };
    EXPECT_EQ(g.audioCard(), juce::Rectangle<int>(16, 60, 72, 50));
    EXPECT_EQ(g.midiCard(), juce::Rectangle<int>(92, 60, 52, 50));
    EXPECT_EQ(g.sendsToggle(), juce::Rectangle<int>(154, 60, 110, 50));
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_EQ(g.stemCard(t), juce::Rectangle<int>(288 + 64 * t, 63, 58, 44)) << t;
        // Ties the hit test to the rectangles: a point 20 px into each card has to give back that
        // card's track.
        EXPECT_EQ(g.stemAt(stemCardPoint(t)), t);
    }
    // Card 0 covers x 288 to 345 and card 1 starts at 352, so 348 belongs to neither.
    EXPECT_EQ(g.stemAt({ 288 + 60, 80 }), -1) << "the gap between cards";
    // Stem cards cover rows 63 to 106; this row and the next check sit just outside, above and
    // below.
    EXPECT_EQ(g.stemAt({ 300, 62 }), -1);
    EXPECT_EQ(g.stemAt({ 300, 107 }), -1);
    EXPECT_TRUE(g.hitsAudio({ 16, 60 }));
    // Right and bottom edges are exclusive: 16 + 72 = 88 and 60 + 50 = 110 are the first
    // coordinates outside the card.
    EXPECT_FALSE(g.hitsAudio({ 88, 60 }));
    EXPECT_FALSE(g.hitsAudio({ 40, 110 }));

    EXPECT_FALSE(ExportOverlayGeometry::isDrag({ 10, 10 }, { 14, 10 }));
    EXPECT_FALSE(ExportOverlayGeometry::isDrag({ 10, 10 }, { 13, 13 })); // 4.24 truncates to 4
    EXPECT_TRUE(ExportOverlayGeometry::isDrag({ 10, 10 }, { 15, 10 }));

    // Narrow overlays never give negative sizes.
    const ExportOverlayGeometry narrow { 20 };
    EXPECT_GE(narrow.midiCard().getWidth(), 0);
    // Track 11 is the last card, at x = 288 + 704 = 992, far beyond a width of 20, so its width
    // has to be held at zero or more.
    EXPECT_GE(narrow.stemCard(11).getWidth(), 0);
}

TEST(WaveformExportOverlay, AudioClickRendersAndARetryFollowsAFailure)
{
    OverlayRig rig;
    auto& overlay = rig.overlay;

    rig.press(audioCardPoint, audioCardPoint + juce::Point<int>(5, 0)); // a drag with no file does nothing
    EXPECT_EQ(rig.audioRequests, 0);
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::idle);

    rig.press(audioCardPoint, audioCardPoint + juce::Point<int>(4, 0)); // 4 px is still a click
    EXPECT_EQ(rig.audioRequests, 1);
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::rendering);
    rig.press(audioCardPoint, audioCardPoint);
    EXPECT_EQ(rig.audioRequests, 1) << "a click while rendering does nothing";

    overlay.showFailedExport(3, -1, "Failed"); // another pad
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::rendering);
    overlay.showFailedExport(2, -1, "Muted");
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::failed);
    EXPECT_EQ(overlay.audioStatus, "Muted");

    rig.press(audioCardPoint, audioCardPoint);
    EXPECT_EQ(rig.audioRequests, 2);
    // Track -1 addresses the mix card; 0 and up address the stems.
    overlay.showExportedFile(2, -1, rig.audio.getFile().getFullPathName());
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::ready);
    rig.press(audioCardPoint, audioCardPoint);
    EXPECT_EQ(rig.audioRequests, 2) << "a click on a ready card does nothing";

    rig.press(audioCardPoint, audioCardPoint + juce::Point<int>(0, 8));
    ASSERT_EQ(rig.drag.dragged.size(), 1);
    EXPECT_EQ(rig.drag.dragged[0], rig.audio.getFile());
}

TEST(WaveformExportOverlay, MidiDraggedFromIdleIsWrittenAndDraggedInOneGesture)
{
    OverlayRig rig;
    // One press, move and release covers it all: the provider is called, the card turns ready and
    // the new file goes out with the same drag.
    rig.press(midiCardPoint, midiCardPoint + juce::Point<int>(10, 0));
    EXPECT_EQ(rig.midiWrites, 1);
    EXPECT_EQ(rig.overlay.midiState, WaveformExportOverlay::ready);
    ASSERT_EQ(rig.drag.dragged.size(), 1);
    EXPECT_EQ(rig.drag.dragged[0], rig.midi.getFile());

    // The file exists now: a second drag reuses it without writing.
    rig.press(midiCardPoint, midiCardPoint + juce::Point<int>(10, 0));
    EXPECT_EQ(rig.midiWrites, 1);
    EXPECT_EQ(rig.drag.dragged.size(), 2);

    // Nothing to write: the card says "Empty".
    OverlayRig empty;
    // Replaces the path set by the constructor, so the provider now reports that no file could be
    // made.
    empty.midiResult = {};
    empty.press(midiCardPoint, midiCardPoint);
    EXPECT_EQ(empty.overlay.midiState, WaveformExportOverlay::failed);
    EXPECT_EQ(empty.overlay.midiStatus, "Empty");
    EXPECT_TRUE(empty.drag.dragged.isEmpty());
}

TEST(WaveformExportOverlay, StemsRenderOnceDimmedOnesDoNothingAndTheSendsToggleEmptiesThem)
{
    OverlayRig rig;
    auto& overlay = rig.overlay;
    rig.press(stemCardPoint(5), stemCardPoint(5));
    EXPECT_TRUE(rig.stemRequests.empty()) << "a track without notes";

    rig.press(stemCardPoint(0), stemCardPoint(0));
    rig.press(stemCardPoint(0), stemCardPoint(0));
    // Two clicks give one request, because the first already marked the stem as rendering.
    EXPECT_EQ(rig.stemRequests, (std::vector<int> { 0 }));
    EXPECT_TRUE(overlay.stemRendering[0]);

    rig.press(stemCardPoint(0), stemCardPoint(0) + juce::Point<int>(6, 0));
    EXPECT_TRUE(rig.drag.dragged.isEmpty()) << "a stem that is not ready cannot be dragged";

    // Three reports for the same pad must land on three different cards: stem 0 ready, stem 1
    // failed, mix ready.
    overlay.showExportedFile(2, 0, rig.stem.getFile().getFullPathName());
    overlay.showFailedExport(2, 1, "Empty");
    overlay.showExportedFile(2, -1, rig.audio.getFile().getFullPathName());
    EXPECT_FALSE(overlay.stemRendering[0]);
    EXPECT_EQ(overlay.stemStatus[1], "Empty");

    rig.press(stemCardPoint(0), stemCardPoint(0));
    EXPECT_EQ(rig.stemRequests.size(), 1u) << "a ready stem does nothing on a click";
    rig.press(stemCardPoint(0), stemCardPoint(0) + juce::Point<int>(0, 6));
    ASSERT_EQ(rig.drag.dragged.size(), 1);
    EXPECT_EQ(rig.drag.dragged[0], rig.stem.getFile());

    // Sends start switched on, so the single click below turns them off.
    ASSERT_TRUE(overlay.stemSendsToggle.getToggleState());
    overlay.stemSendsToggle.triggerClick();
    drainMessages();
    EXPECT_FALSE(overlay.stemSendsToggle.getToggleState());
    EXPECT_TRUE(overlay.stemFiles[0].isEmpty());
    // Forgetting the stems clears failure texts as well as files, so a refused stem starts afresh
    // with the new setting.
    EXPECT_TRUE(overlay.stemStatus[1].isEmpty());
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::ready) << "the mix stays ready";
}

TEST(WaveformExportOverlay, ClicksBelowThePanelDismissButEmptyPanelSpaceDoesNot)
{
    OverlayRig rig;
    rig.press({ 600, 20 }, { 600, 20 });
    // Row 127 is the panel's last row and 128 the first below it, so these two presses pin the
    // border exactly.
    rig.press({ 200, 127 }, { 200, 127 });
    EXPECT_EQ(rig.dismissed, 0);
    rig.press({ 200, 128 }, { 200, 128 });
    EXPECT_EQ(rig.dismissed, 1);
    EXPECT_EQ(rig.audioRequests, 0);
    EXPECT_TRUE(rig.stemRequests.empty());

    // Reopening resets every card.
    rig.overlay.showExportedFile(2, -1, rig.audio.getFile().getFullPathName());
    // The empty braces make an array of false values, so the overlay reopens with no stem
    // available.
    rig.overlay.openForPad(4, {});
    EXPECT_EQ(rig.overlay.audioState, WaveformExportOverlay::idle);
    EXPECT_EQ(rig.overlay.padIndex, 4);
    EXPECT_TRUE(rig.overlay.audioFile.isEmpty());
}

TEST(WaveformExportOverlay, StemsWithNotesInThePadsRange)
{
    QuillonAudioProcessor processor;
    auto& project = *processor.projectState;
    auto beat = project.getBeat(1);
    // Bars count from zero and both ends belong to the range, so bars 1 and 2 cover steps 16 to
    // 47. The notes below sit on both sides of each end.
    beat.setProperty(keys::StartBeatKey, 1, nullptr);
    beat.setProperty(keys::EndBeatKey, 2, nullptr);
    auto& tracks = project.getBeatSlot(1).tracks;
    // Empties whatever the slot holds at the start, so that the notes below are the only ones
    // judged.
    for (auto& track : tracks)
        track.clear();
    tracks[0].push_back(BeatEventV3 { 16 }); // bar 1
    tracks[1].push_back(BeatEventV3 { 47 }); // bar 2
    tracks[2].push_back(BeatEventV3 { 48 }); // bar 3: outside
    tracks[3].push_back(BeatEventV3 { 15 }); // bar 0: outside

    const auto available = stemsWithNotes(project, 1);
    EXPECT_TRUE(available[0]);
    EXPECT_TRUE(available[1]);
    EXPECT_FALSE(available[2]);
    EXPECT_FALSE(available[3]);
    EXPECT_FALSE(available[11]);
    // A pad index outside the project, here 16 and below -1, has to answer with no stems.
    EXPECT_FALSE(stemsWithNotes(project, 16)[0]);
    EXPECT_FALSE(stemsWithNotes(project, -1)[0]);
}

TEST(WaveformExportOverlay, TooltipsAndPaintingInBothThemes)
{
    for (int mode : { 0, 1 })
    {
        // The theme is switched before the overlay exists, so colours it may pick up while being
        // built already belong to this mode.
        ScopedTheme themeMode(mode);
        OverlayRig rig;
        auto& overlay = rig.overlay;
        // The states are set directly, without gestures, so one picture holds a ready mix, a
        // rendering stem and a failed one.
        overlay.audioState = WaveformExportOverlay::ready;
        overlay.audioFile = rig.audio.getFile().getFullPathName();
        overlay.stemRendering[1] = true;
        overlay.stemStatus[2] = "Muted";
        const auto image = paintImage(1074, 563, [&](juce::Graphics& g) { overlay.paintEntireComponent(g, false); });
        // A point below the panel shows the shade over the editor: the background colour at 153 of
        // 255, which is 60 percent. The tolerance of 4 leaves room for rounding in
        // half-transparent pixels.
        EXPECT_TRUE(pixelIs(image, 600, 300, theme::Palette::windowBackground.withAlpha((juce::uint8) 153), 4)) << mode;
        EXPECT_TRUE(pixelIs(image, 700, 20, theme::Palette::panel, 0)) << mode;
        // x = 274 is the separator, between the toggle's end at 264 and the first stem card at
        // 288.
        EXPECT_TRUE(pixelIs(image, 274, 20, theme::Palette::outline, 0)) << mode;
        // Card 5 starts at (608, 63), so this point lies 3 px inside its corner, where a dimmed
        // card must show plain panel colour.
        EXPECT_TRUE(pixelIs(image, 288 + 64 * 5 + 3, 66, theme::Palette::panel, 0)) << "a dimmed stem, mode " << mode;
    }
    OverlayRig rig;
    EXPECT_EQ(rig.overlay.stemSendsToggle.getTooltip(), helpText("export.stemSends"));
    EXPECT_EQ(rig.overlay.stemSendsToggle.getButtonText(), "Sends on stems");
}
} // namespace quillon::test
