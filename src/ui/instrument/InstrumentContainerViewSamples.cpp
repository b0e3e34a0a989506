// The instrument area's sample row: the arrows' step and its delayed load, the label, the sample
// list popup, the file dialog and the adoption of an own file; and the track menu of the tiles.
#include "ui/instrument/InstrumentContainerView.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/TrackSampleAcceptance.h"
#include "model/Keys.h"
#include "ui/instrument/InstrumentAreaLayout.h"
#include "ui/instrument/InstrumentTrackMenu.h"
#include "ui/instrument/TrackSampleChoice.h"
#include "ui/shell/widgets/FileChooserPresenter.h"
#include "ui/shell/widgets/ThemedMenu.h"

namespace quillon
{
namespace
{
constexpr int stepLoadDelayMs = 250;
} // namespace

void InstrumentContainerView::_updateSampleLabel()
{
    sampleLabel.setText(sampleLabelText(readTrackSampleChoice(processor.trackSamples, selectedTrack)),
                        juce::dontSendNotification);
}

void InstrumentContainerView::refresh()
{
    // Runs inside the arrows' timer too: the waveform looks at the file off the message thread and
    // the message follows when the look comes back.
    _updateSampleLabel();
    editView.waveform.loadFile(chosenSamplePath(readTrackSampleChoice(processor.trackSamples, selectedTrack)));
    _updateSampleStatus();
}

void InstrumentContainerView::_updateSampleStatus()
{
    auto& waveform = editView.waveform;
    const auto path = chosenSamplePath(readTrackSampleChoice(processor.trackSamples, selectedTrack));
    const auto status = sampleStatusText(path, waveform.isFileThere());
    if (waveform.message != status)
    {
        waveform.message = status;
        waveform.repaint();
    }
}

void InstrumentContainerView::_stepSample(int delta)
{
    const int track = selectedTrack;
    const auto next = steppedSampleOption(readTrackSampleChoice(processor.trackSamples, track), delta);
    if (! next)
        return;
    processor.trackSamples.customKitOption[(size_t) track] = *next;
    _updateSampleLabel();

    // The load waits until the arrows settle, so quick stepping does not load every sample passed.
    pendingSampleOption = *next;
    pendingSampleTrack = track;
    setArrowsEnabled(false);
    startTimer(stepLoadDelayMs);
}

void InstrumentContainerView::setArrowsEnabled(bool enabled)
{
    for (auto* arrow : { &previousSampleButton, &nextSampleButton })
    {
        arrow->setEnabled(enabled);
        arrow->setAlpha(enabled ? 1.0f : 0.5f);
    }
}

void InstrumentContainerView::timerCallback()
{
    stopTimer();
    setArrowsEnabled(true);
    if (pendingSampleOption < 0)
    {
        pendingSampleOption = -1;
        return;
    }
    // A timer opens no file: the sample is read on a worker and plays once read.
    loadPendingSample(true);
    refresh();
}

void InstrumentContainerView::loadPendingSample(bool readLater)
{
    const int track = pendingSampleTrack, option = pendingSampleOption;
    pendingSampleOption = -1;
    pendingSampleTrack = -1;
    if (track < 0 || track >= kNumTracks)
        return;
    if (! readLater)
    {
        applySampleOption(track, option);
        return;
    }
    // Beyond the factory list the track falls silent, as a pick makes it.
    processor.trackSamples.customKitOption[(size_t) track] = option;
    processor.trackSamples.loadTrackSampleLater(track,
                                                processor.trackSamples.customKitSample(track).value_or(juce::String()));
}

void InstrumentContainerView::applySampleOption(int track, int option)
{
    if (option == 0)
    {
        processor.trackSamples.customKitOption[(size_t) track] = 0;
        processor.trackSamples.loadTrackSample(track, processor.trackSamples.customKitPath[(size_t) track]);
    }
    else
    {
        processor.selectKitSample(track, option);
    }
}

void InstrumentContainerView::dropPendingStepOn(int track)
{
    if (pendingSampleTrack == track)
    {
        pendingSampleOption = -1;
        pendingSampleTrack = -1;
    }
}

void InstrumentContainerView::_showSampleBrowser()
{
    if (samplePopup != nullptr)
        return;
    const int track = selectedTrack;
    const auto choice = readTrackSampleChoice(processor.trackSamples, track);
    const int rows = (int) sampleListRows(choice).size();
    if (rows == 0)
        return;
    auto* host = popupHost != nullptr ? popupHost : getTopLevelComponent();
    if (host == nullptr)
        return;

    const auto panel =
        host->getLocalArea(this, sampleListPanel(sampleLabel.getBounds(), getWidth(), getHeight(), rows));
    juce::Component::SafePointer<InstrumentContainerView> safe(this);
    samplePopup = std::make_unique<SampleBrowserContainerView>(
        choice, track, panel, [this](int option) { pickSample(option); },
        [safe] {
            // Off the screen at once; deleted after the click that closed it has returned.
            juce::MessageManager::callAsync([safe] {
                if (safe != nullptr)
                    safe->samplePopup.reset();
            });
        });
    host->addAndMakeVisible(*samplePopup);
    samplePopup->setBounds(host->getLocalBounds());
}

void InstrumentContainerView::pickSample(int option)
{
    const int track = selectedTrack;
    dropPendingStepOn(track);
    applySampleOption(track, option);
    refresh();
}

void InstrumentContainerView::_chooseSampleFile()
{
    juce::Component::SafePointer<InstrumentContainerView> safe(this);
    showOpenDialogAsync({ "Choose a sample", juce::File(), "*.wav;*.aif;*.aiff" }, fileChooser,
                        [safe](const juce::File& file) {
                            if (safe == nullptr || file == juce::File())
                                return;
                            // Only regular files are opened: a FIFO named .wav would block the read.
                            if (sample::readTrackSampleInfo(file))
                                safe->_useCustomSample(file.getFullPathName());
                            else if (safe->onIncompatibleSample)
                                safe->onIncompatibleSample();
                        });
}

void InstrumentContainerView::_useCustomSample(const juce::String& path)
{
    const int track = selectedTrack;
    dropPendingStepOn(track);
    processor.trackSamples.customKitPath[(size_t) track] = path;
    processor.trackSamples.customKitOption[(size_t) track] = 0;
    processor.trackSamples.loadTrackSample(track, path);
    refresh();
}

void InstrumentContainerView::_showThumbnailMenu(int track)
{
    const bool isTrack = track >= 0 && track < kNumTracks;
    const auto menu = trackmenu::make(defaultPadNames(track), processor.canGenerateKit(),
                                      isTrack && processor.kitActions.kitTrackLocked[(size_t) track]);
    juce::Component::SafePointer<InstrumentContainerView> safe(this);
    showThemedMenuAsync(menu, juce::PopupMenu::Options(), [safe, track, isTrack](int result) {
        if (safe == nullptr)
            return;
        auto& p = safe->processor;
        if (result == trackmenu::reroll)
            p.rollKitTrack(track, {});
        else if (result == trackmenu::lock && isTrack)
        {
            const bool locked = ! p.kitActions.kitTrackLocked[(size_t) track];
            p.kitActions.kitTrackLocked[(size_t) track] = locked;
            auto& tile = safe->thumbnails.getTile(track);
            if (tile.locked != locked)
            {
                tile.locked = locked;
                tile.repaint();
            }
        }
    });
}
} // namespace quillon
