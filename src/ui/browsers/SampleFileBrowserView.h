#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browsers/HoverableListBox.h"
#include "ui/browsers/samplebrowser/Entry.h"
#include "ui/browsers/samplebrowser/FolderScan.h"
#include "ui/browsers/samplebrowser/Worker.h"
#include "ui/shell/theme/SvgIcon.h"
#include "ui/shell/widgets/KnobStyleButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class PreviewPlayer;

namespace platform
{
class Launcher;
}

// The overlay that browses the disk for samples: a folder tree on the left (pins, Home, Volumes),
// the usable samples at the top of the shown folder on the right. Without a folder callback it
// previews rows and loads them onto the target track; with one it picks a sound folder (rows can
// still be previewed). Listings, header reads and preview reads run on three worker threads and
// come back as posted messages that die with the view.
class SampleFileBrowserView : public juce::Component,
                              public juce::Timer,
                              public juce::ListBoxModel
{
public:
    SampleFileBrowserView(QuillonAudioProcessor& processor, int track, std::function<void()> onClose,
                          std::function<void(int)> onTrackChanged, std::function<void()> onLoaded,
                          std::function<void(juce::File)> onUseFolder, const juce::File& startFolder);
    ~SampleFileBrowserView() override;

    class RootItem;
    class FolderItem;

    // Gives the sample list the keyboard focus; openers call it once the view is added.
    void takeFocus();

    void paint(juce::Graphics&) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback() override;

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void returnKeyPressed(int lastRowSelected) override;
    juce::String getTooltipForRow(int row) override;

    // Runs fn later on the message thread unless the view's destruction has begun. Any thread.
    void _post(std::function<void()> fn);
    // Lists the folder's samples from the scan worker. Message thread.
    void _showFolder(const juce::File& folder);
    void _updateTrackLabel();
    void _rebuildTree();
    void _revealPendingFolder();
    juce::StringArray _readPins() const;
    bool _isPinned(const juce::String& path) const;
    void _togglePin(const juce::File& folder);
    void _updatePinButton();
    void _showFolderMenu(const juce::File& folder);
    void _listFolders(FolderItem& item);
    void _load(int row);
    void _preview(int row);
    // Stops the playing preview; with dropPending a preview still being read is dropped too.
    void _stopPreview(bool dropPending);

    // The status line's rectangle, repainted alone when its text changes.
    juce::Rectangle<int> statusBounds() const;
    void setStatusText(const juce::String& text);

    QuillonAudioProcessor& processor;
    PreviewPlayer& previews;
    int targetTrack;
    const bool folderMode;
    std::function<void()> onClose;
    std::function<void(int)> onTrackChanged;
    std::function<void()> onLoaded;
    std::function<void(juce::File)> onUseFolder;

    juce::File currentFolder;
    // Whether currentFolder was a folder when it was shown; the timer reads this, never the disk.
    bool shownFolderExists = false;
    juce::File pendingReveal;
    juce::WeakReference<FolderItem> scrollTarget;
    juce::String loadedPath;
    std::vector<samplebrowser::Entry> entries;
    juce::String statusText;
    // Shared with the jobs like the alive flag, so a job that outlives the view never reads freed
    // memory when it compares generations.
    std::shared_ptr<std::atomic<int>> scanGeneration = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> previewGeneration = std::make_shared<std::atomic<int>>(0);
    juce::uint32 lastSelectionTime = 0;
    bool lastPreviewState = false;
    // Where "Show in file manager" goes; the program's launcher unless a test swaps it.
    platform::Launcher* launcher;

    theme::SvgIcon pinIcon, chevronIcon;
    juce::Label title;
    KnobStyleButton previousButton { "previous track" }, trackButton { "track" }, nextButton { "next track" },
        previewButton { "PREVIEW" }, playButton { "play" }, loadButton { "LOAD" }, doneButton { "DONE" },
        pinButton { "pin" };
    std::unique_ptr<RootItem> rootItem;
    juce::TreeView tree;
    HoverableListBox list;

    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    samplebrowser::Worker foldersWorker { "Korvanta folders" };
    samplebrowser::Worker samplesWorker { "Korvanta samples" };
    samplebrowser::Worker previewWorker { "Korvanta preview" };

private:
    void _receiveBatch(const samplebrowser::Batch& batch, int generation, int leftOut, bool isFinal);
    void _changeTrack(int track);
    void _showTrackMenu();
    void _layOutHeader(juce::Rectangle<int> header);
    bool _hasShownFolder() const;

    juce::Rectangle<int> foldersCaptionBounds, folderNameBounds, dividerBounds, statusLineBounds;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SampleFileBrowserView)
    JUCE_DECLARE_NON_COPYABLE(SampleFileBrowserView)
};
} // namespace quillon
