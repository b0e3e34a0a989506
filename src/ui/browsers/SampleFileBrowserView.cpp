/*
 * Builds the sample browser's controls, lays them out, paints them and turns clicks, keys and
 * timer ticks into work. The constructor wires the buttons to handlers such as _changeTrack,
 * _load, _preview and _togglePin, then shows a first folder and starts the timer. Showing a folder
 * refills entries, which the list model methods read back by row number. The timer polls the
 * processor's selected track and the player's active flag, so changes made outside the view reach
 * its controls without callbacks. Whether a folder callback was passed fixes folderMode for the
 * view's whole life, and with it the captions, layout and button actions.
 */
#include "ui/browsers/SampleFileBrowserView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/processor/SettingsStore.h"
#include "model/Keys.h"
#include "model/Sizes.h"
#include "platform/ChildProcessLauncher.h"
#include "ui/browsers/SampleFileBrowserItems.h"
#include "ui/browsers/samplebrowser/BrowserSettings.h"
#include "ui/browsers/samplebrowser/BrowserTexts.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/theme/PanelDrawing.h"
#include "ui/shell/theme/PinIcon.h"
#include "ui/shell/widgets/ClickRules.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
using theme::Palette;

#define QUILLON_CHEVRON_STROKE \
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"1.75\" stroke-linecap=\"round\" stroke-linejoin=\"round\""
constexpr const char* chevronRightSvg = "<path d=\"M9 6l6 6-6 6\" " QUILLON_CHEVRON_STROKE "/>";
constexpr const char* chevronLeftSvg = "<path d=\"M15 6l-6 6 6 6\" " QUILLON_CHEVRON_STROKE "/>";
#undef QUILLON_CHEVRON_STROKE
constexpr const char* playSvg = "<path d=\"M8 5.5v13a.8.8 0 0 0 1.2.7l10.4-6.5a.8.8 0 0 0 0-1.4L9.2 4.8A.8.8 0 0 0 8 "
                                "5.5z\" fill=\"currentColor\"/>";
constexpr const char* stopSvg = "<rect x=\"6\" y=\"6\" width=\"12\" height=\"12\" rx=\"2\" fill=\"currentColor\"/>";

// Cuts pieces off a row of `available` pixels; each takes the smaller of its width and what is left.
struct RowCutter
{
    int available;

    // Returns the width granted, never a negative one. With 30 left, take(22) gives 22, a second
    // take(22) gives 8 and later calls give 0, so pieces shrink to nothing instead of running past
    // the row.
    int take(int wanted)
    {
        const int got = std::max(0, std::min(wanted, available));
        available -= got;
        return got;
    }
};
} // namespace

// The track is clamped because it later indexes per-track arrays. folderMode must test useFolder
// before that is moved into onUseFolder; this holds because members initialise in the order the
// header declares them, so keep folderMode declared first.
SampleFileBrowserView::SampleFileBrowserView(QuillonAudioProcessor& owner, int track, std::function<void()> closeAction,
                                             std::function<void(int)> trackChanged, std::function<void()> loaded,
                                             std::function<void(juce::File)> useFolder, const juce::File& startFolder)
    : processor(owner), previews(owner.previewPlayer), targetTrack(juce::jlimit(0, kNumTracks - 1, track)),
      folderMode(useFolder != nullptr), onClose(std::move(closeAction)), onTrackChanged(std::move(trackChanged)),
      onLoaded(std::move(loaded)), onUseFolder(std::move(useFolder)), launcher(&platform::systemLauncher()),
      pinIcon(theme::pinIconSvg), chevronIcon(chevronRightSvg), rootItem(std::make_unique<RootItem>())
{
    previousButton.icon = theme::SvgIcon(chevronLeftSvg);
    nextButton.icon = theme::SvgIcon(chevronRightSvg);
    playButton.icon = theme::SvgIcon(playSvg);
    pinButton.icon = theme::SvgIcon(theme::pinIconSvg);
    previewButton.setButtonText("PREVIEW");
    loadButton.setButtonText(folderMode ? "USE FOLDER" : "LOAD");
    doneButton.setButtonText(folderMode ? "CANCEL" : "DONE");
    previewButton.accentOnState = true;
    pinButton.accentOnState = true;

    setWantsKeyboardFocus(true);
    // JUCE does not draw what lies behind an opaque component, so paint has to fill the whole area
    // first.
    setOpaque(true);
    styleCaptionLabel(title, folderMode ? "SOUND FOLDER" : "SAMPLES");
    title.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(title);

    previousButton.setTooltip(helpText("samples.trackPrev"));
    trackButton.setTooltip(helpText("samples.track"));
    nextButton.setTooltip(helpText("samples.trackNext"));
    previewButton.setTooltip(helpText("samples.preview"));
    playButton.setTooltip(helpText("samples.play"));
    loadButton.setTooltip(helpText(folderMode ? "samples.useFolder" : "samples.load"));
    doneButton.setTooltip(helpText(folderMode ? "samples.cancel" : "samples.done"));
    pinButton.setTooltip(helpText("samples.pin"));

    // Adding kNumTracks before the modulo keeps the result in range: from track 0 it gives
    // kNumTracks - 1, where a bare -1 % kNumTracks would stay -1.
    previousButton.onClick = [this] { _changeTrack((targetTrack + kNumTracks - 1) % kNumTracks); };
    nextButton.onClick = [this] { _changeTrack((targetTrack + 1) % kNumTracks); };
    trackButton.onClick = [this] { _showTrackMenu(); };
    previewButton.onClick = [this] {
        const bool on = ! previewButton.getToggleState();
        previewButton.setToggleState(on, juce::dontSendNotification);
        samplebrowser::writeSetting(processor.settings, settingskeys::sampleBrowserAutoPreview, on);
        if (! on)
            _stopPreview(false);
    };
    // One button for both directions: it stops a sounding preview and drops a read still in
    // flight, otherwise it plays the selected row. With no row selected and nothing playing it
    // does nothing.
    playButton.onClick = [this] {
        if (previews.previewActive.load())
            _stopPreview(true);
        else if (const int row = list.getSelectedRow(); row >= 0)
            _preview(row);
    };
    // The folder is checked on disk again at the click, because shownFolderExists dates from when
    // it was shown and the folder may have gone since.
    loadButton.onClick = [this] {
        if (! folderMode)
            _load(list.getSelectedRow());
        else if (currentFolder.isDirectory() && onUseFolder)
            onUseFolder(currentFolder);
    };
    doneButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    pinButton.onClick = [this] { _togglePin(currentFolder); };
    previewButton.setToggleState(
        samplebrowser::readSetting(processor.settings, settingskeys::sampleBrowserAutoPreview, "1").getIntValue() != 0,
        juce::dontSendNotification);

    // The buttons refuse keyboard focus so that it stays with the sample list after a click, and
    // the arrow and Return keys keep working on the rows.
    for (auto* button : { &previousButton, &trackButton, &nextButton, &previewButton, &playButton, &loadButton,
                          &doneButton, &pinButton })
    {
        button->setWantsKeyboardFocus(false);
        button->setMouseClickGrabsKeyboardFocus(false);
        addAndMakeVisible(*button);
    }
    // Has to come after the loop above, whose addAndMakeVisible would show the hidden track
    // controls again.
    for (auto* button : { &previousButton, &trackButton, &nextButton })
        button->setVisible(! folderMode);

    tree.setRootItemVisible(false);
    tree.setIndentSize(12);
    // Items start closed, so a folder's children are read only once something opens it.
    tree.setDefaultOpenness(false);
    tree.setColour(juce::TreeView::backgroundColourId, juce::Colours::transparentBlack);
    tree.setColour(juce::TreeView::linesColourId, juce::Colours::transparentBlack);
    tree.setWantsKeyboardFocus(false);
    tree.getViewport()->setScrollBarThickness(8);
    addAndMakeVisible(tree);

    list.setModel(this);
    list.setRowHeight(20);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.getViewport()->setScrollBarThickness(8);
    list.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, Palette::surfaceRaised);
    addAndMakeVisible(list);

    previews.previewGain.store(0.5f);

    _updateTrackLabel();
    // The tree must be built before the reveal further down, which walks its items.
    _rebuildTree();

    // A hand-edited relative path would resolve against whatever the host's working folder is.
    const auto storedPath = samplebrowser::readSetting(processor.settings, settingskeys::sampleBrowserFolder, {});
    const auto stored = juce::File::isAbsolutePath(storedPath) ? juce::File(storedPath) : juce::File();
    // The stored folder wins over the caller's startFolder; either one is passed over when it is
    // empty or not a directory now.
    if (stored != juce::File() && stored.isDirectory())
        _showFolder(stored);
    else if (startFolder != juce::File() && startFolder.isDirectory())
        _showFolder(startFolder);
    else
        setStatusText("Pick a folder on the left.");
    // Matters when no folder could be shown: _showFolder has then not refreshed the button, and
    // this call disables it.
    _updatePinButton();

    pendingReveal = currentFolder;
    _revealPendingFolder();
    startTimer(100);
}

SampleFileBrowserView::~SampleFileBrowserView()
{
    // Lowered first, so that results arriving during the teardown no longer reach the view. The
    // jobs share ownership of the flag and can still read it after the view is gone.
    alive->store(false);
    stopTimer();
    // The player is only referenced here and does not stop by itself when the view closes, so the
    // stop is requested explicitly.
    ++previews.previewStopCount;
    // The list and the tree hold bare pointers to this model and to rootItem, so both are detached
    // before members start to be destroyed.
    list.setModel(nullptr);
    tree.setRootItem(nullptr);
    theme::clearLookAndFeelRecursively(*this);
    // At most one time-out for the three: a job stuck on a stalled disk is left to finish alone.
    samplebrowser::Worker::stopAll({ &previewWorker, &samplesWorker, &foldersWorker });
}

void SampleFileBrowserView::takeFocus()
{
    // JUCE asserts when a component that is not showing grabs the focus, so a call made too early
    // is ignored.
    if (isShowing())
        list.grabKeyboardFocus();
}

bool SampleFileBrowserView::_hasShownFolder() const { return currentFolder != juce::File(); }

void SampleFileBrowserView::setStatusText(const juce::String& text)
{
    if (text == statusText)
        return;
    statusText = text;
    repaint(statusLineBounds);
}

juce::Rectangle<int> SampleFileBrowserView::statusBounds() const { return statusLineBounds; }

//==================================================================================================
void SampleFileBrowserView::resized()
{
    const int W = std::max(0, getWidth() - 24);
    const int H = std::max(0, getHeight() - 20);
    const int h = std::min(H, 22);
    _layOutHeader({ 12, 10, W, h });

    const int g = std::min(H - h, 8);
    // The status line is cut before the columns, so those vanish first: with H at 40 the header
    // keeps 22, the gap 8, the status line gets 10 and B is 0.
    const int s = std::min(H - h - g, 18);
    statusLineBounds = { 12, 10 + H - s, W, s };
    const int gapAboveStatus = std::min(H - h - g - s, 4);
    const int B = H - h - g - s - gapAboveStatus;
    const int y0 = 10 + h + g;

    // The columns share what the 9 pixel gutter leaves, and the right one takes an odd pixel: W of
    // 376 gives L 183, G 9 and R 184.
    const int L = std::max(0, std::min(W, (W - 9) / 2));
    const int G = std::min(W - L, 9);
    const int R = W - L - G;
    // The divider is the middle pixel of the gutter, at x 12 + 183 + 4 = 199 in the same example.
    dividerBounds = { 12 + L + std::max(0, (G - 1) / 2), y0, std::min(G, 1), B };

    const int c = std::min(B, 22);
    // The pin button gets a slot at the right end of the folders caption. The caption is narrowed
    // by that slot and its own 4 pixel indent, so its text ends where the slot begins.
    const int pinSlot = std::min(L, 22);
    foldersCaptionBounds = { 16, y0, std::max(0, L - pinSlot - 4), c };
    const int pinWidth = std::min(pinSlot, 22), pinHeight = std::min(c, 20);
    pinButton.setBounds(12 + L - pinSlot + (pinSlot - pinWidth) / 2, y0 + (c - pinHeight) / 2, pinWidth, pinHeight);
    tree.setBounds(12, y0 + c, L, B - c);

    // The extra 12 pixels line the folder name up with the sample names, which paintListBoxItem
    // also starts at x 12.
    folderNameBounds = { 12 + L + G + 12, y0, std::max(0, R - 12), c };
    list.setBounds(12 + L + G, y0 + c, R, B - c);
}

void SampleFileBrowserView::_layOutHeader(juce::Rectangle<int> header)
{
    RowCutter row { header.getWidth() };
    const int y = header.getY(), h = header.getHeight();
    int x = header.getX();
    // A null piece leaves a gap of the wanted width. The cutter is charged for it as for a
    // control, so gaps shrink in their turn too.
    const auto placeLeft = [&](juce::Component* piece, int wanted) {
        const int w = row.take(wanted);
        if (piece != nullptr)
            piece->setBounds(x, y, w, h);
        x += w;
    };
    placeLeft(&title, folderMode ? 100 : 58);
    placeLeft(&previousButton, 22);
    placeLeft(nullptr, 4);
    placeLeft(&trackButton, 76);
    placeLeft(nullptr, 4);
    placeLeft(&nextButton, 22);

    // The right group counts from the whole width too: in folder mode the hidden track controls
    // must not squeeze the buttons.
    RowCutter fromRight { header.getWidth() };
    int right = header.getRight();
    const auto placeRight = [&](juce::Component* piece, int wanted) {
        const int w = fromRight.take(wanted);
        right -= w;
        if (piece != nullptr)
            piece->setBounds(right, y, w, h);
    };
    // Placed from the right edge inwards, so the calls run in the reverse of the visible order and
    // a narrow header squeezes the preview button first. With tracks shown, this group wants 198
    // pixels and the left one 186, so the two stay apart from a header width of 384 upwards.
    placeRight(&doneButton, folderMode ? 60 : 48);
    placeRight(nullptr, 6);
    placeRight(&loadButton, folderMode ? 88 : 48);
    placeRight(nullptr, 6);
    placeRight(&playButton, 22);
    placeRight(nullptr, 4);
    placeRight(&previewButton, 64);
}

void SampleFileBrowserView::paint(juce::Graphics& g)
{
    g.fillAll(Palette::windowBackground);
    theme::drawPanel(g, getLocalBounds().toFloat().reduced(0.5f), 10.0f);
    g.setColour(Palette::outline);
    g.fillRect(dividerBounds);

    g.setFont(theme::Fonts::regular(11.0f, 0.1f));
    g.setColour(Palette::textMuted);
    g.drawText("FOLDERS", foldersCaptionBounds, juce::Justification::centredLeft, false);

    g.setFont(theme::Fonts::semiBold(12.0f));
    g.setColour(Palette::textSecondary);
    g.drawText(currentFolder.getFileName(), folderNameBounds, juce::Justification::centredLeft, true);

    g.setFont(theme::Fonts::regular(12.0f));
    g.setColour(Palette::textMuted);
    g.drawText(statusText, statusLineBounds, juce::Justification::centredLeft, true);
}

bool SampleFileBrowserView::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only a plain Escape closes the view. With a modifier held the key is reported as unused, and
    // JUCE offers it to the parent component.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
        && ! mods.isAltDown() && ! mods.isCommandDown())
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}

void SampleFileBrowserView::timerCallback()
{
    // _revealPendingFolder only records the item; scrolling waits for a tick so that the tree can
    // first lay out the rows it has just opened. The weak reference reads as null if the tree was
    // rebuilt in between.
    if (auto* item = scrollTarget.get())
    {
        scrollTarget = nullptr;
        auto* viewport = tree.getViewport();
        // Centres the item, taking a row as 20 pixels high: at y 500 in a 206 pixel view, top is
        // 500 - 93 = 407. The clamp below covers items near the start, where this goes negative.
        const int top = item->getItemPosition(false).getY() - (viewport->getViewHeight() - 20) / 2;
        viewport->setViewPosition(viewport->getViewPositionX(), std::max(0, top));
    }
    if (! folderMode)
    {
        // An out-of-range selection is ignored, so targetTrack stays a valid array index.
        const int selected = processor.selectedInstrument;
        if (selected >= 0 && selected < kNumTracks && selected != targetTrack)
            targetTrack = selected;
    }
    _updateTrackLabel();

    const bool active = previews.previewActive.load();
    if (active != lastPreviewState)
    {
        lastPreviewState = active;
        playButton.icon = theme::SvgIcon(active ? stopSvg : playSvg);
        playButton.repaint();
    }
    const bool rowSelected = list.getSelectedRow() >= 0;
    // No file-system call here: a stalled disk would freeze the window ten times a second.
    loadButton.setEnabled(folderMode ? shownFolderExists : rowSelected);
    // Stays enabled while a preview sounds even if no row is selected, since the button is then
    // the way to stop it.
    playButton.setEnabled(active || rowSelected);
}

//==================================================================================================
void SampleFileBrowserView::_updateTrackLabel()
{
    const auto name = defaultPadNames(targetTrack);
    // Runs on each tick, so both halves of this method repaint only when their value has changed.
    if (trackButton.getButtonText() != name)
    {
        trackButton.setButtonText(name);
        trackButton.repaint();
    }
    // Left empty in folder mode or when the track's customKitOption is not 0. No row then matches
    // in paintListBoxItem, and none is drawn as loaded.
    const juce::String loaded = ! folderMode && processor.trackSamples.customKitOption[(size_t) targetTrack] == 0
                                    ? processor.trackSamples.customKitPath[(size_t) targetTrack]
                                    : juce::String();
    if (loaded != loadedPath)
    {
        loadedPath = loaded;
        list.repaint();
    }
}

void SampleFileBrowserView::_changeTrack(int track)
{
    targetTrack = track;
    _updateTrackLabel();
    // Outside folder mode the next tick copies the processor's selected track back into
    // targetTrack, so the choice lasts only if this callback leads to that selection changing as
    // well.
    if (onTrackChanged)
        onTrackChanged(targetTrack);
}

void SampleFileBrowserView::_showTrackMenu()
{
    MenuModel menu;
    // Item ids start at 1 because JUCE reports 0 for a dismissed menu; the handler subtracts the 1
    // again.
    for (int track = 0; track < kNumTracks; ++track)
        menu.addItem(track + 1, defaultPadNames(track), true, track == targetTrack);
    // The menu is asynchronous and the view may be closed while it is open, so the handler must
    // test this pointer before using it.
    juce::Component::SafePointer<SampleFileBrowserView> self(this);
    showThemedMenuAsync(menu, juce::PopupMenu::Options().withTargetComponent(&trackButton), [self](int result) {
        if (self != nullptr && result > 0 && result <= kNumTracks)
            self->_changeTrack(result - 1);
    });
}

//==================================================================================================
int SampleFileBrowserView::getNumRows() { return (int) entries.size(); }

void SampleFileBrowserView::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // JUCE can ask for rows that the model does not have, so the index is checked before entries
    // is read.
    if (row < 0 || row >= (int) entries.size())
        return;
    const auto& entry = entries[(size_t) row];
    const bool isLoaded = entry.file.getFullPathName() == loadedPath;
    const bool hot = rowIsSelected || list.getHoveredRow() == row;
    if (hot)
    {
        g.setColour(rowIsSelected ? Palette::surface : Palette::surfaceRaised.withAlpha((juce::uint8) 0x99));
        g.fillRoundedRectangle(juce::Rectangle<float>(2.0f, 1.0f, (float) width - 4.0f, (float) height - 2.0f)
                                   .withWidth(std::max(0.0f, (float) width - 4.0f))
                                   .withHeight(std::max(0.0f, (float) height - 2.0f)),
                               4.0f);
    }
    g.setFont(theme::Fonts::regular(12.0f));
    g.setColour(Palette::textMuted);
    // The duration fills 52 pixels and leaves 10 free at the right. In a row 184 wide it spans 122
    // to 174 and the name below 12 to 116, so a long name is cut 6 pixels short of it.
    g.drawText(samplebrowser::durationText(entry.duration), width - 62, 0, 52, height,
               juce::Justification::centredRight, false);

    g.setFont(isLoaded ? theme::Fonts::semiBold(13.0f) : theme::Fonts::regular(13.0f));
    g.setColour(isLoaded ? Palette::accent : (hot ? Palette::textPrimary : Palette::textSecondary));
    g.drawText(entry.file.getFileNameWithoutExtension(), 12, 0, std::max(0, width - 80), height,
               juce::Justification::centredLeft, true);
}

void SampleFileBrowserView::selectedRowsChanged(int lastRowSelected)
{
    // Stamped before the early return, for listBoxItemClicked: JUCE changes the selection first
    // and reports the click of the same press afterwards.
    lastSelectionTime = juce::Time::getMillisecondCounter();
    if (lastRowSelected < 0)
        return;
    if (previewButton.getToggleState())
        _preview(lastRowSelected);
    if (lastRowSelected < (int) entries.size())
        setStatusText(samplebrowser::rowStatusText(entries[(size_t) lastRowSelected]));
}

void SampleFileBrowserView::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    // Clicking the row that is already selected changes no selection, so its preview is replayed
    // from here. A click within 100 ms of a change belongs to the press that made it, and that row
    // is already being previewed. The unsigned difference survives the counter's wrap: 5 -
    // 0xFFFFFFFB is 10.
    if (opensPopupMenu(event) || juce::Time::getMillisecondCounter() - lastSelectionTime < 100)
        return;
    if (previewButton.getToggleState())
        _preview(row);
}

// Does nothing in folder mode, where _load returns at once; the same goes for the Return key
// below.
void SampleFileBrowserView::listBoxItemDoubleClicked(int row, const juce::MouseEvent&) { _load(row); }

void SampleFileBrowserView::returnKeyPressed(int lastRowSelected) { _load(lastRowSelected); }

juce::String SampleFileBrowserView::getTooltipForRow(int row)
{
    if (row < 0 || row >= (int) entries.size())
        return {};
    return helpText(folderMode ? "samples.row.folder" : "samples.row");
}
} // namespace quillon
