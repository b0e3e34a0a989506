// The whole editor window as the plug-in and the standalone open it, and with its panels switched.
#include <juce_audio_processors/juce_audio_processors.h>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/PresetService.h"
#include "ui/instrument/EqEditorView.h"
#include "ui/editor/MorvaneAudioProcessorEditor.h"

#include <cmath>

namespace quillon::snapshot
{
namespace
{
// One processor per wrapper, kept for the tool's run: the editor scenes are built on it anew.
QuillonAudioProcessor& processorFor(juce::AudioProcessor::WrapperType type)
{
    // Keyed by wrapper type. Map entries do not move when others are added, so a reference
    // returned earlier stays valid.
    static std::map<int, std::unique_ptr<QuillonAudioProcessor>> processors;
    // Indexing inserts a null pointer for a type not seen before, which is the sign to build its
    // processor below.
    auto& slot = processors[(int) type];
    if (slot == nullptr)
    {
        // JUCE's AudioProcessor constructor picks up this type, so it has to be set before the
        // processor is made. Setting it after construction would have no effect on that processor.
        juce::AudioProcessor::setTypeOfNextNewPlugin(type);
        slot = std::make_unique<QuillonAudioProcessor>();
        // Put back to undefined so that processors built later by other scenes do not take on this
        // wrapper type.
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    }
    return *slot;
}

// Only describes the scene; the processor and editor are made when the scene is painted. The
// lambda captures type and arrange by value because it outlives this call.
Scene editorScene(const juce::String& name, juce::AudioProcessor::WrapperType type,
                  std::function<void(RootViewV2&)> arrange = {})
{
    return { name, 1074, 563, [type, arrange](juce::Graphics& g) {
                // The editor lasts for one painting, but its processor is shared by the scenes of
                // the same type. What an arrange function writes to the view goes away with the
                // editor; what it writes to the project state or parameters is still there for the
                // next scene.
                MorvaneAudioProcessorEditor editor(processorFor(type));
                // Scenes without an arrange function pass an empty std::function, and calling that
                // would throw.
                if (arrange)
                    arrange(*editor.getRootView());
                paintAt(g, editor, 0, 0);
            } };
}

// Boosts and cuts on the editor's track, band 2 hovered, and a spectrum of a few partials.
void shapeEq(EqEditorView& editor)
{
    // One gain per displayed band. The loop indexes this array up to kNumEqDisplayBands, so a
    // larger band count needs more entries here.
    const float gains[] = { 4.0f, -3.5f, 6.0f, 0.0f, -5.0f };
    for (int band = 0; band < kNumEqDisplayBands; ++band)
    {
        auto* gain = eqBandParameter(editor.processor.parameters, editor.track, band, EqKind::gain);
        // The host-facing setter takes a value in 0..1, so the plain gain is converted through the
        // parameter's own range first.
        gain->setValueNotifyingHost(gain->convertTo0to1(gains[band]));
    }
    auto& curve = editor.curve;
    // Counted from zero: the band with the 6.0 gain above.
    curve.hoveredBand = 2;
    int reads = 0;
    // Stands in for the live audio source. It captures the local counter by reference, so it must
    // not stay installed after this function returns.
    curve.analyser.sampleSource = [&reads](float* dest, int count) {
        // The first read delivers a full block and later ones report no samples, so a reader that
        // goes on until it gets nothing stops after one block.
        if (reads++ > 0)
            return 0;
        for (int i = 0; i < count; ++i)
        {
            const double t = i / 44100.0, twoPi = 6.283185307179586;
            // Four sines at 60, 440, 3000 and 9000 Hz with falling levels give separate peaks
            // across the spectrum. The levels add up to 0.76, so the sum stays below full scale.
            dest[i] = (float) (0.5 * std::sin(twoPi * 60.0 * t) + 0.2 * std::sin(twoPi * 440.0 * t)
                               + 0.05 * std::sin(twoPi * 3000.0 * t) + 0.01 * std::sin(twoPi * 9000.0 * t));
        }
        return count;
    };
    // Run by hand while the source is installed, so the spectrum is there when the editor is
    // painted.
    curve.analyser.tick();
    // Removes the lambda before the counter it refers to goes out of scope.
    curve.analyser.sampleSource = nullptr;
}

// The order matters for scenes that share the VST3 processor, since each starts from the state the
// ones painted before it left behind.
const SceneRegistration editorScenesRegistration({
    editorScene("editor-plugin", juce::AudioProcessor::wrapperType_VST3),
    editorScene("editor-standalone", juce::AudioProcessor::wrapperType_Standalone),
    editorScene("editor-fx-tab", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._beatEditor.selectTab(quillon::BeatEditorTab::fx); }),
    editorScene("editor-instrument", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // The state is set silently and the handler then called directly, so it runs
                    // once and already finds the button on.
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
    editorScene("editor-pitch-selector", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // SNARE's pitch button clicked: the button on, the selector beside it.
                    auto& button = view._beatEditor.rows[(size_t) (kNumTracks - 1 - 2)]->pitchButton;
                    button.onClick();
                }),
    editorScene("editor-master-volume", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showMasterControlsOverlay(); }),
    editorScene("editor-export-overlay", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // Opens the overlay first; the fields below are then overwritten to show
                    // several export states in one picture without rendering anything.
                    view.onDidClickWaveButton();
                    auto& overlay = view._waveformExportOverlay;
                    overlay.audioState = WaveformExportOverlay::rendering;
                    overlay.midiState = WaveformExportOverlay::failed;
                    overlay.midiStatus = "Empty";
                    // Fill first, then the exception: stem 11 is unavailable, while stems 1 and 2
                    // show the rendering and message states.
                    overlay.stemAvailable.fill(true);
                    overlay.stemAvailable[11] = false;
                    overlay.stemRendering[1] = true;
                    overlay.stemStatus[2] = "Muted";
                }),
    editorScene("editor-kit-panel", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showDrumKitView(); }),
    editorScene("editor-eq-editor", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) { view._showEqEditor(2); }),
    editorScene("editor-eq-editor-shaped", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // This has to come first, as shapeEq is given the editor it opens. Track 3 is
                    // used here and track 2 in the plain scene, so the gains written to the shared
                    // parameters do not alter that one.
                    view._showEqEditor(3);
                    shapeEq(*view._eqEditor);
                }),
    editorScene("editor-eq-editor-bypassed", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // Shapes the same track again rather than relying on the previous scene having
                    // been painted.
                    view._showEqEditor(3);
                    shapeEq(*view._eqEditor);
                    view._eqEditor->setBypass(true);
                }),
    editorScene("editor-held-layers", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // 0xFFF has its twelve lowest bits set, one for each of tracks 0 to 11. The
                    // property is written directly, so the view is told of the change by the call
                    // that follows.
                    view._projectState.getProjectState().setProperty("HeldTracks", 0xFFF, nullptr);
                    view.onDidChangeHeld();
                }),
    editorScene("editor-generating", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // Only the message and the running flag are set; no generation is started.
                    view._projectState.setMessageLabel("Generating 12 tracks...");
                    view._projectState.superTemporaryState.setProperty("IsEventGenerationRunning", true, nullptr);
                }),
    editorScene("editor-preset-browser-user", juce::AudioProcessor::wrapperType_VST3,
                [](RootViewV2& view) {
                    // Last, as it renames the shared project; saved in the tool's temporary user folder.
                    for (const auto* name : { "Late Night Groove", "My Kit Test" })
                        view._projectState.presetService->savePreset(name);
                    // Opened after the saves, so both names already exist when the browser comes
                    // up.
                    view._showPresetBrowser();
                }),
});
} // namespace
} // namespace quillon::snapshot
