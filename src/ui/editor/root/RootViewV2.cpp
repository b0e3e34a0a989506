/*
 * Builds the plugin's main view, lays out its children and connects them to the processor and the
 * project state. User input goes out through button callbacks and keyPressed to the RootActions
 * functions; changes come back through tree, project, undo and export listeners, which re-read the
 * stored state and refresh the widgets. Overlays live in owning slots and are created when opened.
 * Those that close from inside their own handlers are detached first and freed in a later message.
 * The destructor must undo each registration, since the processor and project state are only
 * referenced here.
 */
#include "ui/editor/root/RootViewV2.h"

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/PadMidiFile.h"
#include "model/Keys.h"
#include "model/PresetSaveTarget.h"
#include "model/PresetService.h"
#include "ui/browsers/GenreBrowserComponent.h"
#include "ui/browsers/PresetBrowserComponent.h"
#include "ui/browsers/RandomiserView.h"
#include "ui/shell/help/HelpTexts.h"
#include "ui/editor/root/MasterControlsOverlayView.h"
#include "ui/editor/root/RootActions.h"
#include "ui/editor/root/RootKeys.h"
#include "ui/shell/widgets/RootViewHelpers.h"
#include "ui/shell/theme/TopBarIcons.h"
#include "ui/shell/theme/Fonts.h"
#include "ui/shell/theme/LookAndFeelClearing.h"
#include "ui/shell/theme/Palette.h"
#include "ui/shell/widgets/ConfirmBoxPresenter.h"
#include "ui/shell/widgets/ProjectImages.h"
#include "ui/shell/widgets/FileChooserPresenter.h"

namespace quillon
{
namespace
{
constexpr std::array<int, 3> levelValues { 0, 2, 1 }; // Low, Mid, High as stored

// A component other than 1 or 2 counts as notes, here and in the tension version below.
const char* densityHelpKey(int component)
{
    return component == 1 ? "gen.density.locks" : component == 2 ? "gen.density.fx" : "gen.density.notes";
}

const char* tensionHelpKey(int component)
{
    return component == 1 ? "gen.tension.locks" : component == 2 ? "gen.tension.fx" : "gen.tension.notes";
}

// Shows an overlay over the whole root view in place of the one the slot held before.
template <typename Overlay>
void replaceOverlay(juce::Component& root, std::unique_ptr<Overlay>& slot, std::unique_ptr<Overlay> next)
{
    // Assigning to the slot destroys the old overlay at once, so it leaves the root first, and
    // this must not be called from inside the old overlay's own code. `next` must not be null.
    if (slot != nullptr)
        root.removeChildComponent(slot.get());
    slot = std::move(next);
    slot->setBounds(root.getLocalBounds());
    root.addAndMakeVisible(*slot);
    slot->toFront(false);
}

bool isExistingFile(const juce::String& path)
{
    // juce::File expects an absolute path, so empty and relative ones are turned away before one
    // is built.
    if (path.isEmpty() || ! juce::File::isAbsolutePath(path))
        return false;
    const juce::File file(path);
    return file.existsAsFile();
}
} // namespace

// Members are initialised in the header's declaration order, not in the order of this list. That
// matters for those built on other members, such as _exportBinding and _padStrip, which take
// _exportService.
RootViewV2::RootViewV2(QuillonAudioProcessor& processor, ProjectStateService& projectState)
    : _processor(processor), _projectState(projectState), _beatEditor(processor, projectState, this),
      _undoButton("undoButton", icons::undo), _redoButton("redoButton", icons::redo),
      _settingsButton("settingsButton", icons::settings), _midiModeButton("midiModeButton", icons::midiMode),
      _presetAddButton("presetAddButtonV2", icons::presetAdd),
      _previousPresetButton("previousPresetButtonV2", icons::previous),
      _nextPresetButton("nextPresetButtonV2", icons::next), _playStopButton("playStopButton", icons::play, icons::stop),
      _componentSelector("Notes", "Locks", "FX", this, helpText("gen.component"), { 0, 1, 2 }),
      _densitySelector("Low", "Mid", "High", this, helpText("gen.density.notes"), levelValues),
      _tensionSelector("Low", "Mid", "High", this, helpText("gen.tension.notes"), levelValues),
      _exportService(processor, projectState),
      _exportBinding(_waveformExportOverlay, _exportService,
                     [&processor](int pad) { return writePadMidiFile(processor, pad); }),
      _padStrip(processor, projectState, this, _exportService),
      _instrumentView(processor, projectState, _customLookAndFeel,
                      [this] { _projectState.setMessageLabel("Error: incompatible audio file format."); }),
      _instrumentToggleButton("instrumentToggleButton", icons::instrument), _volumeMeter(&processor),
      _fxPresetEditor(projectState), _projectStateTree(projectState.getProjectState())
{
    _wordmark.image = images::wordmarkMask();
    for (auto* group : { &_transportGroup, &_presetGroup })
    {
        // The group frames are only backdrops: they let clicks through and the buttons lie over
        // them.
        group->setInterceptsMouseClicks(false, false);
        group->setHighlighted(false);
    }
    _panelShadow.shadow = juce::DropShadow(juce::Colours::black.withAlpha((juce::uint8) 0x73), 40, { 0, 4 });
    _generateButton.setName("generateButton");
    for (int i = 0; i < 3; ++i)
        _layerSelector.tooltips[(size_t) i] = helpText(i == 0   ? "gen.layer.notes"
                                                       : i == 1 ? "gen.layer.locks"
                                                                : "gen.layer.fx");

    addAndMakeVisible(_volumeMeter);
    _volumeMeter.setOpaque(true);
    _volumeMeter.setTooltip(helpText("top.meter"));
    _presetAddButton.setTooltip(helpText("top.presetAdd"));
    _previousPresetButton.setTooltip(helpText("top.presetPrev"));
    _nextPresetButton.setTooltip(helpText("top.presetNext"));
    _presetSelectorButton.setTooltip(helpText("top.preset"));
    _undoButton.setTooltip(helpText("top.undo"));
    _redoButton.setTooltip(helpText("top.redo"));
    _settingsButton.setTooltip(helpText("top.settings"));
    _instrumentToggleButton.setTooltip(helpText("top.instrument"));
    _volumeMeter.startTimer(33);
    _volumeMeter.onClick = [this] { _showMasterControlsOverlay(); };
    // setLookAndFeel keeps a plain pointer to a member of this view; the destructor clears it
    // while that member still exists.
    _presetSelectorButton.setLookAndFeel(&_selectLookAndFeel);

    setUpGeneratorPanel();

    addAndMakeVisible(_beatEditor);
    addAndMakeVisible(_padStrip);
    // Added hidden: _updateFXPresetEditorVisibility decides when it shows.
    addChildComponent(_fxPresetEditor);
    installCallbacks();

    for (auto* child : std::initializer_list<juce::Component*> {
             &_undoButton, &_redoButton, &_settingsButton, &_wordmark, &_styleSelectorButton, &_densitySelector,
             &_tensionSelector, &_styleLabel, &_layerLabel, &_componentSelector, &_componentLabel, &_densityLabel,
             &_tensionLabel })
        addAndMakeVisible(child);

    // The instrument view is wired here but not added as a child; toggleInstrumentView attaches
    // and detaches it.
    _instrumentView.popupHost = this;
    _instrumentView.onShowDrumKits = [this] { _showDrumKitView(); };
    _instrumentView.onShowEqEditor = [this](int track) { _showEqEditor(track); };
    _instrumentView.onShowSampleBrowser = [this](int track) { _showSampleBrowser(track); };
    addAndMakeVisible(_instrumentToggleButton);
    // JUCE flips the toggle state before onClick runs, so the handler reads the new state.
    _instrumentToggleButton.setClickingTogglesState(true);
    _instrumentToggleButton.accentOnState = true;
    _instrumentToggleButton.onClick = [this] { toggleInstrumentView(_instrumentToggleButton.getToggleState()); };

    addAndMakeVisible(_messageLabel);
    addAndMakeVisible(_transportGroup);
    addAndMakeVisible(_generateButton);
    _generateButton.setTooltip(helpText("gen.generate"));
    _generateButton.textSource = [this] { return generateButtonTexts(_projectState); };
    _generateButton.onClick = [this] { startGeneration(_processor.beatGeneration); };

    setUpTopBar();
    updateGenerateButtonState();

    _projectState.temporaryState.addListener(this);
    _projectState.superTemporaryState.addListener(this);
    _projectStateTree.addListener(this);

    refreshPresetName();

    addAndMakeVisible(_midiModeButton);
    _midiModeButton.setClickingTogglesState(true);
    _midiModeButton.accentOnState = true;
    // Shown without a notification, so displaying the stored mode does not run the click handler
    // and store it again.
    _midiModeButton.setToggleState(_projectState.getMidiMode(), juce::dontSendNotification);
    _midiModeButton.setTooltip(helpText("top.midiMode"));
    _midiModeButton.onClick = [this] { setMidiMode(_projectState, _midiModeButton.getToggleState()); };

    _projectState.undoManager.addChangeListener(this);
    updateUndoButtons();

    _projectState.addListener(this);
    setWantsKeyboardFocus(true);
    // With `true` this view also hears the mouse events of its nested children.
    addMouseListener(this, true);

    // Runs before the callback below is set, so a pad already rendered when the view opens is
    // activated by this direct call.
    activateRenderedSelectedPad();
    // The processor outlives this view and the lambda holds `this`, so the destructor has to clear
    // it.
    _processor.padChangeCallback = [this](int pad, bool rendered) {
        if (rendered)
            onDidActivatePad(pad);
        else
            onDidSelectPad(pad);
    };
    _waveformExportOverlay.onDismiss = [this] { _dismissExportOverlay(); };
    _exportService.addListener(this);
}

RootViewV2::~RootViewV2()
{
    // Look-and-feel pointers are cleared in the body, before the members they point to are
    // destroyed. The instrument view and the overlays need their own calls because they may not be
    // children at this moment.
    theme::clearLookAndFeelRecursively(*this);
    theme::clearLookAndFeelRecursively(_instrumentView);
    if (_settingsView != nullptr)
        theme::clearLookAndFeelRecursively(*_settingsView);
    for (auto* overlay : std::initializer_list<juce::Component*> { _masterControlsOverlay.get(), _drumKitView.get(),
                                                                   _eqEditor.get(), _sampleBrowser.get() })
        if (overlay != nullptr)
            theme::clearLookAndFeelRecursively(*overlay);

    // From here on everything that could call back into this view is disconnected: listeners,
    // timers and the processor's pad callback.
    _exportService.removeListener(this);
    _beatEditor.exportButton.stopTimer();

    removeMouseListener(this);
    _projectState.temporaryState.removeListener(this);
    _projectStateTree.removeListener(this);
    _projectState.superTemporaryState.removeListener(this);
    _projectState.undoManager.removeChangeListener(this);
    _projectState.removeListener(this);
    _processor.padChangeCallback = nullptr;
    _volumeMeter.stopTimer();
}

bool RootViewV2::isStandalone() const { return _processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone; }

//==================================================================================================
void RootViewV2::setUpGeneratorPanel()
{
    // The stored mask is shown before onChange is set, so this first display cannot be written
    // back.
    refreshLayerChips();
    _layerSelector.onChange = [this](int mask) { setPadLayers(_projectState, mask); };

    styleCaptionLabel(_densityLabel, "Density");
    styleCaptionLabel(_tensionLabel, "Tension");
    _densityLabel.setJustificationType(juce::Justification::centredRight);
    _tensionLabel.setJustificationType(juce::Justification::centredRight);
    styleCaptionLabel(_componentLabel, "Component");
    _componentSelector.showValue(_selectedComponent);
    _updateLevelSelectors();
    styleCaptionLabel(_styleLabel, "Style");
    styleCaptionLabel(_layerLabel, "Generate");

    _messageLabel.setJustificationType(juce::Justification::centred);
    _messageLabel.setFont(theme::Fonts::regular(13.5f));
    _messageLabel.setText(getMessageLabel(_projectState), juce::dontSendNotification);
    _messageLabel.setColour(juce::Label::textColourId, theme::Palette::textMuted);

    _styleSelectorButton.setLookAndFeel(&_selectLookAndFeel);
    refreshGenre();
    _styleSelectorButton.setTooltip(helpText("gen.style"));
}

void RootViewV2::setUpTopBar()
{
    _settingsButton.onClick = [this] { _checkShowSettingsView(); };
    _undoButton.onClick = [this] { undoStep(_projectState); };
    _redoButton.onClick = [this] { redoStep(_projectState); };

    _syncButton.setClickingTogglesState(true);
    _syncButton.accentOnState = true;
    _syncButton.roundShape = true;
    for (auto* button : { &_playStopButton, &_presetAddButton, &_previousPresetButton, &_nextPresetButton })
        button->roundShape = true;
    // Sync and the internal transport exclude each other. The play button is disabled while sync
    // is on, and it is shown as stopped after either change, since turning sync off also clears
    // the playing flag.
    _syncButton.onClick = [this] {
        const bool on = _syncButton.getToggleState();
        setSyncEnabled(_processor, _projectState, on);
        _playStopButton.setEnabled(! on);
        _playStopButton.setToggleState(false, juce::dontSendNotification);
    };
    addAndMakeVisible(_syncButton);
    _syncButton.setTooltip(helpText("top.sync"));

    _playStopButton.showsOnState = true;
    _playStopButton.onClick = [this] {
        // The shown state comes from the flag togglePlayback really set, not from the button's own
        // idea of it.
        _playStopButton.setToggleState(togglePlayback(_processor), juce::dontSendNotification);
    };
    addAndMakeVisible(_playStopButton);
    _playStopButton.setTooltip(helpText("top.play"));
    refreshTransport();

    if (isStandalone())
    {
        _tempoLabel.setText(tempoText(_processor.internalTempo.load()), juce::dontSendNotification);
        // Single and double clicks both start editing; the last argument keeps typed text when the
        // field loses focus instead of discarding it.
        _tempoLabel.setEditable(true, true, false);
        _tempoLabel.setJustificationType(juce::Justification::centred);
        _tempoLabel.setFont(theme::Fonts::semiBold(15.0f));
        _tempoLabel.setColour(juce::Label::textColourId, theme::Palette::textPrimary);
        _tempoLabel.setColour(juce::Label::backgroundColourId, theme::Palette::surface);
        _tempoLabel.setColour(juce::Label::outlineColourId, theme::Palette::outline);
        _tempoLabel.setColour(juce::Label::textWhenEditingColourId, theme::Palette::textPrimary);
        _tempoLabel.setColour(juce::Label::backgroundWhenEditingColourId, theme::Palette::surfaceRaised);
        _tempoLabel.setColour(juce::Label::outlineWhenEditingColourId, theme::Palette::accent);
        _tempoLabel.setTooltip(helpText("top.tempo"));
        _tempoLabel.onTextChange = [this] { onTempoEdited(); };
        addAndMakeVisible(_tempoLabel);

        styleCaptionLabel(_bpmLabel, "BPM");
        _bpmLabel.setFont(theme::Fonts::regular(10.0f, 0.1f));
        _bpmLabel.setInterceptsMouseClicks(false, false);
        addAndMakeVisible(_bpmLabel);
    }

    addAndMakeVisible(_layerSelector);
    addAndMakeVisible(_presetGroup);
    addAndMakeVisible(_presetAddButton);
    addAndMakeVisible(_presetSelectorButton);
    addAndMakeVisible(_previousPresetButton);
    addAndMakeVisible(_nextPresetButton);
    // The preset lambdas capture the service object itself, not this local reference, so the
    // service must live as long as the buttons.
    auto& presets = *_projectState.presetService;
    _presetAddButton.onClick = [this] { _savePreset(); };
    _previousPresetButton.onClick = [this, &presets] {
        // The result is not needed: if nothing was loaded, the refresh simply shows the unchanged
        // name.
        stepPreset(presets, -1);
        refreshPresetName();
    };
    _nextPresetButton.onClick = [this, &presets] {
        stepPreset(presets, 1);
        refreshPresetName();
    };
    _presetSelectorButton.onClick = [this] { _showPresetBrowser(); };
    _styleSelectorButton.onClick = [this] { _showGenreBrowser(); };
}

void RootViewV2::installCallbacks()
{
    onCopyPad = [this](int pad) { BeatThumbnailContainerView::copyPad(_projectState, pad); };
    onPastePad = [this](int pad) { BeatThumbnailContainerView::pastePad(_projectState, pad); };
    // Picking a pad in the FX preset editor takes the same road as a click on its thumbnail, once
    // the index is known to be in the strip.
    _fxPresetEditor.onSelectPad = [this](int pad) {
        if (pad >= 0 && pad < _padStrip.getNumPads())
            _padStrip.onDidClickThumbnail(pad);
    };
    // The flag is ignored because the visibility also depends on the beat editor and the
    // instrument button; all of them are read again.
    _beatEditor.onFxTabChanged = [this](bool) { _updateFXPresetEditorVisibility(); };
    _beatEditor.onFxRowPicked = [this](int row, int preset) { _fxPresetEditor.showRowAndPreset(row, preset); };
    _beatEditor.onDidSelectLockTrack = [this](int track) { followTrack(track); };
    // The other direction of onFxRowPicked: a preset chosen in the editor is written to its FX
    // row, 0 to 3, and the lanes are redrawn to show it.
    _fxPresetEditor.onPresetSelected = [this](int row, int preset) {
        if (row < 0 || row > 3)
            return;
        _beatEditor.setFXRowPreset(row, preset);
        _beatEditor.repaintFXLanes();
    };
}

//==================================================================================================
void RootViewV2::_updateLevelSelectors()
{
    // Both selectors serve all three components, so their values and their help texts have to
    // change together.
    _densitySelector.showValue(_projectState.getGenerationLevel(_selectedComponent, false));
    _tensionSelector.showValue(_projectState.getGenerationLevel(_selectedComponent, true));
    _densitySelector.setSegmentTooltip(helpText(densityHelpKey(_selectedComponent)));
    _tensionSelector.setSegmentTooltip(helpText(tensionHelpKey(_selectedComponent)));
}

void RootViewV2::updateGenerateButtonState()
{
    // A missing flag counts as not running. The disabled button also blocks the G key, because
    // keyPressed checks isEnabled.
    const bool running = (bool) _projectState.superTemporaryState.getProperty(keys::IsEventGenerationRunning, false);
    _generateButton.setRunning(running);
    _generateButton.setEnabled(! running);
    const float alpha = running ? 0.5f : 1.0f;
    if (_generateButton.getAlpha() != alpha)
        _generateButton.setAlpha(alpha);
}

void RootViewV2::updateUndoButtons()
{
    _undoButton.setEnabled(_projectState.undoManager.canUndo());
    _redoButton.setEnabled(_projectState.undoManager.canRedo());
}

void RootViewV2::refreshPresetName()
{
    const auto name = _projectState.presetService->presetName.toString();
    if (_presetSelectorButton.getButtonText() != name)
        _presetSelectorButton.setButtonText(name);
}

void RootViewV2::refreshGenre()
{
    _styleSelectorButton.setButtonText(_projectState.getPromptGenre(_projectState.getSelectedPrompt()));
}

void RootViewV2::refreshTransport()
{
    // A view made over a running processor (an editor reopened, a theme switch) or a load shows
    // the processor's own state.
    const bool synced = _processor.transportView.isSyncEnabled();
    // The play button's enabled state must match the sync flag, since keyPressed reads it to
    // decide whether Space is handled here.
    _syncButton.setToggleState(synced, juce::dontSendNotification);
    _playStopButton.setEnabled(! synced);
    _playStopButton.setToggleState(! synced && _processor.transportView.isPlaying(), juce::dontSendNotification);
}

void RootViewV2::followProjectStateTree()
{
    // A load or a preset puts a new "ProjectState" node in place: its changes reach us only when we
    // listen to it.
    const auto current = _projectState.getProjectState();
    // ValueTree's == asks whether both refer to the same node, not whether their contents match,
    // so a loaded state with equal values is still followed.
    if (current == _projectStateTree)
        return;
    // The listener leaves the old node before the handle moves on; afterwards there would be no
    // handle to remove it through.
    _projectStateTree.removeListener(this);
    _projectStateTree = current;
    _projectStateTree.addListener(this);
}

void RootViewV2::refreshLayerChips() { _layerSelector.showMask(getPadLayers(_projectState)); }

void RootViewV2::onTempoEdited()
{
    // The field is rewritten from the parsed result, so an entry such as "500" shows as the limit
    // of 300, and a useless one goes back to the running tempo.
    const double tempo = parseTempoEntry(_tempoLabel.getText(), _processor.internalTempo.load());
    _processor.internalTempo = tempo;
    _tempoLabel.setText(tempoText(tempo), juce::dontSendNotification);
}

void RootViewV2::toggleInstrumentView(bool on)
{
    if (on)
    {
        // The instrument view takes the pad strip's place, so one of the two is visible at a time,
        // and the thumbnail timer runs only while it shows.
        _padStrip.setVisible(false);
        addAndMakeVisible(_instrumentView);
        _instrumentView.setBounds(_padStrip.getBounds());
        _instrumentView.thumbnails.startTimer(33);
        _instrumentView.selectTrack(_processor.selectedInstrument);
        _instrumentView.toFront(false);
        // The instrument view was just brought to the front, so an open EQ editor has to be raised
        // over it again.
        if (_eqEditor != nullptr)
            _eqEditor->toFront(false);
    }
    else
    {
        // The sample browser covers the same rectangle and would otherwise stay over the returning
        // pad strip.
        _closeSampleBrowser();
        removeChildComponent(&_instrumentView);
        _instrumentView.setVisible(false);
        _instrumentView.thumbnails.stopTimer();
        _padStrip.setVisible(true);
    }
    // This reads the toggle button and not `on`, so the button must already hold the new state
    // when this method is called.
    _updateFXPresetEditorVisibility();
}

void RootViewV2::activateRenderedSelectedPad()
{
    const int pad = _projectState.getSelectedBeat();
    // The range test comes first because the pad number indexes the array of rendered files.
    if (pad >= 0 && pad < kNumPads && isExistingFile(_projectState.renderedBeatFiles[(size_t) pad]))
        onDidActivatePad(pad);
}

//==================================================================================================
void RootViewV2::_checkShowSettingsView()
{
    // An earlier settings view may still be in the slot; its look and feel is cleared before the
    // replacement destroys it.
    if (_settingsView != nullptr)
        theme::clearLookAndFeelRecursively(*_settingsView);
    replaceOverlay(*this, _settingsView,
                   std::make_unique<SettingsContainerView>(std::make_unique<AboutComponent>(
                       _projectState, _processor.settings, [this] { _processor.engineHost.reloadMachineEngine(); },
                       [this] { _closeSettingsView(); })));
}

void RootViewV2::_closeSettingsView()
{
    if (_settingsView == nullptr)
        return;
    removeChildComponent(_settingsView.get());
    // The close button that called us belongs to the view; it goes once the click has returned.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<RootViewV2>(this)] {
        // If settings were opened again before this message arrives, the slot holds a new view
        // with a parent, and that one must stay.
        if (safe != nullptr && safe->_settingsView != nullptr && safe->_settingsView->getParentComponent() == nullptr)
            safe->_settingsView.reset();
    });
}

void RootViewV2::_showPresetBrowser()
{
    // Button and frame stay lit while the browser is open; the close action passed below turns
    // both off.
    _presetSelectorButton.setToggleState(true, juce::dontSendNotification);
    _presetGroup.setHighlighted(true);
    const auto panel = _presetGroup.getBounds();
    auto browser = std::make_unique<PresetBrowserContainerView>(
        juce::Rectangle<int>(panel.getX(), panel.getBottom(), panel.getWidth() + 1, 228), [this] {
            _presetSelectorButton.setToggleState(false, juce::dontSendNotification);
            _presetGroup.setHighlighted(false);
        });
    browser->setContent(std::make_unique<PresetBrowserComponent>(*_projectState.presetService));
    replaceOverlay(*this, _presetBrowser, std::move(browser));
}

void RootViewV2::_showGenreBrowser()
{
    _styleSelectorButton.setToggleState(true, juce::dontSendNotification);
    const auto button = _styleSelectorButton.getBounds();
    const int height = GenreBrowserContainerView::contentHeight;
    // Opens upwards: its bottom edge meets the top of the style button, and it is 4 pixels
    // narrower on each side, so 142 wide for a 150 button.
    auto browser = std::make_unique<GenreBrowserContainerView>(
        _projectState, juce::Rectangle<int>(button.getX() + 4, button.getY() - height, button.getWidth() - 8, height),
        [this] { _styleSelectorButton.setToggleState(false, juce::dontSendNotification); });
    browser->setContent(std::make_unique<GenreBrowserComponent>(_projectState, browser.get()));
    replaceOverlay(*this, _genreBrowser, std::move(browser));
}

void RootViewV2::_checkShowRandomiserView()
{
    auto container = std::make_unique<RandomiserContainerView>(_processor, _projectState, [] {});
    container->setContent(std::make_unique<RandomiserView>(_processor, _projectState),
                          RandomiserContainerView::panelBounds());
    // The content's refresh timer is started here, about 30 times a second.
    container->getContent()->startTimer(33);
    replaceOverlay(*this, _randomiser, std::move(container));
}

void RootViewV2::_showMasterControlsOverlay()
{
    // A further click on the meter while the popup exists changes nothing.
    if (_masterControlsOverlay != nullptr)
        return;
    // The popup removes itself from this view before it runs this action, so only the slot has to
    // be emptied.
    _masterControlsOverlay = std::make_unique<MasterControlsOverlayView>(
        _processor, _volumeMeter.getBounds(), getWidth(), [this] { _masterControlsOverlay.reset(); });
    _masterControlsOverlay->setBounds(getLocalBounds());
    addAndMakeVisible(*_masterControlsOverlay);
    _masterControlsOverlay->toFront(false);
}

void RootViewV2::giveBackFocus()
{
    // A component that is not on screen cannot take the focus. The root needs it back after an
    // overlay closes so that keyPressed gets the shortcuts again.
    if (isShowing())
        grabKeyboardFocus();
}

void RootViewV2::_showSampleBrowser(int track)
{
    if (_sampleBrowser != nullptr)
        return;
    // Changing the track inside the browser calls followTrack, so the instrument view and the
    // processor's selected track move with it.
    _sampleBrowser = std::make_unique<SampleFileBrowserView>(
        _processor, track, [this] { _closeSampleBrowser(); }, [this](int shown) { followTrack(shown); },
        [this] { onSampleLoaded(); }, nullptr, juce::File());
    _sampleBrowser->setBounds(_padStrip.getBounds());
    addAndMakeVisible(*_sampleBrowser);
    if (_eqEditor != nullptr)
        _eqEditor->toFront(false);
    // Focus is asked for last, once the browser is a visible child.
    _sampleBrowser->takeFocus();
}

void RootViewV2::_closeSampleBrowser()
{
    if (_sampleBrowser == nullptr)
        return;
    removeChildComponent(_sampleBrowser.get());
    // The slot is empty right after the move, so a browser can be opened again at once. The
    // leaving one stays alive until the posted message, because the close may come from its own
    // event handler.
    std::shared_ptr<SampleFileBrowserView> leaving(std::move(_sampleBrowser));
    juce::MessageManager::callAsync([leaving]() mutable { leaving.reset(); });
    giveBackFocus();
}

void RootViewV2::followTrack(int track)
{
    // The processor's value is what toggleInstrumentView restores when the instrument view is
    // shown again, so it is stored even while that view is hidden.
    _processor.selectedInstrument = track;
    _instrumentView.selectTrack(track);
}

void RootViewV2::onSampleLoaded()
{
    _instrumentView.refresh();
    _instrumentView.editView.refreshMode();
    _instrumentView.updateMidiModeButton();
}

void RootViewV2::_showEqEditor(int track)
{
    // One EQ editor at a time: while it is open, a request for another track is ignored.
    if (_eqEditor != nullptr)
        return;
    _eqEditor = std::make_unique<EqEditorView>(
        _processor, _projectState, track,
        [this] {
            removeChildComponent(_eqEditor.get());
            _eqEditor.reset();
            giveBackFocus();
        },
        [this](int shown) { followTrack(shown); });
    resized(); // its rectangle follows the beat editor and the pad strip
    addAndMakeVisible(*_eqEditor);
    _eqEditor->takeFocus();
}

void RootViewV2::_showDrumKitView()
{
    if (_drumKitView != nullptr)
        return;
    _drumKitView = std::make_unique<DrumKitContainerView>(_processor, [this] { _closeDrumKitView(); });
    _drumKitView->setBounds(getLocalBounds());
    addAndMakeVisible(*_drumKitView);
    // The kit view inside the container takes the focus, not the container, so it has to be
    // visible in the tree first.
    _drumKitView->kitView.grabKeyboardFocus();
}

void RootViewV2::_closeDrumKitView()
{
    if (_drumKitView == nullptr)
        return;
    removeChildComponent(_drumKitView.get());
    _drumKitView.reset();
    giveBackFocus();
}

void RootViewV2::_savePreset()
{
    auto& presets = *_projectState.presetService;
    showSaveDialogAsync({ "Save preset", presets.presetsFolder, juce::String("*") + PresetService::fileExtension },
                        _presetFileChooser,
                        [safe = juce::Component::SafePointer<RootViewV2>(this)](const juce::File& chosen) {
                            if (safe == nullptr)
                                return;
                            // An empty file means the dialog was cancelled.
                            if (chosen == juce::File())
                            {
                                safe->refreshPresetName();
                                return;
                            }
                            const auto target = presetSaveTarget(*safe->_projectState.presetService, chosen);
                            // Without the flag the preset is written straight away, and a refused
                            // target also goes this way: savePresetAs turns its reason into the
                            // message shown. With the flag set, the user is asked before a file is
                            // replaced.
                            if (! target.replacesUnasked)
                            {
                                safe->_writePreset(target);
                                return;
                            }
                            // The question is asynchronous too, so the view is checked once more
                            // in its answer. The target is captured by value because this function
                            // has returned by then.
                            showConfirmBoxAsync(replaceFileQuestion("Replace preset", target.file), safe.getComponent(),
                                                [safe, target](bool confirmed) {
                                                    if (safe == nullptr)
                                                        return;
                                                    if (confirmed)
                                                        safe->_writePreset(target);
                                                    else
                                                        safe->refreshPresetName();
                                                });
                        });
}

void RootViewV2::_writePreset(const PresetSaveTarget& target)
{
    const auto result = savePresetAs(*_projectState.presetService, target);
    if (result.failed())
        _projectState.setMessageLabel(result.getErrorMessage());
    // Runs after success and failure alike, so the button shows the name the service really holds.
    refreshPresetName();
}

bool RootViewV2::isSettingsViewShowing() const
{
    // A closed settings view stays in the slot until its posted deletion, so a filled slot alone
    // does not mean it is showing.
    return _settingsView != nullptr && _settingsView->getParentComponent() == this;
}

//==================================================================================================
void RootViewV2::resized()
{
    // The wordmark and the panels below the top bar are moved up by this offset, while the top
    // bar's groups use fixed positions. Many boxes are derived from ones set earlier, so the order
    // of the calls matters.
    const int top = _layoutTopOffset;
    const int half = getWidth() / 2;
    const bool standalone = isStandalone();

    _wordmark.setBounds(24, 50 - top, 135, 30);
    _beatEditor.setBounds(20, 109 - top, 538, 344);
    // The beat editor ends at 20 + 538 = 558, so the strip spans 588 to 1040; the level selectors
    // and the settings button align to that right edge.
    _padStrip.setBounds(_beatEditor.getRight() + 30, 109 - top, 452, _beatEditor.getHeight());
    _generateButton.setBounds(half - 100, 502 - top, 200, 51);
    _messageLabel.setBounds(half - 150, 565 - top, 300, 20);
    _styleLabel.setBounds(20, 494 - top, 150, 14);
    _styleSelectorButton.setBounds(20, 515 - top, 150, 31);
    _layerLabel.setBounds(218, 494 - top, 168, 14);
    _layerSelector.setBounds(218, 515 - top, 168, 31);
    _componentLabel.setBounds(half + 140, 494 - top, 156, 14);
    _componentSelector.setBounds(half + 140, 515 - top, 156, 31);
    _densitySelector.setBounds(_padStrip.getRight() - 123, 501 - top, 123, 24);
    _tensionSelector.setBounds(_padStrip.getRight() - 123, 529 - top, 123, 24);
    _densityLabel.setBounds(_padStrip.getRight() - 187, 501 - top, 58, 24);
    _tensionLabel.setBounds(_padStrip.getRight() - 187, 529 - top, 58, 24);
    // Has to follow the strip's setBounds, because it places the FX preset editor over the strip.
    _updateFXPresetEditorVisibility();

    _presetGroup.setBounds(_wordmark.getRight() + 24, 13, 275, 42);
    // The standalone frame is 48 pixels wider to hold the tempo field.
    _transportGroup.setBounds(_presetGroup.getRight() + 36, _presetGroup.getY(), standalone ? 147 : 99, 42);
    _syncButton.setBounds(_transportGroup.getX() + 6, _transportGroup.getY() + _transportGroup.getHeight() / 2 - 12, 46,
                          24);
    // The play button lands at the same x both ways: the frame starts at 494, so 641 - 91 and 593
    // - 43 are both 550.
    _playStopButton.setBounds(_transportGroup.getRight() - (standalone ? 91 : 43),
                              (int) (_presetGroup.getY() + _presetGroup.getHeight() / 2 - 18.5 + 2), 37, 37);
    if (standalone)
    {
        _tempoLabel.setBounds(_playStopButton.getRight() + 4, _transportGroup.getY() + 6, 38, 20);
        _bpmLabel.setBounds(_tempoLabel.getX(), _tempoLabel.getBottom() + 1, _tempoLabel.getWidth(), 12);
    }
    const int buttonY = _presetGroup.getY() + 1;
    _undoButton.setBounds(_transportGroup.getRight() + 27, buttonY, 40, 40);
    _redoButton.setBounds(_undoButton.getRight() + 2, buttonY, 40, 40);
    _instrumentToggleButton.setBounds(_redoButton.getRight() + 40, buttonY, 40, 40);
    _midiModeButton.setBounds(_instrumentToggleButton.getRight() + 4, buttonY, 40, 40);
    _settingsButton.setBounds(_padStrip.getRight() - 40, buttonY, 40, 40);
    const int m = _midiModeButton.getRight();
    // Centres the 80-pixel meter in the gap between the MIDI and settings buttons. In the
    // standalone layout the gap is 874 to 1000, so x is 63 + 874 - 40 = 897.
    _volumeMeter.setBounds((int) ((_settingsButton.getX() - m) * 0.5 + m - 40),
                           _playStopButton.getY() + _playStopButton.getHeight() / 2 - 11, 80, 20);
    const int c = _presetGroup.getY() + _presetGroup.getHeight() / 2;
    _presetAddButton.setBounds(_wordmark.getRight() + 31, c - 16, 31, 31);
    _presetSelectorButton.setBounds(_wordmark.getRight() + 67, c - 15, 150, 30);
    _previousPresetButton.setBounds(_wordmark.getRight() + 223, c - 16, 31, 31);
    _nextPresetButton.setBounds(_wordmark.getRight() + 260, c - 16, 31, 31);

    if (_instrumentView.isVisible())
        _instrumentView.setBounds(_padStrip.getBounds());
    if (_eqEditor != nullptr)
    {
        // Covers the beat editor and the pad strip together; if one of them is empty the other is
        // used alone.
        auto r = _beatEditor.getBounds().isEmpty() ? _padStrip.getBounds()
                 : _padStrip.getBounds().isEmpty() ? _beatEditor.getBounds()
                                                   : _beatEditor.getBounds().getUnion(_padStrip.getBounds());
        // Makes the bottom margin equal to the left one: with x at 20 the editor ends 20 pixels
        // above the window's lower edge.
        r.setBottom(getHeight() - r.getX());
        _eqEditor->setBounds(r);
    }
    if (_sampleBrowser != nullptr)
        _sampleBrowser->setBounds(_padStrip.getBounds());
}

void RootViewV2::_updateFXPresetEditorVisibility()
{
    // The FX preset editor needs the FX tab, a visible beat editor and the instrument view
    // switched off, as it shares the strip's area with that view.
    const bool show =
        _beatEditor.isFXTabShown() && _beatEditor.isVisible() && ! _instrumentToggleButton.getToggleState();
    // The thumbnails lie where the editor goes, so they are hidden while it shows and come back
    // when it does not.
    for (int pad = 0; pad < _padStrip.getNumPads(); ++pad)
        _padStrip.getThumbnail(pad).setVisible(! show);
    _fxPresetEditor.setVisible(show);
    if (! show)
        return;
    _fxPresetEditor.setBounds(_padStrip.getX(), _padStrip.getY(), _padStrip.getWidth(),
                              std::max(0, _padStrip.padsAreaHeight));
    // Keeps the row within the four FX rows before it is used to look up a preset.
    const int row = juce::jlimit(0, 3, _beatEditor.getSelectedFXRow());
    _fxPresetEditor.showRowAndPreset(row, _beatEditor.getFXRowPreset(row));
    _fxPresetEditor.toFront(false);
    if (_eqEditor != nullptr)
        _eqEditor->toFront(false);
}

void RootViewV2::paint(juce::Graphics& g)
{
    g.fillAll(theme::Palette::windowBackground);
    const auto b = _beatEditor.getBounds().toFloat();
    // The shadow is painted by the parent because it falls outside the beat editor's own bounds.
    // An editor without an area gets none.
    if (b.getWidth() > 0.0f && b.getHeight() > 0.0f)
        _panelShadow.draw(g, b, 12.0f);
}

//==================================================================================================
bool RootViewV2::keyPressed(const juce::KeyPress& key)
{
    const int pad = _projectState.getSelectedBeat();
    // The play button is disabled exactly while sync is on, so its state serves as the sync flag.
    switch (rootKeyAction(key, ! _playStopButton.isEnabled()))
    {
        // Returning false passes the key on; the actions below return true even when they find
        // nothing to do, so G during a running generation is still consumed.
        case RootKeyAction::none: return false;
        case RootKeyAction::copyPad:
            if (onCopyPad)
                onCopyPad(pad);
            return true;
        case RootKeyAction::pastePad:
            if (onPastePad)
                onPastePad(pad);
            return true;
        case RootKeyAction::undo: undoStep(_projectState); return true;
        case RootKeyAction::redo: redoStep(_projectState); return true;
        case RootKeyAction::generate:
            // Posted like a click, so the key and the button take the same road.
            if (_generateButton.isEnabled())
                _generateButton.triggerClick();
            return true;
        case RootKeyAction::playStop: _playStopButton.triggerClick(); return true;
    }
    return false;
}

void RootViewV2::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // JUCE calls this on the thread that wrote the property, but components belong to the message
    // thread. The work is therefore a closure that either runs now or is posted, with a safe
    // pointer in case the view goes first.
    auto handle = [safe = juce::Component::SafePointer<RootViewV2>(this), property] {
        if (safe == nullptr)
            return;
        // Only the property name decides, since this view listens to several trees. Each branch
        // reads the current value again, so a posted call shows the newest state and not the one
        // at the time of the change.
        if (property == keys::IsEventGenerationRunning)
            safe->updateGenerateButtonState();
        else if (property == keys::MessageLabel)
            safe->_messageLabel.setText(getMessageLabel(safe->_projectState), juce::dontSendNotification);
        else if (property == keys::PadLayers)
            safe->refreshLayerChips();
        else if (property == keys::PromptGenre)
            safe->refreshGenre();
        else if (property == keys::presetName)
            safe->refreshPresetName();
    };
    juce::ignoreUnused(tree);
    if (juce::MessageManager::existsAndIsCurrentThread())
        handle();
    else
        juce::MessageManager::callAsync(std::move(handle));
}

void RootViewV2::onDidSelectSegment(int value, SegmentedSelectorView* sender)
{
    if (sender == &_componentSelector)
    {
        // Switching the component stores nothing in the project; it only chooses whose levels the
        // two selectors show and edit.
        _selectedComponent = value;
        _updateLevelSelectors();
    }
    else if (sender == &_densitySelector || sender == &_tensionSelector)
    {
        setGenerationLevel(_projectState, _selectedComponent, sender == &_tensionSelector, value);
    }
}

void RootViewV2::onDidClickRandomiserButton() { _checkShowRandomiserView(); }

void RootViewV2::onDidClickWaveButton()
{
    const int pad = _projectState.getSelectedBeat();
    if (pad < 0 || pad >= kNumPads)
        return;
    // The binding is opened for the pad before the panel becomes visible, so it appears with that
    // pad's state and the stems that have notes.
    _exportBinding.open(pad, stemsWithNotes(_projectState, pad));
    _waveformExportOverlay.setBounds(getLocalBounds());
    _waveformExportOverlay.setVisible(true);
    // addChildComponent leaves the visible flag set above as it is. Having a parent is what
    // onDidActivatePad takes as the sign that the panel is open.
    addChildComponent(_waveformExportOverlay);
    _waveformExportOverlay.toFront(false);
}

void RootViewV2::onDidActivatePad(int pad)
{
    // A pad from outside (a loaded state, a host) must not index the pad arrays.
    if (pad < 0 || pad >= kNumPads)
        return;
    _processor.padAudio.audioSlot.store(pad);
    // While the export panel is open the user works on its pad: only the playing pad is noted.
    if (_waveformExportOverlay.getParentComponent() != nullptr)
        return;
    // The panel is not attached here, but the call still closes the binding, enables the export
    // button and stops its spin.
    _dismissExportOverlay();
    // The trim is kept in decibels and the audio side reads a linear gain, so it is converted when
    // the pad becomes active.
    _processor.padAudio.slotGain[(size_t) pad].store(padTrimGain(_projectState.padTrims[(size_t) pad]));
}

void RootViewV2::onDidSelectPad(int)
{
    _dismissExportOverlay();
    _beatEditor.setVisible(true);
}

void RootViewV2::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // Other broadcasters are ignored; the two updates below only depend on the undo history.
    if (source != &_projectState.undoManager)
        return;
    updateUndoButtons();
    clearStalePresetLoadStatus(_projectState);
}

void RootViewV2::onDidSetProjectState()
{
    // Comes first, so that changes made from now on are heard from the new project node. The
    // remaining calls bring each widget in line with the loaded values, which sent no property
    // changes from the old node.
    followProjectStateTree();
    _dismissExportOverlay();
    refreshPresetName();
    onDidChangePrompt(_projectState.getSelectedPrompt());
    _midiModeButton.setToggleState(_projectState.getMidiMode(), juce::dontSendNotification);
    refreshTransport();
    activateRenderedSelectedPad();
    onSampleLoaded(); // the sound editor's mode and pages follow the loaded routings
}

void RootViewV2::onDidChangeHeld()
{
    const auto held = heldLayers(_projectState);
    for (int i = 0; i < 3; ++i)
        _layerSelector.setLayerHeld(i, held[(size_t) i]);
}

void RootViewV2::onDidChangePrompt(int)
{
    // The index is not used: the refreshes ask the project state for the selected prompt
    // themselves.
    refreshGenre();
    _updateLevelSelectors();
    refreshLayerChips();
    onDidChangeHeld();
}

void RootViewV2::onDidStartExport()
{
    // Disabled until the export finishes or the panel is dismissed, so a second click cannot reach
    // it meanwhile.
    _beatEditor.exportButton.setEnabled(false);
    startWaveSpin();
}

void RootViewV2::onDidFinishExport()
{
    _beatEditor.exportButton.setEnabled(true);
    stopWaveSpin();
}

void RootViewV2::startWaveSpin()
{
    auto& button = _beatEditor.exportButton;
    // The running timer doubles as the "is spinning" flag, so a repeated start does not jump the
    // icon back to its first angle.
    if (button.isTimerRunning())
        return;
    button.rotation = 0.0f;
    button.startTimer(16);
    button.repaint();
}

void RootViewV2::stopWaveSpin()
{
    auto& button = _beatEditor.exportButton;
    if (! button.isTimerRunning())
        return;
    // The icon returns to its upright position before the last repaint.
    button.rotation = 0.0f;
    button.stopTimer();
    button.repaint();
}

void RootViewV2::_dismissExportOverlay()
{
    // Usable in any state, also when the panel is not open. Binding, panel, export button and spin
    // are each brought back to rest, so callers need no check of their own.
    _exportBinding.close();
    if (_waveformExportOverlay.getParentComponent() != nullptr)
        removeChildComponent(&_waveformExportOverlay);
    _waveformExportOverlay.setVisible(false);
    _beatEditor.exportButton.setEnabled(true);
    stopWaveSpin();
}

void RootViewV2::onDidChangePresetName() { refreshPresetName(); }
} // namespace quillon
