/*
 * Drives the instrument area of the plugin window from its controls down to the files the engine
 * holds. The tests press tiles, labels and buttons or call their handlers directly, then compare
 * what the view shows with the processor's track state and the project. Loads and waveform reads
 * finish on other threads or through queued messages, so results are awaited by running the
 * message loop, and timer ticks are called by hand to fix their moment. An option of 0 means the
 * track's own file, and option n is factory sample n, stored at index n - 1. Later tests check the
 * pages, the file dialog, painting and rendered sound.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/processor/SettingsStore.h"
#include "support/UserSettingsFile.h"
#include "support/HoldingPresenter.h"
#include "support/FileAccessCounter.h"
#include "support/HeadlessHost.h"
#include "support/ImageProbes.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScopedTheme.h"
#include "support/ViewClicks.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/theme/Palette.h"
#include "ui/instrument/SampleSummaryCache.h"
#include "ui/shell/widgets/FileChooserPresenter.h"
#include "InstrumentAreaRig.h"

namespace quillon::test
{
namespace
{
using Rect = juce::Rectangle<int>;

// Goes through the tile's mouse handling instead of calling selectTrack. The sound test needs this
// path, because it expects the audition that follows a tile click.
void clickTile(InstrumentContainerView& area, int track)
{
    ViewClicks { area.thumbnails.getTile(track) }.press({ 10.0f, 10.0f });
}

// An open dialog that answers at once with the file the test picked.
struct AnsweringOpenDialog : FileChooserPresenter
{
    // An empty file, the default, stands for a cancelled dialog.
    juce::File answer;
    // The latest request, kept so that a test can check the title and the file patterns after the
    // dialog has answered.
    OpenDialogRequest asked;
    void showSave(const SaveDialogRequest&, std::function<void(const juce::File&)> done) override { done({}); }
    void showOpen(const OpenDialogRequest& request, std::function<void(const juce::File&)> done) override
    {
        // Stored before the answer goes out: done runs the caller's handling of the file before
        // showOpen returns, so a test can look at all results straight after the button's onClick.
        asked = request;
        done(answer);
    }
};
} // namespace

TEST(InstrumentContainerView, HeaderStripEditorAndSampleRowSitWhereTheLayoutSays)
{
    // The rig gives the area 452 x 344, and the rectangles below are in the area's own
    // coordinates. The strip ends at 36 + 126 = 162, where the editor begins, and the editor ends
    // at 162 + 182 = 344. The Sends and LFO panels cover both, 36 + 308 = 344. The sample row at y
    // 166 lies over the top of the editor, which keeps its own buttons lower down.
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    const std::vector<std::pair<juce::Component*, Rect>> expected {
        { &a.allAudioButton, { 0, 4, 72, 20 } },
        { &a.allMidiButton, { 76, 4, 72, 20 } },
        { &a.auditionButton, { 158, 4, 26, 20 } },
        { &a.drumKitsButton, { 228, 4, 72, 20 } },
        { &a.lfoButton, { 304, 4, 72, 20 } },
        { &a.sendsButton, { 380, 4, 72, 20 } },
        { &a.thumbnails, { 0, 36, 452, 126 } },
        { &a.editView, { 0, 162, 452, 182 } },
        { &a.sendsPanel, { 0, 36, 452, 308 } },
        { &a.lfoPanel, { 0, 36, 452, 308 } },
        { &a.previousSampleButton, { 76, 166, 22, 16 } },
        { &a.sampleLabel, { 102, 166, 202, 16 } },
        { &a.nextSampleButton, { 308, 166, 22, 16 } },
        { &a.importButton, { 340, 166, 52, 16 } },
        { &a.midiModeButton, { 396, 166, 52, 16 } },
    };
    for (const auto& [component, rect] : expected)
        EXPECT_EQ(component->getBounds(), rect) << component->getName();
    // Tile bounds are relative to the strip, not to the area. 86 + 31 = 117 of the strip's 126
    // pixels puts track 0 near its bottom.
    EXPECT_EQ(a.thumbnails.getTile(0).getBounds(), Rect(0, 86, 107, 31));
    EXPECT_TRUE(a.editView.isVisible());
    EXPECT_FALSE(a.sendsPanel.isVisible());
    EXPECT_FALSE(a.lfoPanel.isVisible());
}

TEST(InstrumentContainerView, AStepShowsAtOnceAndLoadsOnTheSteppedTrackWhenTheArrowsSettle)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    auto& p = rig.processor;
    rig.giveFactorySamples(2, 3);
    rig.giveFactorySamples(5, 2);
    // selectKitSample has the file in the track's layer by the time it returns, so both tracks
    // start from a known playing file and only the arrow steps below are deferred.
    p.selectKitSample(2, 1);
    p.selectKitSample(5, 1);
    a.selectTrack(2);
    ASSERT_EQ(a.sampleLabel.getText(), "2 1");

    a.nextSampleButton.onClick();
    // The chosen option moves at once while the layer still holds the old file. Until the timer
    // fires, the option and the playing file disagree on purpose.
    EXPECT_EQ(p.trackSamples.customKitOption[2], 2);
    EXPECT_EQ(a.sampleLabel.getText(), "2 2") << "the label follows at once";
    EXPECT_EQ(rig.playingFile(2), p.trackSamples.factorySamples[2][0].getFullPathName()) << "the load waits";
    EXPECT_TRUE(a.isTimerRunning());
    // Both arrows are disabled and drawn at half strength while a step waits, so a second step
    // can't start before the first has settled.
    EXPECT_FALSE(a.nextSampleButton.isEnabled());
    EXPECT_FALSE(a.previousSampleButton.isEnabled());
    EXPECT_NEAR(a.nextSampleButton.getAlpha(), 0.5f, 0.01f);

    // The timer neither opens nor looks at a file (a stalled disk would stall the window on every
    // tick): the sample plays once a worker has read it, the waveform once its reader has looked.
    const auto settle = [&a] {
        // The counter lives only as long as this lambda, so it covers the timer callback and
        // nothing that the message loop does later. The result is read before the counter goes out
        // of scope.
        const test::ScopedFileOpenCount count;
        a.timerCallback();
        return count.fileSystemCalls();
    };
    // The load ends on a worker, so the message loop has to run until the layer names the expected
    // file. A load that never arrives makes this return false after the limit instead of hanging
    // the test.
    const auto playsSoon = [&rig](int track, const juce::String& file) {
        return runMessageLoopUntil([&] { return rig.playingFile(track) == file; }, 10000);
    };

    // Another track is shown before the timer fires: the step still lands on the track it was made on.
    clickTile(a, 5);
    EXPECT_EQ(a.selectedTrack, 5);
    EXPECT_EQ(settle(), 0) << "the timer reached the file system on the message thread";
    EXPECT_FALSE(a.isTimerRunning());
    EXPECT_TRUE(a.nextSampleButton.isEnabled());
    EXPECT_NEAR(a.previousSampleButton.getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE(playsSoon(2, p.trackSamples.factorySamples[2][1].getFullPathName()));
    // Track 5 was on screen when the timer fired. Its option and file must be untouched, which
    // shows that the waiting step remembers its own track and doesn't read the selection.
    EXPECT_EQ(p.trackSamples.customKitOption[5], 1);
    EXPECT_EQ(rig.playingFile(5), p.trackSamples.factorySamples[5][0].getFullPathName());
    // -1 means that no step is waiting.
    EXPECT_EQ(a.pendingSampleOption, -1);

    // Wrapping back from the first option to the last; the own file joins the cycle while valid.
    p.trackSamples.customKitPath[5] = rig.wav("own five.wav").getFullPathName();
    // With two factory samples and a valid own file the cycle is 0, 1, 2. One step back from 1
    // gives 0, the own file, and the next step back wraps from 0 to 2.
    a.previousSampleButton.onClick();
    EXPECT_EQ(p.trackSamples.customKitOption[5], 0);
    EXPECT_EQ(settle(), 0) << "the timer reached the file system on the message thread";
    EXPECT_TRUE(playsSoon(5, p.trackSamples.customKitPath[5]));
    a.previousSampleButton.onClick();
    EXPECT_EQ(p.trackSamples.customKitOption[5], 2);
    EXPECT_EQ(a.sampleLabel.getText(), "5 2");
}

// Destroying the area must not lose a step that was already shown: the project would name one
// sample while the track kept playing another.
TEST(InstrumentContainerView, AStepStillWaitingWhenTheAreaGoesIsLoadedThen)
{
    InstrumentAreaRig rig;
    auto& p = rig.processor;
    rig.giveFactorySamples(7, 3);
    // Starts on the last of three samples. The next step wraps to 1 and passes over 0, as this
    // track has been given no own file.
    p.selectKitSample(7, 3);
    rig.area->selectTrack(7);
    rig.area->nextSampleButton.onClick();
    EXPECT_EQ(p.trackSamples.customKitOption[7], 1);
    EXPECT_EQ(rig.playingFile(7), p.trackSamples.factorySamples[7][2].getFullPathName());
    // The message loop isn't run between this and the next check, so the load has to be complete
    // when the area's destructor returns. Handing it to a timer or a later message would fail
    // here.
    rig.area.reset();
    EXPECT_EQ(rig.playingFile(7), p.trackSamples.factorySamples[7][0].getFullPathName());

    // Nothing to step through: the arrows do nothing at all.
    rig.build();
    // The list and its count are separate fields, so both are emptied. Together with option 0 and
    // no path this leaves the track without a single choice.
    p.trackSamples.factorySamples[8].clear();
    p.trackSamples.factorySampleCount[8] = 0;
    p.trackSamples.customKitOption[8] = 0;
    p.trackSamples.customKitPath[8] = {};
    rig.area->selectTrack(8);
    rig.area->nextSampleButton.onClick();
    EXPECT_FALSE(rig.area->isTimerRunning());
    EXPECT_EQ(rig.area->sampleLabel.getText(), "Custom (empty)");
}

TEST(InstrumentContainerView, LabelAndWaveformSayWhatIsChosenAndFollowKitChanges)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    auto& p = rig.processor;
    rig.giveFactorySamples(1, 2);
    struct Case
    {
        // The option and path are what the track is given. The label and message are what must
        // then show, and an empty message means that the waveform shows a sample.
        int option;
        juce::String path, label, message;
    };
    // This file is never written, so the path names something that isn't there. The label still
    // takes its name from the path, and the waveform reports the whole file name as not found.
    const auto gone = rig.samples.getChildFile("kick.wav").getFullPathName();
    const auto own = rig.wav("rim shot.wav").getFullPathName();
    // The last two cases keep a valid own file while another option is chosen, so the path must
    // not decide the label. Option 7 lies past the two factory samples: it is named by its number
    // and has no sample to show.
    for (const auto& c : std::vector<Case> { { 0, {}, "Custom (empty)", "No sample loaded" },
                                             { 0, gone, "kick", "kick.wav not found" },
                                             { 0, own, "rim shot", "" },
                                             { 2, own, "1 2", "" },
                                             { 7, own, "Option 7", "No sample loaded" } })
    {
        SCOPED_TRACE(c.label);
        p.trackSamples.customKitOption[1] = c.option;
        p.trackSamples.customKitPath[1] = c.path;
        a.selectTrack(1);
        EXPECT_EQ(a.sampleLabel.getText(), c.label);
        // The waveform looks at the file on another thread, so its message is only settled once
        // the reader is done and the queued messages have been delivered.
        EXPECT_TRUE(runMessageLoopUntil([&] { return ! a.editView.waveform.isReadingFile(); }, 10000));
        drainMessages();
        EXPECT_EQ(a.editView.waveform.message, c.message) << "once the file has been looked at";
        EXPECT_EQ(a.editView.waveform.isSampleShown(), c.message.isEmpty());
    }

    // A kit applied elsewhere (a re-roll, an undo) shows through the kit broadcaster.
    p.trackSamples.customKitOption[1] = 1;
    // sendChangeMessage only queues the notification. dispatchPendingMessages delivers it now, so
    // the label can be checked without running the message loop.
    p.kitActions.kitChangeBroadcaster.sendChangeMessage();
    p.kitActions.kitChangeBroadcaster.dispatchPendingMessages();
    EXPECT_EQ(a.sampleLabel.getText(), "1 1");
}

// The message thread never reads a sample: each file is read once on the waveform's reader, and a
// track switch, a refresh or a kit change that shows it again reuses its summary; a file changed
// on disk is read anew.
TEST(InstrumentContainerView, EachSampleIsReadOnceOffTheMessageThreadAndReusedAfterwards)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    auto& p = rig.processor;
    // A SharedResourcePointer gives every holder in the process the same object, so this is the
    // cache that the area's waveform uses, and its read counter includes the area's reads.
    const juce::SharedResourcePointer<SampleSummaryCache> cache;
    std::array<juce::File, 3> files;
    for (int t = 0; t < 3; ++t)
    {
        // One second at 44100 Hz gives the 44100 frames that the loop below expects in each
        // summary. Two channels still count as one frame per sample time.
        files[(size_t) t] = rig.wav("own " + juce::String(t) + ".wav", 44100.0, 2, 1.0);
        p.trackSamples.customKitOption[(size_t) t] = 0;
        p.trackSamples.customKitPath[(size_t) t] = files[(size_t) t].getFullPathName();
    }
    const auto settle = [&] {
        EXPECT_TRUE(runMessageLoopUntil([&] { return ! a.editView.waveform.isReadingFile(); }, 10000));
        drainMessages();
    };
    // The area's first look (at the sample it shows on opening) may still be queued: counted from
    // here it would read as one read too many.
    settle();
    const int readsBefore = cache->numReadsStarted();

    int calls = 0;
    // Each track comes up twice. The first round starts three reads, and the second must find all
    // three summaries in the cache: six showings, three reads.
    for (int t : { 0, 1, 2, 0, 1, 2 })
    {
        {
            // The block ends before settle runs, so the count covers the selection, the refresh
            // and the kit change, all of which lead back to the same file.
            const test::ScopedFileOpenCount count;
            a.selectTrack(t);
            a.refresh();
            p.kitActions.kitChangeBroadcaster.sendChangeMessage();
            p.kitActions.kitChangeBroadcaster.dispatchPendingMessages();
            calls += count.fileSystemCalls();
        }
        settle();
        ASSERT_TRUE(a.editView.waveform.isSampleShown()) << t;
        // Also proves that the summary belongs to a real read of the file and isn't a leftover
        // with another length.
        EXPECT_EQ(a.editView.waveform.shownSummary()->frames, 44100) << t;
    }
    EXPECT_EQ(calls, 0) << "the message thread opened or looked at a file";
    EXPECT_EQ(cache->numReadsStarted() - readsBefore, 3) << "one read per file";

    // A drop shows the file and makes it the track's own: one read between them.
    const auto dropped = rig.wav("dropped.wav", 44100.0, 1, 0.5);
    // The loop ended on track 2, so the drop lands there. The check of the file, its display and
    // its adoption as the own sample share one read, taking the total from 3 to 4.
    a.editView.waveform.filesDropped({ dropped.getFullPathName() }, 10, 10);
    settle();
    EXPECT_EQ(p.trackSamples.customKitPath[2], dropped.getFullPathName());
    EXPECT_EQ(cache->numReadsStarted() - readsBefore, 4);

    // A file written anew is read anew.
    ASSERT_TRUE(files[0].setLastModificationTime(files[0].getLastModificationTime() + juce::RelativeTime::seconds(5)));
    a.selectTrack(0);
    settle();
    EXPECT_EQ(cache->numReadsStarted() - readsBefore, 5);
}

TEST(InstrumentContainerView, SampleListPopsUpUnderTheLabelPicksAndCloses)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    auto& p = rig.processor;
    rig.giveFactorySamples(3, 3);
    // With an own file the list has four rows, and the row number equals the option: row 0 is the
    // own file, row 1 the first factory sample.
    p.trackSamples.customKitPath[3] = rig.wav("my clap.wav").getFullPathName();
    p.selectKitSample(3, 1);
    a.selectTrack(3);

    ViewClicks { a.sampleLabel }.press({ 5.0f, 5.0f });
    // The popup is deleted later, through a message. A SafePointer turns null at that moment, so
    // the test can tell a popup that has left the screen from one that is gone.
    juce::Component::SafePointer<SampleBrowserContainerView> popup(a.samplePopup.get());
    ASSERT_NE(popup.getComponent(), nullptr);
    EXPECT_EQ(popup->getParentComponent(), &rig.root);
    EXPECT_EQ(popup->getBounds(), rig.root.getLocalBounds());
    // The popup covers the whole root, while its panel is placed from the label. The area stands
    // at (588, 78) and the label spans y 166 to 182 from x 102, so the panel starts 4 pixels under
    // it at 186, with the label's width of 202.
    EXPECT_EQ(popup->contentBounds, Rect(588 + 102, 78 + 186, 202, 96));
    auto& list = popup->getContent();
    EXPECT_EQ(list.names, juce::StringArray({ "my clap  (user)", "3 1", "3 2", "3 3" }));
    EXPECT_EQ(list.list.getSelectedRows().size(), 0) << "the current sample is not marked";

    // While open, another label click opens nothing more; a press outside closes without a change.
    a.sampleLabel.onClick();
    EXPECT_EQ(a.samplePopup.get(), popup.getComponent());
    // The popup fills the root, so a press at its top left corner hits the popup itself but lies
    // well outside the panel.
    ViewClicks { *popup }.press({ 10.0f, 10.0f });
    EXPECT_EQ(popup->getParentComponent(), nullptr) << "off the screen at once";
    EXPECT_EQ(p.trackSamples.customKitOption[3], 1);
    // Closing takes the popup off its parent at once but leaves its deletion to the message queue,
    // so code still running inside it isn't pulled away. Only after the queue is drained are both
    // pointers null.
    drainMessages();
    EXPECT_EQ(popup.getComponent(), nullptr);
    EXPECT_EQ(a.samplePopup, nullptr);

    // A row click picks its sample and closes the list.
    a.sampleLabel.onClick();
    popup = a.samplePopup.get();
    ASSERT_NE(popup.getComponent(), nullptr);
    auto& rows = popup->getContent();
    // Calls the list's model as a click on row 0 would. The popup still exists when this returns,
    // so looking at its parent below is valid until the messages are drained.
    rows.model->listBoxItemClicked(0, mouseEventAt(rows.list, { 5.0f, 5.0f }));
    EXPECT_EQ(p.trackSamples.customKitOption[3], 0);
    EXPECT_EQ(rig.playingFile(3), p.trackSamples.customKitPath[3]);
    EXPECT_EQ(a.sampleLabel.getText(), "my clap");
    EXPECT_EQ(popup->getParentComponent(), nullptr);
    drainMessages();

    a.sampleLabel.onClick();
    popup = a.samplePopup.get();
    ASSERT_NE(popup.getComponent(), nullptr);
    popup->getContent().model->listBoxItemClicked(3, mouseEventAt(popup->getContent().list, { 5.0f, 5.0f }));
    EXPECT_EQ(p.trackSamples.customKitOption[3], 3);
    // Row 3 is option 3, and option 3 is the entry at index 2, because options count factory
    // samples from 1.
    EXPECT_EQ(rig.playingFile(3), p.trackSamples.factorySamples[3][2].getFullPathName());
    drainMessages();

    // Thirty samples: the panel stops at the room below the label and the list scrolls.
    rig.giveFactorySamples(3, 30);
    a.sampleLabel.onClick();
    ASSERT_NE(a.samplePopup, nullptr);
    // The panel begins at 186 in an area 344 high, which leaves 158 pixels. At 154 it ends 4
    // pixels above the area's lower edge, although the root would have had more room.
    EXPECT_EQ(a.samplePopup->contentBounds.getHeight(), 154);
    EXPECT_TRUE(a.samplePopup->getContent().list.getVerticalScrollBar().isVisible());
    a.samplePopup->close();
    drainMessages();

    // Nothing to list: no empty popup.
    p.trackSamples.factorySamples[4].clear();
    p.trackSamples.factorySampleCount[4] = 0;
    // The path names the folder, which exists but isn't a file, so it doesn't count as an own
    // sample and adds no row.
    p.trackSamples.customKitPath[4] = rig.samples.getFullPathName();
    a.selectTrack(4);
    a.sampleLabel.onClick();
    EXPECT_EQ(a.samplePopup, nullptr);
}

TEST(InstrumentContainerView, TrackMenuRerollsAndLocksAndIsIgnoredOnceTheAreaIsGone)
{
    InstrumentAreaRig rig;
    auto& p = rig.processor;
    // Holds each menu and its callback instead of showing it, so the test decides when the answer
    // comes, even after the area has been destroyed.
    HoldingPresenter menus;
    ScopedMenuPresenter scope(menus);
    rig.area->selectTrack(1);

    ViewClicks { rig.area->thumbnails.getTile(4) }.press({ 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(rig.area->selectedTrack, 1) << "the right-click keeps the selection";
    const auto& menu = menus.shown[0];
    ASSERT_EQ(menu.entries.size(), 3u);
    EXPECT_EQ(menu.entries[0].kind, MenuModel::Kind::sectionHeader);
    EXPECT_EQ(menu.entries[0].text, "HAT");
    EXPECT_TRUE(menu.findItem("Re-roll")->enabled);
    EXPECT_FALSE(menu.findItem("Lock (kit loads and re-rolls keep it)")->ticked);

    // The callback takes the chosen item's id: 1 is the re-roll, 2 the lock, and 0 is what a menu
    // dismissed without a choice reports.
    menus.callbacks[0](2);
    EXPECT_TRUE(p.kitActions.kitTrackLocked[4]);
    EXPECT_TRUE(rig.area->thumbnails.getTile(4).locked) << "the tile follows at once";

    // A locked track is offered unlocking, and re-rolls all the same.
    rig.area->_showThumbnailMenu(4);
    EXPECT_TRUE(menus.shown[1].findItem(2)->ticked);
    // This test hands out no samples, so the count comes from the processor's own set. With fewer
    // than two, a re-roll would have nothing else to pick, and the undo step expected below would
    // mean little.
    ASSERT_GE(p.trackSamples.factorySampleCount[4], 2);
    menus.callbacks[1](1);
    EXPECT_EQ(rig.project.undoManager.getUndoDescription(), "Re-roll HAT");

    // Nothing to draw a kit from: "Re-roll" is greyed out.
    p.kitActions.kitUseFactory = false;
    p.kitActions.kitUseExternal = false;
    rig.area->_showThumbnailMenu(4);
    EXPECT_FALSE(menus.shown[2].findItem(1)->enabled);

    // The editor closed while the menu was open: the answer changes nothing.
    rig.area.reset();
    menus.callbacks[2](2);
    EXPECT_TRUE(p.kitActions.kitTrackLocked[4]);
    menus.callbacks[2](0);
}

TEST(InstrumentContainerView, RoutingButtonsSwitchTracksAndShowTheSampleRowOnlyForSampleTracks)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    a.selectTrack(6);
    const auto sampleRowShown = [&a] {
        return a.previousSampleButton.isVisible() && a.nextSampleButton.isVisible() && a.sampleLabel.isVisible()
               && a.importButton.isVisible();
    };
    // The button names the routing that a press would switch to, not the current one: an audio
    // track shows "MIDI", a MIDI track "Audio".
    EXPECT_EQ(a.midiModeButton.getButtonText(), "MIDI");
    EXPECT_TRUE(sampleRowShown());

    a.midiModeButton.onClick();
    EXPECT_TRUE(rig.project.getTrackMidiRouting(6));
    EXPECT_FALSE(rig.project.getTrackMidiRouting(5));
    EXPECT_EQ(a.midiModeButton.getButtonText(), "Audio");
    EXPECT_FALSE(a.previousSampleButton.isVisible() || a.nextSampleButton.isVisible() || a.sampleLabel.isVisible()
                 || a.importButton.isVisible());
    EXPECT_TRUE(a.midiModeButton.isVisible());
    EXPECT_TRUE(a.editView.isMidiRouted) << "the sound editor shows the MIDI settings";

    a.allMidiButton.onClick();
    // The tiles read the routing on their own timer. Calling the tick here replaces waiting for
    // it, and the check further down relies on the tiles staying as they were until the next call.
    a.thumbnails.timerCallback();
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_TRUE(a.thumbnails.getTile(t).midiRouted) << t;
    a.allAudioButton.onClick();
    EXPECT_TRUE(sampleRowShown());
    EXPECT_EQ(a.midiModeButton.getButtonText(), "MIDI");
    EXPECT_TRUE(a.thumbnails.getTile(3).midiRouted) << "tiles follow at the next tick";
    a.thumbnails.timerCallback();
    for (int t = 0; t < kNumTracks; ++t)
        EXPECT_FALSE(a.thumbnails.getTile(t).midiRouted) << t;

    // Off the Sound page neither the sample row nor the mode button shows.
    a.sendsButton.onClick();
    EXPECT_FALSE(sampleRowShown() || a.midiModeButton.isVisible());
}

TEST(InstrumentContainerView, PagesSwitchByTheirButtonsAndLfoAssignmentGoesThroughTheSoundPage)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    // Page 0 is the Sound page, 1 the Sends and 2 the LFOs. The strip and the editor show and hide
    // together, and neither button is lit on the Sound page.
    const auto shows = [&a](int page) {
        EXPECT_EQ(a.page, page);
        EXPECT_EQ(a.thumbnails.isVisible(), page == 0);
        EXPECT_EQ(a.editView.isVisible(), page == 0);
        EXPECT_EQ(a.sendsPanel.isVisible(), page == 1);
        EXPECT_EQ(a.lfoPanel.isVisible(), page == 2);
        EXPECT_EQ(a.sendsButton.getToggleState(), page == 1);
        EXPECT_EQ(a.lfoButton.getToggleState(), page == 2);
    };
    a.sendsButton.onClick();
    shows(1);
    // Pressing the button of the page already shown leads back to the Sound page. From another
    // page, as with the LFO button below, it switches straight across.
    a.sendsButton.onClick();
    shows(0);
    a.sendsButton.onClick();
    a.lfoButton.onClick();
    shows(2);

    // ASSIGN on an LFO strip: the Sound page with the banner; picking a knob comes back to the LFOs.
    a.lfoPanel.onAssign(3);
    // The assignment needs the Sound page, because that is where the knobs are. The index passed
    // on counts LFOs from 0, and -1 means that no assignment is under way.
    shows(0);
    EXPECT_EQ(a.editView.lfoAssignIndex, 3);
    EXPECT_TRUE(a.editView.assignBanner.isVisible());
    EXPECT_EQ(a.editView.assignBanner.getButtonText(), "Click to assign. Click here to clear.");
    a.editView.assignBanner.onClick();
    shows(2);
    EXPECT_EQ(a.editView.lfoAssignIndex, -1);

    // Hiding the area cancels an assignment without switching pages.
    a.lfoPanel.onAssign(5);
    // Ending by the banner returns to the LFO page, but hiding must not: the area comes back on
    // the Sound page it was hidden on.
    a.setVisible(false);
    EXPECT_EQ(a.editView.lfoAssignIndex, -1);
    EXPECT_FALSE(a.editView.assignBanner.isVisible());
    a.setVisible(true);
    shows(0);

    // A MIDI-routed track has no knobs to assign: no banner.
    rig.project.setTrackMidiRouted(0, true);
    a.selectTrack(0);
    a.lfoPanel.onAssign(1);
    EXPECT_FALSE(a.editView.assignBanner.isVisible());
}

TEST(InstrumentContainerView, AuditionSettingIsWrittenAtOnceAndCarriesIntoANewArea)
{
    InstrumentAreaRig rig;
    auto& settings = userSettingsFile(rig.processor.settings);
    EXPECT_FALSE(rig.area->auditionButton.getToggleState());
    rig.area->auditionButton.onClick();
    EXPECT_TRUE(rig.area->auditionButton.getToggleState());
    EXPECT_EQ(rig.area->auditionButton.getTooltip(), helpText("inst.audition.on"));
    // Parses the file on disk, not the settings object in memory, so a write that is still being
    // held back would be noticed.
    const auto stored = juce::parseXML(settings.getFile());
    ASSERT_NE(stored, nullptr) << "saved at once, not after the store's delay";
    EXPECT_TRUE(stored->toString().contains("auditionTrackOnSelect"));
    EXPECT_TRUE(settings.getBoolValue(settingskeys::auditionTrackOnSelect));

    rig.area.reset();
    rig.build();
    EXPECT_TRUE(rig.area->auditionButton.getToggleState());
    rig.area->auditionButton.onClick();
    // The fallback is true, so a false result can only come from a stored value. A missing key
    // would fail the check.
    EXPECT_FALSE(settings.getBoolValue(settingskeys::auditionTrackOnSelect, true));
    EXPECT_EQ(rig.area->auditionButton.getTooltip(), helpText("inst.audition"));
}

TEST(InstrumentContainerView, ChosenFilesBecomeTheTracksOwnOnlyWhenATrackCanPlayThem)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    auto& p = rig.processor;
    AnsweringOpenDialog dialog;
    ScopedFileChooserPresenter scope(dialog);
    a.selectTrack(2);
    const int optionBefore = p.trackSamples.customKitOption[2];
    const auto pathBefore = p.trackSamples.customKitPath[2];

    const auto fifo = rig.samples.getChildFile("pipe.wav");
    // Opening a pipe for reading blocks until somebody writes to it. Nobody does here, so an
    // import that opened the file before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto folder = rig.samples.getChildFile("folder.wav");
    folder.createDirectory();
    // One reason for refusal per file: too low a sample rate, a folder, a pipe, three channels,
    // and 31 seconds of sound. Each must call the refusal handler exactly once and leave the
    // option and the path alone.
    for (const auto& refused : { rig.wav("low rate.wav", 22050.0), folder, fifo, rig.wav("three.wav", 44100.0, 3),
                                 rig.wav("long.wav", 44100.0, 1, 31.0) })
    {
        SCOPED_TRACE(refused.getFileName());
        const int before = rig.refusals;
        dialog.answer = refused;
        a.importButton.onClick(); // no sample browser installed: the file dialog
        EXPECT_EQ(rig.refusals, before + 1);
        EXPECT_EQ(p.trackSamples.customKitOption[2], optionBefore);
        EXPECT_EQ(p.trackSamples.customKitPath[2], pathBefore);
    }
    EXPECT_EQ(dialog.asked.title, "Choose a sample");
    EXPECT_EQ(dialog.asked.filePatterns, "*.wav;*.aif;*.aiff");

    dialog.answer = juce::File();
    a.importButton.onClick();
    EXPECT_EQ(p.trackSamples.customKitPath[2], pathBefore) << "a cancelled dialog changes nothing";

    // Stays within every limit tried above with 48000 Hz, two channels and 12 seconds. The capital
    // extension must be accepted too, although the dialog's patterns are in small letters.
    const auto good = rig.wav("Stereo Hit.WAV", 48000.0, 2, 12.0);
    dialog.answer = good;
    const int refusals = rig.refusals;
    a.importButton.onClick();
    EXPECT_EQ(rig.refusals, refusals);
    EXPECT_EQ(p.trackSamples.customKitOption[2], 0);
    EXPECT_EQ(p.trackSamples.customKitPath[2], good.getFullPathName());
    EXPECT_EQ(a.sampleLabel.getText(), "Stereo Hit");
    EXPECT_EQ(rig.playingFile(2), good.getFullPathName());

    // With a sample browser installed "Import" opens it on the shown track instead.
    int browsed = -1;
    // Installing this handler is what turns the import button away from the file dialog. The
    // handler receives the shown track.
    a.onShowSampleBrowser = [&browsed](int track) { browsed = track; };
    a.importButton.onClick();
    EXPECT_EQ(browsed, 2);

    // A file dropped on the waveform (already checked there) becomes the own sample too.
    const auto dropped = rig.wav("dropped.aif");
    // Calls the editor's handler directly and so skips the waveform's check. The file holds WAV
    // data under another extension, and only the path it leaves on the track matters here.
    a.editView.onFileDropped(dropped);
    EXPECT_EQ(p.trackSamples.customKitPath[2], dropped.getFullPathName());
    a.editView.onFileRejected();
    EXPECT_EQ(rig.refusals, refusals + 1);
}

TEST(InstrumentContainerView, PaintsItsPagesAndThePopupInBothThemes)
{
    for (const int mode : { 0, 1 })
    {
        // Set before the rig is built, so the views take their colours from this theme from the
        // start.
        ScopedTheme theme(mode);
        InstrumentAreaRig rig;
        auto& a = *rig.area;
        a.selectTrack(2);
        const auto snapshot = [&a] { return a.createComponentSnapshot(a.getLocalBounds(), true, 1.0f); };

        const auto sound = snapshot();
        // Tile bounds are relative to the strip, so the strip's position is added to get a point
        // in the area's snapshot. At scale 1 one image pixel is one layout pixel.
        const auto snareTile = a.thumbnails.getTile(2).getBounds() + a.thumbnails.getPosition();
        EXPECT_TRUE(pixelIs(sound, snareTile.getX() + 40, snareTile.getY() + 3, theme::Palette::accent))
            << "the selected track's tile";
        // The header buttons end at y 24 and the strip starts at 36, so y 30 is bare background.
        EXPECT_TRUE(pixelIs(sound, 200, 30, theme::Palette::windowBackground)) << "the gap under the header";

        a.sendsButton.onClick();
        const auto sends = snapshot();
        a.lfoButton.onClick();
        const auto lfos = snapshot();
        int differing = 0;
        // Samples every fourth pixel below the header, 75 rows of 113 points. More than 100
        // differing points rules out two panels that differ only by a small detail.
        for (int y = 40; y < 340; y += 4)
            for (int x = 0; x < 452; x += 4)
                differing += sends.getPixelAt(x, y) != lfos.getPixelAt(x, y) ? 1 : 0;
        EXPECT_GT(differing, 100) << "the two panels draw differently";
        EXPECT_NE(sound.getPixelAt(snareTile.getX() + 40, snareTile.getY() + 3),
                  lfos.getPixelAt(snareTile.getX() + 40, snareTile.getY() + 3))
            << "the LFO page covers the strip";

        // The popup draws its panel over the host and nothing around it.
        a.sendsButton.onClick();
        a.sendsButton.onClick();
        a.sampleLabel.onClick();
        ASSERT_NE(a.samplePopup, nullptr);
        const auto panel = a.samplePopup->contentBounds;
        // Only the popup is drawn, without the views behind it, so the image is transparent
        // wherever the popup paints nothing.
        const auto popup = a.samplePopup->createComponentSnapshot(a.samplePopup->getLocalBounds(), true, 1.0f);
        EXPECT_GT(popup.getPixelAt(panel.getCentreX(), panel.getBottom() - 3).getAlpha(), 200);
        EXPECT_EQ(popup.getPixelAt(panel.getX() - 10, panel.getY()).getAlpha(), 0);
    }
}

TEST(InstrumentContainerViewSound, ATileClickAuditionsItsSampleAndAMidiTrackStaysSilentButTintsWhileItsNotesPlay)
{
    InstrumentAreaRig rig;
    auto& a = *rig.area;
    auto& host = rig.playing.host;
    a.auditionButton.onClick();
    clickTile(a, 0);
    host.renderSeconds(0.3);
    EXPECT_GT(host.peak(), 0.05f) << "the kick sounds once when its tile is clicked";

    // A MIDI-routed track is never auditioned, and plays its pattern as MIDI only.
    rig.project.setTrackMidiRouted(3, true);
    // Gives the kick time to fade before the output is cleared. Otherwise its tail would count
    // against the silence that is checked next.
    host.renderSeconds(0.5);
    host.clearOutput();
    clickTile(a, 3);
    host.renderSeconds(0.3);
    EXPECT_LT(host.peak(), 1.0e-4f);

    fillPad(rig.processor, 0, 3, { 0, 4, 8, 12 });
    startPlayingPad(rig.playing, 0);
    int tintedTicks = 0, plainTicks = 0;
    for (int block = 0; block < 200; ++block)
    {
        host.processBlock(host.blockSize());
        // One tick per rendered block lets the tile see the notes both while they are held and in
        // the gaps. A tile that never lit or never went dark would leave one of the two counts at
        // zero.
        a.thumbnails.timerCallback();
        (a.thumbnails.getTile(3).midiNoteHeld ? tintedTicks : plainTicks) += 1;
        EXPECT_FALSE(a.thumbnails.getTile(0).midiNoteHeld);
    }
    EXPECT_GT(tintedTicks, 0);
    EXPECT_GT(plainTicks, 0) << "the tint goes between the notes";
    // The output hasn't been cleared since before the tile click, so this covers the click and the
    // whole playback.
    EXPECT_LT(host.peak(), 1.0e-4f);
    int noteOns = 0;
    for (const auto& m : host.midiOutput())
        noteOns += m.message.isNoteOn() ? 1 : 0;
    // The pad has four steps on this track, so four note-ons are the least that one pass through
    // it gives.
    EXPECT_GE(noteOns, 4);
}
} // namespace quillon::test
