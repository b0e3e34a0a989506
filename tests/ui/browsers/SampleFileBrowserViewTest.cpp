// The sample browser as a view on a processor, without a window: its two modes, the folder it
// starts in, the scan's results in the list, the header's buttons and keys, loading a row onto a
// track and previewing rows through the processor's preview player.
#include <gtest/gtest.h>

#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "support/HoldingPresenter.h"
#include "support/MouseEvents.h"
#include "support/SampleFolderFiles.h"
#include "support/TestWavFiles.h"
#include "ui/browsers/SampleBrowserFixture.h"
#include "ui/browsers/samplebrowser/BrowserSettings.h"
#include "ui/browsers/samplebrowser/PreviewRead.h"
#include "ui/shell/help/HelpTexts.h"

namespace quillon::test
{
namespace
{
// The fallback text tells a setting that was never written apart from one that was written with
// some value.
juce::String storedSetting(QuillonAudioProcessor& processor, const char* key)
{
    return samplebrowser::readSetting(processor.settings, key, "<none>");
}

// The clips handed to the audio thread so far, taken off its queue as the audio thread would,
// which then has nothing playing.
std::vector<std::unique_ptr<preview::Clip>> takeQueuedClips(QuillonAudioProcessor& processor)
{
    // The queue carries raw pointers, and taking one off it takes over the clip. Each goes
    // straight into a unique_ptr, so a caller that ignores the result still frees them.
    std::vector<std::unique_ptr<preview::Clip>> clips;
    preview::Clip* clip = nullptr;
    while (processor.previewPlayer.previewClipQueue.tryDequeue(clip))
        clips.emplace_back(clip);
    // No audio block runs here to end the preview, so the flag is cleared by hand; left set, it
    // would make the next press of the play button a stop instead of a start.
    processor.previewPlayer.previewActive.store(false);
    return clips;
}

// Lets the preview worker finish; its results were posted before it went idle.
void settlePreviews(SampleFileBrowserView& view)
{
    // The order matters: once the worker is idle its results are already posted, so one drain
    // delivers them all. Draining first could miss a result posted just afterwards.
    EXPECT_TRUE(runMessageLoopUntil([&] { return view.previewWorker.isIdle(); }, 20000));
    drainMessages();
}
} // namespace

TEST(SampleFileBrowserView, SampleModeListsTheStartFolderRemembersItAndTheStoredFolderWinsNextTime)
{
    SampleBrowserFixture fixture;
    const auto drums = fixture.folders.getChildFile("Drums");
    const auto other = fixture.folders.getChildFile("Other");
    ASSERT_TRUE(writeShortWavs(drums, 3, "Kick"));
    ASSERT_TRUE(writeShortWavs(other, 1, "Tom"));

    auto& view = fixture.open(2, drums);
    EXPECT_FALSE(view.folderMode);
    EXPECT_EQ(view.title.getText(), "SAMPLES");
    EXPECT_EQ(view.loadButton.getButtonText(), "LOAD");
    EXPECT_EQ(view.doneButton.getButtonText(), "DONE");
    EXPECT_TRUE(view.trackButton.isVisible());
    // Tracks count from 0, so track 2 is the third one, SNARE.
    EXPECT_EQ(view.trackButton.getButtonText(), "SNARE");
    EXPECT_FLOAT_EQ(fixture.processor.previewPlayer.previewGain.load(), 0.5f);
    EXPECT_EQ(view.currentFolder, drums);
    // The scan reports through the message loop, which has not run since the view was opened, so
    // the reading text is still there however quick the scan was.
    EXPECT_EQ(view.statusText, "Reading the folder...");
    ASSERT_TRUE(fixture.waitForScan());
    EXPECT_EQ(fixture.listedNames(), juce::StringArray({ "Kick 1.wav", "Kick 2.wav", "Kick 3.wav" }));
    EXPECT_EQ(view.getNumRows(), 3);
    EXPECT_EQ(view.statusText, "3 samples");
    EXPECT_EQ(storedSetting(fixture.processor, settingskeys::sampleBrowserFolder), drums.getFullPathName());

    // Showing the folder again reads it anew.
    ASSERT_TRUE(writeShortWavs(drums, 4, "Kick"));
    view._showFolder(drums);
    // The list is emptied at once and not when the new scan reports, so rows from the earlier
    // reading cannot be clicked meanwhile.
    EXPECT_TRUE(view.entries.empty());
    ASSERT_TRUE(fixture.waitForScan());
    EXPECT_EQ(view.statusText, "4 samples");

    // The folder browsed last time wins over the opener's suggestion.
    fixture.open(2, other);
    // Opening again has destroyed the first view, so the view reference from above is dead and the
    // new one is reached through the fixture.
    EXPECT_EQ(fixture.view->currentFolder, drums);
    fixture.waitForScan();
}

TEST(SampleFileBrowserView, WithoutAUsableFolderItAsksForOneAndLoadsNothing)
{
    SampleBrowserFixture fixture;
    // Neither the stored folder nor the suggested one exists, so both sources of a start folder
    // fail and the view is left without any.
    samplebrowser::writeSetting(fixture.processor.settings, settingskeys::sampleBrowserFolder,
                                fixture.folders.getChildFile("gone").getFullPathName());
    auto& view = fixture.open(0, fixture.folders.getChildFile("missing too"));
    EXPECT_EQ(view.currentFolder, juce::File());
    EXPECT_EQ(view.statusText, "Pick a folder on the left.");
    // The buttons' enabled state is refreshed on the timer tick, so the tick is run by hand before
    // they are checked.
    view.timerCallback();
    EXPECT_FALSE(view.loadButton.isEnabled());
    EXPECT_FALSE(view.playButton.isEnabled());
    EXPECT_FALSE(view.pinButton.isEnabled());
    // A click on the disabled button must not store anything, and the fallback text shows that the
    // key was never written.
    view.pinButton.triggerClick();
    drainMessages();
    EXPECT_EQ(storedSetting(fixture.processor, settingskeys::sampleBrowserPins), "<none>");
}

TEST(SampleFileBrowserView, FolderModePicksTheShownFolderAndNeverLoads)
{
    SampleBrowserFixture fixture;
    const auto kit = fixture.folders.getChildFile("Kit");
    // The samples lie only in the subfolder, so the top of Kit has no rows of its own and the
    // status has to explain that the subfolders count.
    ASSERT_TRUE(writeShortWavs(kit.getChildFile("Kicks"), 2, "Kick"));
    auto& view = fixture.open(0, kit, true);
    EXPECT_TRUE(view.folderMode);
    EXPECT_EQ(view.title.getText(), "SOUND FOLDER");
    EXPECT_EQ(view.loadButton.getButtonText(), "USE FOLDER");
    EXPECT_EQ(view.doneButton.getButtonText(), "CANCEL");
    EXPECT_EQ(view.loadButton.getTooltip(), helpText("samples.useFolder"));
    EXPECT_FALSE(view.previousButton.isVisible());
    EXPECT_FALSE(view.trackButton.isVisible());
    EXPECT_FALSE(view.nextButton.isVisible());
    ASSERT_TRUE(fixture.waitForScan());
    EXPECT_EQ(view.statusText, "No samples at the top of this folder; its subfolders count too");

    // Its samples' folder has rows; they preview but never load.
    view._showFolder(kit.getChildFile("Kicks"));
    ASSERT_TRUE(fixture.waitForScan());
    ASSERT_EQ(view.getNumRows(), 2);
    EXPECT_EQ(view.getTooltipForRow(0), helpText("samples.row.folder"));
    // The rows are sample files that play on a click and never open or load.
    EXPECT_TRUE(view.getTooltipForRow(0).startsWith("Click to hear the sample.")) << view.getTooltipForRow(0);
    EXPECT_FALSE(view.getTooltipForRow(0).containsIgnoreCase("double-click")) << view.getTooltipForRow(0);
    const auto status = view.statusText;
    // With an empty history, any load made by the double-click or the return key would show up as
    // an undo step.
    fixture.rig.project.undoManager.clearUndoHistory();
    view.listBoxItemDoubleClicked(0, mouseEventAt(view.list, { 5.0f, 5.0f }));
    view.returnKeyPressed(1);
    EXPECT_EQ(view.statusText, status);
    EXPECT_FALSE(fixture.rig.project.undoManager.canUndo());
    EXPECT_EQ(fixture.loads, 0);

    view.timerCallback();
    EXPECT_TRUE(view.loadButton.isEnabled());
    view.loadButton.triggerClick();
    drainMessages();
    // The folder handed over is the one shown at the moment of the click, not Kit, on which the
    // browser was opened.
    EXPECT_EQ(fixture.usedFolders, juce::Array<juce::File>({ kit.getChildFile("Kicks") }));
    view.doneButton.triggerClick();
    drainMessages();
    EXPECT_EQ(fixture.closes, 1);
}

TEST(SampleFileBrowserView, TheTimerNeverLooksAtTheDiskAndUseFolderChecksItOnTheClick)
{
    SampleBrowserFixture fixture;
    const auto kit = fixture.folders.getChildFile("Kit");
    ASSERT_TRUE(writeShortWavs(kit, 1, "Kick"));
    auto& view = fixture.open(0, kit, true);
    ASSERT_TRUE(fixture.waitForScan());

    // A folder gone (a drive pulled, a network folder that stops answering) is not noticed by the
    // 100 ms timer, which would stall the window on every tick of a stalled disk.
    ASSERT_TRUE(kit.deleteRecursively());
    view.timerCallback();
    // The button stays enabled because the tick goes by the folder the view is showing; whether it
    // still exists is asked only when the button is clicked.
    EXPECT_TRUE(view.loadButton.isEnabled());
    view.loadButton.triggerClick();
    drainMessages();
    EXPECT_TRUE(fixture.usedFolders.isEmpty()) << "the click finds the folder gone";
}

TEST(SampleFileBrowserView, ShowingFolderBWhileALongScanOfARunsShowsOnlyB)
{
    SampleBrowserFixture fixture;
    const auto a = fixture.folders.getChildFile("A");
    const auto b = fixture.folders.getChildFile("B");
    // The sizes are far apart so that A's scan is likely still running when B is chosen, while B's
    // own scan ends quickly.
    ASSERT_TRUE(writeShortWavs(a, 3000, "A", 8));
    ASSERT_TRUE(writeShortWavs(b, 120, "B", 8));

    auto& view = fixture.open(0, a);
    // Let A's scan get under way, so that batches of it may be travelling when B is shown.
    runMessageLoopUntil([&] { return ! view.entries.empty(); }, 5000);
    view._showFolder(b);
    // Showing B has put the reading text back, so this waits for B's scan and not for the end of
    // A's.
    ASSERT_TRUE(fixture.waitForScan());
    runMessageLoopUntil([] { return false; }, 300); // any late batch of A has arrived by now
    // Checked after the extra 300 ms: a batch of A accepted late would push the count past 120 and
    // leave rows whose parent folder is not B.
    EXPECT_EQ(view.getNumRows(), 120);
    for (const auto& entry : view.entries)
        ASSERT_EQ(entry.file.getParentDirectory(), b) << entry.file.getFullPathName();
    EXPECT_EQ(view.statusText, "120 samples");
}

TEST(SampleFileBrowserView, TrackButtonsWrapAroundAndTheMenuPicksATrack)
{
    SampleBrowserFixture fixture;
    auto& view = fixture.open(0, {});
    // One step back from track 0 wraps to 11, the last of the twelve tracks, and the next step
    // forward wraps to 0 again.
    view.previousButton.triggerClick();
    drainMessages();
    EXPECT_EQ(view.targetTrack, 11);
    EXPECT_EQ(view.trackButton.getButtonText(), "CABASA");
    view.nextButton.triggerClick();
    drainMessages();
    EXPECT_EQ(view.targetTrack, 0);
    EXPECT_EQ(view.trackButton.getButtonText(), "KICK");
    EXPECT_EQ(fixture.trackChanges, (std::vector<int> { 11, 0 }));

    HoldingPresenter menus;
    ScopedMenuPresenter scoped(menus);
    view.trackButton.triggerClick();
    drainMessages();
    ASSERT_EQ(menus.shown.size(), 1u);
    const auto& menu = menus.shown[0];
    // Ids are the track number plus one, because 0 stands for a dismissed menu. Id 4 is therefore
    // track 3, CLAP, and the tick on id 1 marks the current track 0.
    ASSERT_EQ(menu.itemIds(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ(menu.findItem(4)->text, "CLAP");
    EXPECT_TRUE(menu.findItem(1)->ticked);
    EXPECT_FALSE(menu.findItem(4)->ticked);
    menus.callbacks[0](0);
    EXPECT_EQ(view.targetTrack, 0) << "dismissed";
    menus.callbacks[0](4);
    EXPECT_EQ(view.targetTrack, 3);
    EXPECT_EQ(fixture.trackChanges.back(), 3);

    // A track chosen elsewhere is taken at the next tick without calling back.
    fixture.processor.selectedInstrument = 7;
    // The view compares its track with the processor's on the tick. Only choices made in the view
    // are reported, so the recorded changes stay at three: 11, 0 and 3.
    view.timerCallback();
    EXPECT_EQ(view.targetTrack, 7);
    EXPECT_EQ(fixture.trackChanges.size(), 3u);

    // A menu answer after the view has gone does nothing.
    view.trackButton.triggerClick();
    drainMessages();
    fixture.view.reset();
    // The callback outlives the view it was made for. Nothing is left to inspect afterwards, so
    // running through the call is the whole check.
    menus.callbacks.back()(2);
}

TEST(SampleFileBrowserView, EscapeAloneCloses)
{
    SampleBrowserFixture fixture;
    auto& view = fixture.open(0, {});
    // The returned value says whether the key was used up. With shift held it is false, so the key
    // stays available to whatever else handles keys.
    EXPECT_FALSE(view.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ(fixture.closes, 0) << "shift held";
    EXPECT_TRUE(view.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(fixture.closes, 1);
    EXPECT_FALSE(view.keyPressed(juce::KeyPress('a')));
}

TEST(SampleFileBrowserView, LoadingARowOntoClapIsOneNamedUndoStep)
{
    SampleBrowserFixture fixture;
    auto& processor = fixture.processor;
    const auto drums = fixture.folders.getChildFile("Drums");
    ASSERT_TRUE(writeShortWavs(drums, 2, "Clap", 4410));
    auto& view = fixture.open(3, drums);
    ASSERT_TRUE(fixture.waitForScan());
    auto& undo = fixture.rig.project.undoManager;
    // Empties the history so that the undo step found below can come only from the load.
    undo.clearUndoHistory();
    const auto previousStops = processor.previewPlayer.previewStopCount.load();
    const auto file = drums.getChildFile("Clap 2.wav");

    // Rows count from 0 in name order, so row 1 is Clap 2.wav.
    view.listBoxItemDoubleClicked(1, mouseEventAt(view.list, { 5.0f, 25.0f }));
    EXPECT_EQ(processor.trackSamples.customKitPath[3], file.getFullPathName());
    // Option 0 marks a track that plays its own file from customKitPath; a factory sample has
    // another number, which the check after the undo relies on.
    EXPECT_EQ(processor.trackSamples.customKitOption[3], 0);
    EXPECT_EQ(view.statusText, "Clap 2 loaded on CLAP");
    EXPECT_EQ(view.loadedPath, file.getFullPathName()) << "the row is drawn as the loaded one";
    EXPECT_EQ(fixture.loads, 1);
    EXPECT_GT(processor.previewPlayer.previewStopCount.load(), previousStops) << "a load stops the preview";
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.getUndoDescription(), "Load sample on CLAP");

    // The same file again changes nothing to undo.
    view.returnKeyPressed(1);
    // The callback runs for the repeated load as well, so loads counts successful requests and not
    // changes to the track.
    EXPECT_EQ(fixture.loads, 2);
    undo.undo();
    EXPECT_FALSE(undo.canUndo()) << "one step for two loads of the same file";
    EXPECT_NE(processor.trackSamples.customKitOption[3], 0) << "the track plays its factory sample again";

    // Another track's own sample is not highlighted; a change made elsewhere shows at the next tick.
    processor.selectKitSample(3, 2);
    // The kit sample was chosen on the processor directly, so the view learns of it only when the
    // tick compares again.
    view.timerCallback();
    EXPECT_EQ(view.loadedPath, "");

    // A file deleted since the scan: named in the status, the track keeps its sample.
    view._load(0);
    const auto kept = processor.trackSamples.customKitPath[3];
    ASSERT_TRUE(drums.getChildFile("Clap 1.wav").deleteFile());
    // Forgets the step from the load that worked, so a step recorded by the failing one would be
    // seen.
    undo.clearUndoHistory();
    view._load(0);
    EXPECT_EQ(view.statusText, "Clap 1.wav is no longer there");
    EXPECT_EQ(processor.trackSamples.customKitPath[3], kept);
    EXPECT_FALSE(undo.canUndo());

    // Outside the rows: nothing.
    view._load(5);
    view._load(-1);
    EXPECT_EQ(view.statusText, "Clap 1.wav is no longer there");
}

TEST(SampleFileBrowserView, SelectionPreviewsOnceWithPreviewOnAndTheRowStatusShowsItsFormat)
{
    SampleBrowserFixture fixture;
    const auto drums = fixture.folders.getChildFile("Drums");
    drums.createDirectory();
    ASSERT_TRUE(writeSineWav(drums.getChildFile("Kick.wav"), 44100.0, 1, 4410));
    ASSERT_TRUE(writeSineWav(drums.getChildFile("Snare.wav"), 48000.0, 2, 48000 * 12));
    auto& view = fixture.open(0, drums);
    ASSERT_TRUE(fixture.waitForScan());
    ASSERT_TRUE(view.previewButton.getToggleState()) << "on by default";

    // The generation goes up by one for each preview request, so requests can be counted at once,
    // without waiting for the worker to read a file.
    const int before = view.previewGeneration->load();
    view.list.selectRow(1);
    // A mouse press on a new row brings a selection and then a click. The click is ignored when it
    // follows the selection closely, or the sample would start twice.
    view.listBoxItemClicked(1, mouseEventAt(view.list, { 5.0f, 25.0f }));
    EXPECT_EQ(view.previewGeneration->load(), before + 1) << "the click just after the selection adds none";
    EXPECT_EQ(view.statusText,
              juce::String::fromUTF8("Snare.wav  \xc2\xb7  12.0 s  \xc2\xb7  48.0 kHz  \xc2\xb7  stereo"));
    settlePreviews(view);
    auto clips = takeQueuedClips(fixture.processor);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->left.size(), (size_t) 48000 * 12) << "a 12-second file previews whole";

    // A right click plays nothing; a later click on the selected row plays it again.
    view.lastSelectionTime -= 200;
    view.listBoxItemClicked(
        1, mouseEventAt(view.list, { 5.0f, 25.0f }, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ(view.previewGeneration->load(), before + 1);
    view.listBoxItemClicked(1, mouseEventAt(view.list, { 5.0f, 25.0f }));
    EXPECT_EQ(view.previewGeneration->load(), before + 2);
    settlePreviews(view);
    // The clips are not needed, but taking them clears the active flag, so the later press of the
    // play button starts a preview.
    takeQueuedClips(fixture.processor);

    // PREVIEW off: saved at once, selections play nothing, the play button still does.
    const int stops = fixture.processor.previewPlayer.previewStopCount.load();
    view.previewButton.triggerClick();
    drainMessages();
    EXPECT_FALSE(view.previewButton.getToggleState());
    EXPECT_EQ(storedSetting(fixture.processor, settingskeys::sampleBrowserAutoPreview), "0");
    EXPECT_EQ(fixture.processor.previewPlayer.previewStopCount.load(), stops + 1) << "turning it off stops the preview";
    const int quiet = view.previewGeneration->load();
    // With PREVIEW off a selection still updates the status text, but the generation must stay
    // where it was.
    view.list.selectRow(0);
    EXPECT_EQ(view.previewGeneration->load(), quiet);
    EXPECT_TRUE(view.statusText.startsWith("Kick.wav"));
    view.timerCallback();
    ASSERT_TRUE(view.playButton.isEnabled());
    view.playButton.triggerClick();
    drainMessages();
    EXPECT_EQ(view.previewGeneration->load(), quiet + 1);
    settlePreviews(view);
    clips = takeQueuedClips(fixture.processor);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->left.size(), 4410u);

    // A second browser reads the stored choice.
    fixture.open(0, drums);
    EXPECT_FALSE(fixture.view->previewButton.getToggleState());
    fixture.waitForScan();
}

TEST(SampleFileBrowserView, QuickSelectionsPlayOnlyTheLastRowAndAReplacedFilePlaysThirtySeconds)
{
    SampleBrowserFixture fixture;
    const auto drums = fixture.folders.getChildFile("Drums");
    drums.createDirectory();
    // Row i lasts 1000 * (i + 1) frames, so a clip tells which row it came from.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(writeSineWav(drums.getChildFile("Row " + juce::String(i) + ".wav"), 44100.0, 1, 1000 * (i + 1)));
    ASSERT_TRUE(writeSineWav(drums.getChildFile("Z late.wav"), 44100.0, 1, 100));
    auto& view = fixture.open(0, drums);
    ASSERT_TRUE(fixture.waitForScan());

    // The message loop does not run between the selections, so the requests come faster than they
    // can be delivered and all but the last are out of date by then.
    for (int row = 0; row < 6; ++row)
        view.list.selectRow(row);
    settlePreviews(view);
    auto clips = takeQueuedClips(fixture.processor);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.back()->left.size(), 6000u) << "the last row reached";
    // More than one clip would be accepted, but only if each has the 6000 frames of row 5; any
    // other length would come from a row already left.
    for (const auto& clip : clips)
        EXPECT_EQ(clip->left.size(), 6000u) << "earlier requests were replaced or dropped";

    // Replaced on disk by a 40 s file after the scan: the preview reads 30 s of it.
    ASSERT_TRUE(writeSineWav(drums.getChildFile("Z late.wav"), 44100.0, 1, 44100 * 40));
    // Row 6 was scanned at 100 frames, so a clip of 44100 * 30 = 1323000 frames shows that the
    // length is taken from the file when it is read, and cut from 40 s to 30 s.
    view._preview(6);
    settlePreviews(view);
    clips = takeQueuedClips(fixture.processor);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->left.size(), (size_t) 44100 * 30);
    EXPECT_DOUBLE_EQ(clips[0]->sampleRate, 44100.0);

    // A file gone since the scan plays nothing, silently.
    ASSERT_TRUE(drums.getChildFile("Row 0.wav").deleteFile());
    const auto status = view.statusText;
    view._preview(0);
    settlePreviews(view);
    EXPECT_TRUE(takeQueuedClips(fixture.processor).empty());
    EXPECT_EQ(view.statusText, status);
}

TEST(SampleFileBrowserView, AMonoFilePreviewsOnBothChannelsAtItsOwnRateAndPlayStopsIt)
{
    SampleBrowserFixture fixture;
    auto& host = fixture.rig.host;
    const auto drums = fixture.folders.getChildFile("Drums");
    drums.createDirectory();
    // A quarter second at 88.2 kHz lasts a quarter second at the host's 44.1 kHz.
    ASSERT_TRUE(writeSineWav(drums.getChildFile("Hi.wav"), 88200.0, 1, 22050, 441.0));
    auto& view = fixture.open(0, drums);
    ASSERT_TRUE(fixture.waitForScan());
    fixture.processor.masterBusBypassed.store(true);
    // Runs the host before the preview starts and throws that output away, so index 0 of the
    // output is the first frame rendered with the clip queued.
    host.render(2048);
    host.clearOutput();

    view.list.selectRow(0);
    settlePreviews(view);
    // The flag is already set although no block has been rendered since the clip was queued, so
    // the view can tell at once that a preview is on its way.
    EXPECT_TRUE(fixture.processor.previewPlayer.previewActive.load());
    // Half a second is 22050 frames, twice the length of the clip, so its end falls well inside
    // the rendered stretch.
    host.render(44100 / 2);
    const auto& left = host.channel(0);
    const auto& right = host.channel(1);
    int lastLoud = -1;
    float peak = 0.0f;
    // Samples at or below 0.05 are skipped, so the zero crossings of the sine do not count and
    // lastLoud ends close to the clip's last frame.
    for (int i = 0; i < (int) left.size(); ++i)
        if (std::abs(left[(size_t) i]) > 0.05f)
        {
            lastLoud = i;
            peak = std::max(peak, std::abs(left[(size_t) i]));
            EXPECT_NEAR(left[(size_t) i], right[(size_t) i], 1.0e-6f) << i;
        }
    // 0.5 * 0.5 gives an expected peak of 0.25; the bound of 0.15 leaves room below it.
    EXPECT_GT(peak, 0.15f) << "sine of 0.5 at the preview gain of 0.5";
    // Played one file frame per host frame, the sound would last 22050 frames and end far outside
    // the tolerance of 600.
    EXPECT_NEAR(lastLoud, 11025, 600) << "played at the file's own rate";
    EXPECT_FALSE(fixture.processor.previewPlayer.previewActive.load());

    // Play while a preview is active stops it at the next block; play again starts over.
    view._preview(0);
    settlePreviews(view);
    // The block takes the clip off the queue and starts it; 512 of its 11025 frames are played, so
    // it is still active.
    host.render(512);
    ASSERT_TRUE(fixture.processor.previewPlayer.previewActive.load());
    view.timerCallback();
    view.playButton.triggerClick();
    drainMessages();
    // The stop is carried out by the audio code, so a block has to run before the flag drops. Only
    // 1536 frames have passed by then, so the clip cannot simply have reached its end.
    host.render(1024);
    EXPECT_FALSE(fixture.processor.previewPlayer.previewActive.load());
    view.timerCallback();
    view.playButton.triggerClick();
    drainMessages();
    settlePreviews(view);
    host.render(512);
    EXPECT_TRUE(fixture.processor.previewPlayer.previewActive.load());
}

TEST(SampleFileBrowserView, PreviewReadsNeverOpenAPipe)
{
    TemporaryUserFolder temp;
    // The name ends in .wav so that the extension alone does not rule it out and the reader has to
    // notice what kind of file it is.
    const auto pipe = temp.root().getChildFile("Pipe.wav");
    ASSERT_TRUE(makeFifo(pipe));
    EXPECT_EQ(samplebrowser::readPreviewClip(pipe), nullptr) << "returns at once instead of waiting for a writer";
    EXPECT_EQ(samplebrowser::readPreviewClip(temp.root().getChildFile("none.wav")), nullptr);
}

TEST(SampleFileBrowserView, LayoutSqueezesToNothingWithoutNegativeSizes)
{
    SampleBrowserFixture fixture;
    auto& view = fixture.open(0, {});
    view.setSize(900, 500);
    // The margins are 12 pixels: the tree covers 12 to 445 and the list 454 to 888, with a gap of
    // 9. The two widths share 867 pixels, and the odd one goes to the list.
    EXPECT_EQ(view.list.getBounds(), juce::Rectangle<int>(454, 62, 434, 406));
    EXPECT_EQ(view.tree.getBounds(), juce::Rectangle<int>(12, 62, 433, 406));
    EXPECT_EQ(view.pinButton.getBounds(), juce::Rectangle<int>(12 + 433 - 22, 41, 22, 20));
    EXPECT_EQ(view.doneButton.getBounds(), juce::Rectangle<int>(900 - 12 - 48, 10, 48, 22));
    EXPECT_EQ(view.statusBounds(), juce::Rectangle<int>(12, 500 - 10 - 18, 876, 18));

    // One size is too narrow, one too low and one is empty, so each direction runs out of room
    // alone and then both together.
    for (const auto size : { juce::Point<int>(20, 300), juce::Point<int>(300, 15), juce::Point<int>(0, 0) })
    {
        view.setSize(size.x, size.y);
        for (auto* child : view.getChildren())
        {
            EXPECT_GE(child->getWidth(), 0);
            EXPECT_GE(child->getHeight(), 0);
            // Two side margins of 12 use up 24 pixels, so a narrower view has no width left for
            // its children; the top and bottom margins of 10 do the same below a height of 20.
            if (size.x < 24)
                EXPECT_EQ(child->getWidth(), 0) << child->getName();
            if (size.y < 20)
                EXPECT_EQ(child->getHeight(), 0) << child->getName();
        }
        // A JUCE image needs at least one pixel each way, so only the image is raised to 1 by 1
        // while the view keeps its size of zero.
        juce::Image image(juce::Image::ARGB, std::max(1, size.x), std::max(1, size.y), true);
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
    }
}
} // namespace quillon::test
