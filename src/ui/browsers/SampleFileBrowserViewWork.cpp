/*
 * Starts folder scans and preview reads on workers and applies their results on the message
 * thread. Each request raises a generation counter and carries its number along; a job or handler
 * whose number is no longer current gives up, so the latest request wins. Loading a sample uses no
 * worker and goes straight through the processor.
 */
#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "ui/browsers/SampleFileBrowserView.h"
#include "ui/browsers/samplebrowser/AlivePost.h"
#include "ui/browsers/samplebrowser/BrowserSettings.h"
#include "ui/browsers/samplebrowser/BrowserTexts.h"
#include "ui/browsers/samplebrowser/PreviewRead.h"

// The view's work off the message thread: folder scans, preview reads, and what their results do.
// Jobs capture only values, the shared generation counters and the shared alive flag; everything
// else they hand back through _post, whose handlers run only while the view lives.
namespace quillon
{
void SampleFileBrowserView::_post(std::function<void()> fn) { samplebrowser::postIfAlive(alive, std::move(fn)); }

void SampleFileBrowserView::_showFolder(const juce::File& folder)
{
    currentFolder = folder;
    shownFolderExists = folder.isDirectory();
    samplebrowser::writeSetting(processor.settings, settingskeys::sampleBrowserFolder, folder.getFullPathName());

    // The rows are emptied before updateContent, so the list does not keep showing samples of the
    // previous folder while the scan runs.
    entries.clear();
    list.deselectAllRows();
    list.updateContent();
    _updatePinButton();

    setStatusText("Reading the folder...");
    tree.repaint();
    repaint();

    // Raising the number also cancels the scan before it, whose shouldStop now sees a different
    // value.
    const int generation = ++*scanGeneration;
    samplesWorker.post(
        [folder, generation, counter = scanGeneration, liveFlag = alive, self = this] {
            const auto shouldStop = [&] {
                return juce::Thread::currentThreadShouldExit() || counter->load() != generation;
            };
            samplebrowser::scanFolder(folder, shouldStop, [&](samplebrowser::Batch batch, int leftOut, bool isFinal) {
                samplebrowser::postIfAlive(liveFlag, [self, batch, generation, leftOut, isFinal] {
                    self->_receiveBatch(batch, generation, leftOut, isFinal);
                });
            });
        },
        true);
}

void SampleFileBrowserView::_receiveBatch(const samplebrowser::Batch& batch, int generation, int leftOut, bool isFinal)
{
    // A batch may already be queued when another folder is shown. If that scan was number 1 and
    // the counter is now 2, its files are dropped instead of joining the new folder's list.
    if (scanGeneration->load() != generation)
        return;
    entries.insert(entries.end(), batch->begin(), batch->end());
    list.updateContent();
    if (isFinal)
        setStatusText(samplebrowser::scanStatusText((int) entries.size(), leftOut, folderMode));
}

void SampleFileBrowserView::_stopPreview(bool dropPending)
{
    // Makes a read still in progress fail its generation check, so it cannot start playing after
    // the stop.
    if (dropPending)
        ++*previewGeneration;
    ++previews.previewStopCount;
}

void SampleFileBrowserView::_load(int row)
{
    if (folderMode || row < 0 || row >= (int) entries.size())
        return;
    const auto file = entries[(size_t) row].file;
    // The list may be older than the disk, so the file is checked again before the kit is touched.
    if (! file.existsAsFile())
    {
        setStatusText(file.getFileName() + " is no longer there");
        return;
    }
    _stopPreview(true);

    // Copied once, so the load and both texts name the same track.
    const int track = targetTrack;
    const auto trackName = defaultPadNames(track);
    const auto path = file.getFullPathName();
    processor.applyKitChange("Load sample on " + trackName,
                             [this, track, path] { processor.kitActions.selectKitUserSample(track, path); });
    _updateTrackLabel();
    setStatusText(file.getFileNameWithoutExtension() + " loaded on " + trackName);
    if (onLoaded)
        onLoaded();
}

void SampleFileBrowserView::_preview(int row)
{
    if (row < 0 || row >= (int) entries.size())
        return;
    const int generation = ++*previewGeneration;
    previewWorker.post(
        [file = entries[(size_t) row].file, generation, counter = previewGeneration, liveFlag = alive, self = this] {
            // When rows are skipped through quickly, outdated jobs end here before reading their
            // file. The handler checks again because the selection can also move during the read.
            if (counter->load() != generation)
                return;
            std::shared_ptr<preview::Clip> clip = samplebrowser::readPreviewClip(file);
            if (clip == nullptr)
                return;
            samplebrowser::postIfAlive(liveFlag, [self, clip, generation] {
                if (self->previewGeneration->load() != generation)
                    return;
                // The clip travels in a shared_ptr because a std::function must be copyable; here
                // it is moved into the unique_ptr that the player is given.
                auto handed = std::make_unique<preview::Clip>(std::move(*clip));
                self->previews.playPreviewClip(handed);
            });
        },
        true);
}
} // namespace quillon
