#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/instrument/ClickableLabel.h"
#include "ui/instrument/GlobalFXPanelView.h"
#include "ui/instrument/InstrumentEditView.h"
#include "ui/instrument/InstrumentThumbnailContainerView.h"
#include "ui/instrument/LfoPanelView.h"
#include "ui/instrument/SampleBrowserContainerView.h"
#include "ui/shell/widgets/KnobStyleButton.h"

class QuillonAudioProcessor;

namespace quillon
{
class CustomLookAndFeel;
class ProjectStateService;

// The instrument area, shown in place of the pad strip: a header of buttons over three pages, the
// Sound page (track tiles over the selected track's sound editor, with the sample row laid over
// the editor's top), the send effects and the LFOs. It owns the selected instrument track, steps
// and picks each track's sample through the processor's sample choice, switches tracks between
// sample playback and MIDI output, and arms LFO target assignment. Message thread only.
class InstrumentContainerView : public juce::Component,
                                public juce::Timer,
                                public juce::ChangeListener
{
public:
    enum Page
    {
        soundPage = 0,
        sendsPage = 1,
        lfoPage = 2,
    };

    InstrumentContainerView(QuillonAudioProcessor& processor, ProjectStateService& projectState,
                            CustomLookAndFeel& lookAndFeel, std::function<void()> onIncompatibleSample);
    // A sample step still waiting for its load is loaded here, so closing the editor loses nothing.
    ~InstrumentContainerView() override;

    // Set by the owner; each is skipped while empty ("Import" then opens a file dialog).
    std::function<void()> onShowDrumKits;
    std::function<void(int track)> onShowEqEditor;
    std::function<void(int track)> onShowSampleBrowser;

    int selectedTrack = 0;
    QuillonAudioProcessor& processor;
    ProjectStateService& projectState;
    std::function<void()> onIncompatibleSample;
    InstrumentThumbnailContainerView thumbnails;
    InstrumentEditView editView;
    GlobalFXPanelView sendsPanel;
    LfoPanelView lfoPanel;
    KnobStyleButton previousSampleButton { "<" };
    ClickableLabel sampleLabel;
    KnobStyleButton nextSampleButton { ">" };
    KnobStyleButton drumKitsButton { "Drum Kits" };
    KnobStyleButton sendsButton { "FX" };
    KnobStyleButton lfoButton { "MOD" };
    int page = soundPage;
    KnobStyleButton importButton { "Import" };
    KnobStyleButton allAudioButton { "Set All Audio" };
    KnobStyleButton allMidiButton { "Set All MIDI" };
    KnobStyleButton auditionButton { {} };
    KnobStyleButton midiModeButton { "MIDI" };
    // Where the sample list pops up; null means the top-level window.
    juce::Component* popupHost = nullptr;
    std::unique_ptr<SampleBrowserContainerView> samplePopup;
    std::unique_ptr<juce::FileChooser> fileChooser;
    // The option a step chose and the track it was stepped on, until the timer loads it.
    int pendingSampleOption = -1;
    int pendingSampleTrack = -1;

    void selectTrack(int track);
    void refresh();
    void updateMidiModeButton();
    void showPage(int newPage);

    void _showSampleBrowser();
    void _chooseSampleFile();
    void _useCustomSample(const juce::String& path);
    void _showThumbnailMenu(int track);
    void _stepSample(int delta);
    void _updateSampleLabel();
    void _updateSampleStatus();
    void _updateAuditionTooltip();
    void _startLfoAssign(int lfo);

    void paint(juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

private:
    void setUpButtons();
    void wireReactions();
    void onThumbnailSelected(int track);
    void pickSample(int option);
    // Loads the step still waiting, reading its file on a worker when `readLater`.
    void loadPendingSample(bool readLater);
    // Option 0 plays the track's own file, n its n-th factory sample.
    void applySampleOption(int track, int option);
    // A pick or an own file replaces a step still waiting on the same track.
    void dropPendingStepOn(int track);
    void toggleAudition();
    void setArrowsEnabled(bool enabled);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InstrumentContainerView)
};
} // namespace quillon
