// The whole editor window as the plug-in and the standalone open it, and with its panels switched.
#include <juce_audio_processors/juce_audio_processors.h>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/PresetService.h"
#include "ui/shell/MorvaneAudioProcessorEditor.h"

namespace quillon::snapshot
{
namespace
{
// One processor per wrapper, kept for the tool's run: the editor scenes are built on it anew.
QuillonAudioProcessor& processorFor(juce::AudioProcessor::WrapperType type)
{
    static std::map<int, std::unique_ptr<QuillonAudioProcessor>> processors;
    auto& slot = processors[(int) type];
    if (slot == nullptr)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin(type);
        slot = std::make_unique<QuillonAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    }
    return *slot;
}

Scene editorScene(const juce::String& name, juce::AudioProcessor::WrapperType type,
                  std::function<void(RootViewV2&)> arrange = {})
{
    return { name, 1074, 563, [type, arrange](juce::Graphics& g) {
                MorvaneAudioProcessorEditor editor(processorFor(type));
                if (arrange)
                    arrange(*editor.getRootView());
                paintAt(g, editor, 0, 0);
            } };
}

const SceneRegistration registration({
    editorScene("editor-plugin", juce::AudioProcessor::wrapperType_VST3),
    editorScene("editor-standalone", juce::AudioProcessor::wrapperType_Standalone),
    editorScene("editor-fx-tab", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._beatEditor.selectTab(quillon::BeatEditorTab::fx); }),
    editorScene("editor-instrument", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    view._instrumentToggleButton.setToggleState(true, juce::dontSendNotification);
                    view._instrumentToggleButton.onClick();
                }),
    editorScene("editor-settings", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._checkShowSettingsView(); }),
    editorScene("editor-preset-browser", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showPresetBrowser(); }),
    editorScene("editor-genre-list", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showGenreBrowser(); }),
    editorScene("editor-randomiser", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._checkShowRandomiserView(); }),
    editorScene("editor-master-volume", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showMasterControlsOverlay(); }),
    editorScene("editor-export-overlay", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    view.onDidClickWaveButton();
                    auto& overlay = view._waveformExportOverlay;
                    overlay.audioState = WaveformExportOverlay::rendering;
                    overlay.midiState = WaveformExportOverlay::failed;
                    overlay.midiStatus = "Empty";
                    overlay.stemAvailable.fill(true);
                    overlay.stemAvailable[11] = false;
                    overlay.stemRendering[1] = true;
                    overlay.stemStatus[2] = "Muted";
                }),
    editorScene("editor-kit-panel", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showDrumKitView(); }),
    editorScene("editor-eq-editor", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showEqEditor(2); }),
    editorScene("editor-sample-browser", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    view._instrumentToggleButton.setToggleState(true, juce::dontSendNotification);
                    view._instrumentToggleButton.onClick();
                    view._showSampleBrowser(2);
                }),
    editorScene("editor-held-layers", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    view._projectState.getProjectState().setProperty("HeldTracks", 0xFFF, nullptr);
                    view.onDidChangeHeld();
                }),
    editorScene("editor-generating", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    view._projectState.setMessageLabel("Generating 12 tracks...");
                    view._projectState.superTemporaryState.setProperty("IsEventGenerationRunning", true, nullptr);
                }),
    editorScene("editor-preset-browser-user", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // Last, as it renames the shared project; saved in the tool's temporary user folder.
                    for (const auto* name : { "Late Night Groove", "My Kit Test" })
                        view._projectState.presetService->savePreset(name);
                    view._showPresetBrowser();
                }),
});
} // namespace
} // namespace quillon::snapshot
