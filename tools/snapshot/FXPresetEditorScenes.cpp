// Scenes of the FX preset editor as it shows over the pad grid on the FX tab.
#include <memory>

#include "Scenes.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/FXPresetEdit.h"
#include "model/Keys.h"
#include "model/PadContentKeys.h"
#include "ui/lanes/FXPresetEditorView.h"

namespace quillon::snapshot
{
namespace
{
// Row 0 plays Repeat with preset B edited to 1/8D and -6 dB; row 1 plays Pitch with row 1 off.
QuillonAudioProcessor& presetProcessor()
{
    static auto instance = [] {
        auto p = std::make_unique<QuillonAudioProcessor>();
        auto& state = *p->projectState;
        setFXPresetParam(state, kFXRepeat, 1, 0, true, 3.0f);
        setFXPresetParam(state, kFXRepeat, 1, 4, false, -6.0f);
        setFXPresetParam(state, kFXPitch, 3, 2, true, 0.45f);
        state.getProjectState()
            .getOrCreateChildWithName(keys::FXRack, nullptr)
            .setProperty(rowOnKey(1), false, nullptr);
        state.setSelectedBeat(6);
        state.undoManager.clearUndoHistory();
        return p;
    }();
    return *instance;
}

void paintEditor(juce::Graphics& g, int row, int preset, const juce::String& caption)
{
    auto& state = *presetProcessor().projectState;
    label(g, caption, 16, 8);
    FXPresetEditorView view(state);
    view.setSize(452, 254);
    view.showRowAndPreset(row, preset);
    paintAt(g, view, 16, 28);
}

const SceneRegistration fxPresetEditorScenesRegistration({
    { "fx-preset-repeat", 484, 298,
      [](juce::Graphics& g) { paintEditor(g, 0, 1, "Repeat, preset B: 1/8 dotted, -6 dB, pad 7"); } },
    { "fx-preset-pitch", 484, 298,
      [](juce::Graphics& g) { paintEditor(g, 1, 3, "Pitch, preset D, row switched off"); } },
});
} // namespace
} // namespace quillon::snapshot
