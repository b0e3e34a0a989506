/*
 * Runs the overlay, its binding and the real export service together, replacing just the renderer
 * with one that writes a tiny file and notes the job. Mouse gestures on the overlay become service
 * requests, the service hands jobs to the renderer, and the results come back to the cards through
 * the message loop. A test therefore has to settle the rig before it reads a finished render,
 * while refusals and MIDI files can be checked straight after the gesture. Each job list taken
 * from the renderer covers the time since the previous take.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/AudioExportService.h"
#include "export/PadMidiFile.h"
#include "model/Keys.h"
#include "support/CapturedOutput.h"
#include "support/EventBuilders.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/ExportOverlayGestures.h"
#include "support/MouseEvents.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"
#include "ui/editor/export/ExportOverlayBinding.h"

namespace quillon::test
{
namespace
{
// The render seam of the real export service: every job ends at once with a small target file.
struct AnsweringRenderer final : ExportRenderer
{
    // The job is noted before the file is written, so a failed write still counts as a render. The
    // lock covers just the list, because the service may call this from its own thread while the
    // test calls takeJobs().
    juce::Result render(const ExportSnapshot& job, PadAudioFolders&, juce::Thread&) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back({ job.beat, job.track, job.withSends });
        }
        // createDirectory() also succeeds when the folder exists already, and a failure there
        // skips the write.
        const bool written =
            job.target.getParentDirectory().createDirectory().wasOk() && writeSineWav(job.target, 44100.0, 2, 64);
        return written ? juce::Result::ok() : exportFailure();
    }

    struct Job
    {
        int beat, track;
        bool withSends;
        bool operator==(const Job& o) const { return beat == o.beat && track == o.track && withSends == o.withSends; }
    };

    std::vector<Job> takeJobs()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The exchange leaves an empty list behind, so the next comparison sees new jobs alone.
        return std::exchange(jobs, {});
    }

    std::mutex mutex;
    std::vector<Job> jobs;
};

constexpr int openPad = 2;

// The overlay at the editor's width, bound to the real export service of a headless processor,
// opened for pad 3 (index 2): kick and snare in its one-bar range, the O HAT only outside it.
struct ServiceRig
{
    TemporaryUserFolder root;
    CapturedOutput quiet;
    HeadlessHost host { 44100.0, 512, HeadlessHost::Preparation::none };
    QuillonAudioProcessor& processor = host.processor();
    ProjectStateService& project = *processor.projectState;
    // Not owned: the service owns the renderer after the move below, so this pointer is good until
    // the service is reset.
    AnsweringRenderer* renderer = nullptr;
    std::unique_ptr<AudioExportService> service;
    WaveformExportOverlay overlay;
    std::unique_ptr<ExportOverlayBinding<AudioExportService>> binding;
    RecordingFileDrag drag;
    ScopedExternalFileDrag dragScope { drag };
    int dismissed = 0;

    ServiceRig()
    {
        auto owned = std::make_unique<AnsweringRenderer>();
        // The address has to be taken before std::move empties the unique_ptr.
        renderer = owned.get();
        service = std::make_unique<AudioExportService>(processor, project, std::move(owned));
        binding = std::make_unique<ExportOverlayBinding<AudioExportService>>(
            overlay, *service, [this](int pad) { return writePadMidiFile(processor, pad); });
        quiet.finish();

        // Pad index 4 gets the same notes as the open pad, so its exports really run and a report
        // applied to the wrong pad would show up.
        for (const int pad : { openPad, 4 })
        {
            auto& slot = project.getBeatSlot(pad);
            // A bar has 16 steps and the end bar counts as part of the range, so start 0 and end 0
            // cover steps 0 to 15. The hits on tracks 0 and 2 fall inside; step 20 on track 5
            // belongs to bar 1 and falls outside.
            slot.tracks[0] = { hit(0), hit(4), hit(8), hit(12) };
            slot.tracks[2] = { hit(4), hit(12) };
            slot.tracks[5] = { hit(20) };
            project.getBeat(pad).setProperty(keys::StartBeatKey, 0, nullptr);
            project.getBeat(pad).setProperty(keys::EndBeatKey, 0, nullptr);
        }
        overlay.setSize(1074, 563);
        overlay.onDismiss = [this] { ++dismissed; };
        binding->open(openPad, stemsWithNotes(project, openPad));
    }

    ~ServiceRig()
    {
        // The binding takes itself off the service's listener list when it is destroyed, so it
        // must go while the service still exists. The service goes next, before the overlay, the
        // project and the processor it was built on.
        binding.reset();
        service.reset();
    }

    void press(juce::Point<int> down, juce::Point<int> up) { pressAndRelease(overlay, down, up); }

    void click(juce::Point<int> at) { press(at, at); }

    bool settle()
    {
        // Pumps messages while it waits, since the cards learn of a finished render through them.
        // The result is false if the render outlasts the limit, so callers assert it before
        // reading a card.
        return runMessageLoopUntil([this] { return ! service->isRendering(); }, 5000);
    }
};

const juce::Point<int> audioPoint { 40, 80 }, midiPoint { 110, 80 };
// Cards are 58 px wide at a pitch of 64, so adding 29 hits the middle: track 2 gives x = 288 + 128
// + 29 = 445.
juce::Point<int> stemPoint(int track) { return { 288 + 64 * track + 29, 85 }; }
} // namespace

TEST(ExportOverlayOnService, MixCardRendersFailsMutedAndRetries)
{
    ServiceRig rig;
    auto& overlay = rig.overlay;

    // A press that moves is a drag from 5 px on; with no file yet a drag renders nothing.
    struct Move
    {
        int dx, dy;
        bool isClick;
    };
    // All three moves are at least 5 px long: { 3, 4 } measures exactly 5 along the diagonal
    // though neither axis reaches it.
    for (const auto& move : { Move { 5, 0 }, Move { 3, 4 }, Move { 0, 9 } })
    {
        rig.press(audioPoint, audioPoint + juce::Point<int>(move.dx, move.dy));
        EXPECT_EQ(overlay.audioState, WaveformExportOverlay::idle) << move.dx << "," << move.dy;
    }
    EXPECT_TRUE(rig.renderer->takeJobs().empty());

    // Every track with notes muted: the service answers "Muted" at once.
    rig.project.setTrackMute(0, true);
    // Tracks 0 and 2 hold the pad's notes in range, so muting these two leaves the mix with
    // nothing to play.
    rig.project.setTrackMute(2, true);
    rig.press(audioPoint, audioPoint + juce::Point<int>(4, 0)); // 4 px is still a click
    // No messages are pumped between the press and this check, so the refusal has to arrive within
    // the click itself.
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::failed);
    EXPECT_EQ(overlay.audioStatus, "Muted");
    EXPECT_TRUE(rig.drag.dragged.isEmpty());

    // A failed card is clicked again: it renders, becomes ready, and its file drags out.
    rig.project.setTrackMute(0, false);
    rig.click(audioPoint);
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::rendering);
    // The card is still rendering here; if this click got through, the job list below would hold
    // two mixes.
    rig.click(audioPoint);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.renderer->takeJobs(), (std::vector<AnsweringRenderer::Job> { { openPad, -1, true } }))
        << "a click while rendering asks for nothing more";
    ASSERT_EQ(overlay.audioState, WaveformExportOverlay::ready) << overlay.audioStatus;
    EXPECT_TRUE(juce::File(overlay.audioFile).existsAsFile());
    // File names count pads from one with two digits, so pad index 2 becomes Pad03.
    EXPECT_TRUE(juce::File(overlay.audioFile).getFileName().startsWith("Korvanta_Pad03_")) << overlay.audioFile;

    rig.click(audioPoint);
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::ready) << "a ready card ignores clicks";
    rig.press(audioPoint, audioPoint + juce::Point<int>(0, 5));
    ASSERT_EQ(rig.drag.dragged.size(), 1);
    EXPECT_EQ(rig.drag.dragged[0].getFullPathName(), overlay.audioFile);
    EXPECT_TRUE(rig.renderer->takeJobs().empty());
}

TEST(ExportOverlayOnService, StemCardsRenderTheirTrackAndTheSendsToggleEmptiesOnlyStems)
{
    ServiceRig rig;
    auto& overlay = rig.overlay;
    EXPECT_TRUE(overlay.stemAvailable[0]);
    EXPECT_TRUE(overlay.stemAvailable[2]);
    EXPECT_FALSE(overlay.stemAvailable[5]) << "its only note lies outside the range";

    // Each card at x = 288 + 64 t asks for its own track; a dimmed card and the gaps ask nothing.
    for (int t = 0; t < kNumTracks; ++t)
        rig.click(stemPoint(t));
    // x = 412 lies between card 1, which covers 352 to 409, and card 2, which starts at 416.
    rig.click({ 288 + 64 + 60, 85 }); // between cards 1 and 2
    ASSERT_TRUE(rig.settle());
    // The twelve card clicks leave two jobs, in click order, because tracks 0 and 2 alone have
    // notes in the range.
    EXPECT_EQ(rig.renderer->takeJobs(),
              (std::vector<AnsweringRenderer::Job> { { openPad, 0, true }, { openPad, 2, true } }));
    ASSERT_TRUE(juce::File(overlay.stemFiles[0]).existsAsFile()) << overlay.stemStatus[0];
    EXPECT_FALSE(overlay.stemRendering[0]);
    EXPECT_TRUE(overlay.stemFiles[5].isEmpty());

    // A ready stem drags out and ignores clicks.
    rig.click(stemPoint(0));
    rig.press(stemPoint(0), stemPoint(0) + juce::Point<int>(6, 0));
    ASSERT_EQ(rig.drag.dragged.size(), 1);
    EXPECT_EQ(rig.drag.dragged[0].getFullPathName(), overlay.stemFiles[0]);

    rig.click(audioPoint);
    ASSERT_TRUE(rig.settle());
    ASSERT_EQ(overlay.audioState, WaveformExportOverlay::ready);
    // Throws away the mix job so that the comparison after the toggle sees just the dry stem.
    rig.renderer->takeJobs();

    // Sends off: the stems are forgotten and render dry; the mix stays ready.
    overlay.stemSendsToggle.triggerClick();
    drainMessages();
    EXPECT_TRUE(overlay.stemFiles[0].isEmpty());
    EXPECT_TRUE(overlay.stemFiles[2].isEmpty());
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::ready);
    rig.click(stemPoint(0));
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.renderer->takeJobs(), (std::vector<AnsweringRenderer::Job> { { openPad, 0, false } }));
    EXPECT_TRUE(juce::File(overlay.stemFiles[0]).getFileName().contains("Kick-Dry")) << overlay.stemFiles[0];
}

TEST(ExportOverlayOnService, MidiDraggedFromIdleIsWrittenAndDraggedInOneGesture)
{
    ServiceRig rig;
    auto& overlay = rig.overlay;
    ASSERT_EQ(overlay.midiState, WaveformExportOverlay::idle);

    // Unlike the audio card, an idle MIDI card can be dragged: the file is written during the
    // gesture, and 5 px is the shortest move that counts.
    rig.press(midiPoint, midiPoint + juce::Point<int>(5, 0));
    ASSERT_EQ(overlay.midiState, WaveformExportOverlay::ready);
    const juce::File written(overlay.midiFile);
    EXPECT_TRUE(written.existsAsFile());
    EXPECT_EQ(written.getFileExtension(), ".mid");
    ASSERT_EQ(rig.drag.dragged.size(), 1);
    EXPECT_EQ(rig.drag.dragged[0], written);
    EXPECT_TRUE(rig.renderer->takeJobs().empty()) << "the MIDI file is written on the spot";

    // Nothing to write (every track muted): the card says so.
    rig.binding->open(openPad, stemsWithNotes(rig.project, openPad));
    // Muting comes after reopening, so the card starts idle and the click has to ask for the file
    // again.
    for (int t = 0; t < kNumTracks; ++t)
        rig.project.setTrackMute(t, true);
    rig.click(midiPoint);
    EXPECT_EQ(overlay.midiState, WaveformExportOverlay::failed);
    EXPECT_EQ(overlay.midiStatus, "Empty");
}

TEST(ExportOverlayOnService, ReportsForAnotherPadChangeNothingAndOnlyClicksBelowThePanelDismiss)
{
    ServiceRig rig;
    auto& overlay = rig.overlay;

    // These requests go straight to the service, past the overlay, which is open for pad index 2.
    // The binding still hears every report and has to drop those carrying index 4.
    rig.service->requestExport(4, -1, true);
    rig.service->requestExport(4, 0, true);
    rig.service->requestExport(4, 7, true); // "Empty", answered at once
    // Both conditions are needed: a job still waiting in the queue must not end the wait, nor one
    // that is still running.
    ASSERT_TRUE(
        runMessageLoopUntil([&] { return rig.service->queuedJobs() == 0 && ! rig.service->isRendering(); }, 5000));
    EXPECT_EQ(rig.renderer->takeJobs(), (std::vector<AnsweringRenderer::Job> { { 4, -1, true }, { 4, 0, true } }))
        << "pad 5's renders ran and were reported";
    EXPECT_EQ(overlay.audioState, WaveformExportOverlay::idle);
    EXPECT_TRUE(overlay.audioFile.isEmpty());
    for (int t = 0; t < kNumTracks; ++t)
    {
        EXPECT_TRUE(overlay.stemFiles[(size_t) t].isEmpty()) << t;
        EXPECT_TRUE(overlay.stemStatus[(size_t) t].isEmpty()) << t;
    }

    struct Click
    {
        juce::Point<int> at;
        bool dismisses;
    };
    // The panel is 128 px high, so row 127 is its last and a click at y = 128 is the first to
    // dismiss.
    for (const auto& click : { Click { { 200, 20 }, false }, // title row
                               Click { { 280, 80 }, false }, // beside the separator
                               Click { { 1060, 120 }, false }, // the panel's bottom right corner
                               Click { { 500, 128 }, true }, // the first row below the panel
                               Click { { 40, 400 }, true } })
    {
        // The counter runs on across clicks, so each one is judged by its difference.
        const int before = rig.dismissed;
        rig.click(click.at);
        EXPECT_EQ(rig.dismissed - before, click.dismisses ? 1 : 0) << click.at.toString();
    }
}
} // namespace quillon::test
