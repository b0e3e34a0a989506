#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "export/AudioExportService.h"
#include "model/ProjectStateService.h"
#include "ui/beateditor/BeatEditorContainerView.h"
#include "ui/beateditor/BeatThumbnailContainerView.h"
#include "ui/beateditor/panels/PitchSelectorView.h"
#include "ui/browsers/GenreBrowserContainerView.h"
#include "ui/browsers/PresetBrowserContainerView.h"
#include "ui/browsers/RandomiserContainerView.h"
#include "ui/browsers/SampleFileBrowserView.h"
#include "ui/browsers/SettingsContainerView.h"
#include "ui/instrument/DrumKitContainerView.h"
#include "ui/instrument/EqEditorView.h"
#include "ui/instrument/InstrumentContainerView.h"
#include "ui/lanes/FXPresetEditorView.h"
#include "ui/editor/export/ExportOverlayBinding.h"
#include "ui/editor/export/WaveformExportOverlay.h"
#include "ui/shell/theme/CachedShadow.h"
#include "ui/shell/theme/CustomLookAndFeel.h"
#include "ui/shell/theme/SelectLookAndFeel.h"
#include "ui/shell/widgets/GenerateButton.h"
#include "ui/shell/widgets/GroupPanel.h"
#include "ui/shell/widgets/IconButton.h"
#include "ui/shell/widgets/KnobStyleButton.h"
#include "ui/shell/widgets/LayerSelectorView.h"
#include "ui/shell/widgets/SegmentedSelectorView.h"
#include "ui/shell/widgets/VolumeMeterView.h"

class QuillonAudioProcessor;

namespace quillon
{
struct PresetSaveTarget;

// The one view that fills the editor window on its fixed 1074 x 563 canvas: the beat editor, the
// pad strip (or the instrument area, or the FX preset editor over its pads), the top bar and the
// generator panel, plus the overlays it opens on demand. Message thread only.
class RootViewV2 : public juce::Component,
                   public juce::ValueTree::Listener,
                   public SegmentedSelectorViewDelegate,
                   public BeatEditorContainerViewDelegate,
                   public BeatThumbnailContainerViewDelegate,
                   public juce::ChangeListener,
                   public ProjectStateService::Listener,
                   public AudioExportService::Listener,
                   public juce::DragAndDropContainer
{
public:
    RootViewV2(QuillonAudioProcessor& processor, ProjectStateService& projectState);
    ~RootViewV2() override;

    void paint(juce::Graphics&) override;
    bool keyPressed(const juce::KeyPress&) override;
    void resized() override;

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void onDidSelectSegment(int value, SegmentedSelectorView* sender) override;
    void onDidSelectTrackPitch(int track, juce::Component* anchor, PitchSelectorComponent* control) override;
    void onDidClickRandomiserButton() override;
    void onDidClickWaveButton() override;
    void onDidActivatePad(int pad) override;
    void onDidSelectPad(int pad) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void onDidSetProjectState() override;
    void onDidChangeHeld() override;
    void onDidChangePrompt(int prompt) override;
    void onDidChangePresetName() override;
    // The export service's mix renders spin the beat editor's wave button.
    void onDidStartExport() override;
    void onDidFinishExport() override;

    void _updateLevelSelectors();
    void _updateFXPresetEditorVisibility();
    // Opens the settings overlay, replacing one that is open.
    void _checkShowSettingsView();
    void _closeSettingsView();
    // The preset popup under the preset selector, the genre list above the genre button and the
    // randomiser panel; each opening replaces the one held before.
    void _showPresetBrowser();
    void _showGenreBrowser();
    void _checkShowRandomiserView();
    // Opens the master-volume popup under the meter; refused while one is open.
    void _showMasterControlsOverlay();
    // Opens the pitch selector beside `anchor`, replacing an open one (RootViewPitchSelector.cpp).
    void _checkShowPitchSelectorView(PitchSelectorView::Mode mode, int index, juce::Component* anchor,
                                     PitchSelectorComponent* source);
    bool isSettingsViewShowing() const;
    // The instrument area's overlays; each refuses a second one while open.
    void _showSampleBrowser(int track);
    // Detaches the sample browser now and destroys it one message later, after the call that
    // asked for it (often the browser's own button) has returned.
    void _closeSampleBrowser();
    void _showEqEditor(int track);
    void _showDrumKitView();
    void _closeDrumKitView();
    // Closes the export overlay: queued renders are dropped and the wave button stops spinning.
    void _dismissExportOverlay();
    // Asks where to save the project as a preset; the preset is written into the presets folder,
    // after asking again when that replaces a preset the dialog did not ask about.
    void _savePreset();
    void _writePreset(const PresetSaveTarget& target);

    // Cmd+C and Cmd+V hand the selected pad to these; the pad strip's clipboard fills them.
    std::function<void(int pad)> onCopyPad, onPastePad;

    bool isStandalone() const;

    // Members in construction order; the destructor takes them down in reverse.
    int _layoutTopOffset = 31;
    QuillonAudioProcessor& _processor;
    ProjectStateService& _projectState;
    BeatEditorContainerView _beatEditor;
    theme::SelectLookAndFeel _selectLookAndFeel { 16.0f };
    theme::IconButton _undoButton, _redoButton, _settingsButton, _midiModeButton;
    KnobStyleButton _syncButton { "SYNC" };
    theme::IconButton _presetAddButton, _previousPresetButton, _nextPresetButton;
    theme::Wordmark _wordmark;
    theme::GroupPanel _transportGroup, _presetGroup;
    juce::TextButton _presetSelectorButton { "presetSelectorView" };
    juce::TextButton _styleSelectorButton { "StyleSelector" };
    theme::IconButton _playStopButton;
    juce::Label _tempoLabel, _bpmLabel;
    theme::CachedShadow _panelShadow;
    SegmentedSelectorView _componentSelector, _densitySelector, _tensionSelector;
    int _selectedComponent = 0;
    juce::Label _styleLabel { "styleSelectorViewLabel" }, _layerLabel { "layerSelectorViewLabel" },
        _componentLabel { "componentSelectorViewLabel" }, _densityLabel { "densitySelectorViewLabel" },
        _tensionLabel { "intensitySelectorViewLabel" };
    juce::Label _messageLabel { "messageLabel" };
    GenerateButton _generateButton;
    LayerSelectorView _layerSelector;
    std::unique_ptr<PresetBrowserContainerView> _presetBrowser;
    std::unique_ptr<GenreBrowserContainerView> _genreBrowser;
    std::unique_ptr<juce::FileChooser> _presetFileChooser;
    std::unique_ptr<juce::Component> _pitchSelector;
    std::unique_ptr<RandomiserContainerView> _randomiser;
    std::unique_ptr<SettingsContainerView> _settingsView;
    std::unique_ptr<DrumKitContainerView> _drumKitView;
    std::unique_ptr<EqEditorView> _eqEditor;
    std::unique_ptr<SampleFileBrowserView> _sampleBrowser;
    std::unique_ptr<juce::Component> _masterControlsOverlay;
    WaveformExportOverlay _waveformExportOverlay;
    // Renders what the overlay's cards ask for; the binding goes before the service and the overlay.
    AudioExportService _exportService;
    ExportOverlayBinding<AudioExportService> _exportBinding;
    // After the export service, whose listener it is.
    BeatThumbnailContainerView _padStrip;
    // The instrument area's knob look, handed to the views inside it; it outlives them.
    CustomLookAndFeel _customLookAndFeel;
    InstrumentContainerView _instrumentView;
    theme::IconButton _instrumentToggleButton;
    VolumeMeterView _volumeMeter;
    FXPresetEditorView _fxPresetEditor;

    // The "ProjectState" node listened to: the service's current one, followed after every load (a
    // listener registration belongs to the handle it was made on).
    juce::ValueTree _projectStateTree;

private:
    void setUpTopBar();
    void setUpGeneratorPanel();
    void installCallbacks();
    void updateGenerateButtonState();
    void updateUndoButtons();
    void refreshPresetName();
    void refreshGenre();
    void refreshLayerChips();
    // SYNC and play/stop as the processor has them.
    void refreshTransport();
    void followProjectStateTree();
    void startWaveSpin();
    void stopWaveSpin();
    void onSampleLoaded();
    // An overlay stepped to another track: the instrument area and the track-bound views follow.
    void followTrack(int track);
    void giveBackFocus();
    void toggleInstrumentView(bool on);
    void onTempoEdited();
    void activateRenderedSelectedPad();

    JUCE_DECLARE_NON_COPYABLE(RootViewV2)
};
} // namespace quillon
