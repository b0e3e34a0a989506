/*
 * Carries out the top bar's and generator panel's commands on the processor, the project state and
 * the preset service, without touching a component. Settings such as sync, MIDI mode and layers
 * are written without undo, while generation levels each open a named undo transaction. Preset
 * stepping turns a list position into an index and passes it to the checked load, so an empty list
 * or a vanished user file ends in a plain false.
 */
#include "ui/editor/root/RootActions.h"

#include <algorithm>
#include <cmath>

#include "engine/processor/BeatGeneration.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "model/KeyNames.h"
#include "model/Keys.h"
#include "model/PresetSaveTarget.h"
#include "model/PresetService.h"
#include "model/ProjectStateService.h"
#include "support/UserFileWriter.h"
#include "ui/shell/widgets/RootViewHelpers.h"

namespace quillon
{
bool togglePlayback(QuillonAudioProcessor& processor)
{
    bool was = processor.isPlaying.load();
    // A failed exchange reloads `was` with the present value, so the flip always starts from what
    // the flag really holds, even if another thread changed it in between.
    while (! processor.isPlaying.compare_exchange_weak(was, ! was))
    {
    }
    return ! was;
}

void setSyncEnabled(QuillonAudioProcessor& processor, ProjectStateService& projectState, bool enabled)
{
    projectState.getProjectState().setProperty(keys::IsSyncEnabled, enabled, nullptr);
    if (projectState.engineUpdater != nullptr)
        projectState.engineUpdater->setSyncEnabled(enabled);
    if (! enabled)
        processor.isPlaying = false;
}

void setMidiMode(ProjectStateService& projectState, bool on)
{
    // Both trees are written before the notification, so a listener that reads either one sees the
    // new flag.
    projectState.temporaryState.setProperty(keys::MidiModeKey, on, nullptr);
    projectState.getProjectState().setProperty(keys::MidiModeKey, on, nullptr);
    projectState.notifyMidiModeChanged();
}

void undoStep(ProjectStateService& projectState)
{
    projectState.notifyClearSelection();
    projectState.undoManager.undo();
}

void redoStep(ProjectStateService& projectState)
{
    projectState.notifyClearSelection();
    projectState.undoManager.redo();
}

double parseTempoEntry(const juce::String& text, double current)
{
    // Other characters are dropped, not treated as an end: "12a8" reads as 128. With "128.5.7" the
    // two parts below are "128." and "5", which gives 128.5.
    const auto kept = text.retainCharacters("0123456789.");
    // The leading number: digits with at most one point.
    auto number = kept.upToFirstOccurrenceOf(".", true, false)
                  + kept.fromFirstOccurrenceOf(".", false, false).upToFirstOccurrenceOf(".", false, false);
    const double value = number.getDoubleValue();
    // `current` goes back as it is, without the rounding and limits below.
    if (! (value > 0.0))
        return current;
    // Rounds to the nearest hundredth: 127.456 becomes trunc(12746.1) / 100 = 127.46. The addend
    // is the largest double below 0.5, which keeps a value just under a half from being pushed up
    // by the addition.
    const double rounded = std::trunc(value * 100.0 + 0.49999999999999994) / 100.0;
    return juce::jlimit(40.0, 300.0, rounded);
}

void setPadLayers(ProjectStateService& projectState, int mask)
{
    // The mask is clamped, not masked: 8 becomes 7, which is all three layers.
    projectState.getProjectState().setProperty(keys::PadLayers, juce::jlimit(0, 7, mask), nullptr);
}

void setGenerationLevel(ProjectStateService& projectState, int component, bool isTension, int value)
{
    auto prompt = projectState.getPrompt(projectState.getSelectedPrompt());
    if (! prompt.isValid())
        return;
    auto& undo = projectState.undoManager;
    if (component == 1 || component == 2)
    {
        // Leaves before a transaction is begun, so choosing the stored level again adds no undo
        // step.
        if (value == projectState.getGenerationLevel(component, isTension))
            return;
        undo.beginNewTransaction(isTension ? "Set tension" : "Set density");
        const auto& key = component == 1 ? (isTension ? keys::LocksTensionLevel : keys::LocksDensityLevel)
                                         : (isTension ? keys::FXTensionLevel : keys::FXDensityLevel);
        prompt.setProperty(key, value, &undo);
        return;
    }
    undo.beginNewTransaction(isTension ? "Set prompt intensity" : "Set prompt density");
    prompt.setProperty(isTension ? keys::PromptIntensityLevel : keys::PromptDensityLevel, value, &undo);
}

std::pair<juce::String, juce::String> generateButtonTexts(ProjectStateService& projectState)
{
    const int layers = getPadLayers(projectState);
    juce::StringArray names;
    if ((layers & 1) != 0)
        names.add("Notes");
    if ((layers & 2) != 0)
        names.add("Locks");
    // For a mask within 0..7 this is the same as testing bit 4.
    if (layers > 3)
        names.add("FX");
    juce::String title = "Generate";
    // The track count belongs to notes and locks only. Mask 5 with one track gives "Generate 1
    // track" over "Notes, FX"; mask 4 gives a bare "Generate" over "FX".
    if ((layers & 3) != 0)
    {
        const auto n = (int) projectState.getTracksToGenerate().size();
        title << " " << n << (n == 1 ? " track" : " tracks");
    }
    return { title, names.joinIntoString(", ") };
}

bool startGeneration(BeatGeneration& generation) { return generation.requestGenerate(); }

int steppedPresetIndex(const juce::StringArray& names, const juce::String& current, int step)
{
    return steppedPresetIndex(names.size(), names.indexOf(current), step);
}

int steppedPresetIndex(int count, int at, int step)
{
    if (count <= 0)
        return -1;
    if (at < 0 || at >= count)
        return step > 0 ? 0 : count - 1;
    // The second modulo lifts a negative remainder: from 0 of 5 with step -1, -1 % 5 is -1, then
    // (-1 + 5) % 5 is 4.
    return ((at + step) % count + count) % count;
}

bool loadListedPreset(PresetService& presets, const juce::StringArray& names, int index)
{
    if (index < 0 || index >= names.size())
        return false;
    const auto& name = names[index];
    // Entries below numFactoryPresets need no file check; later ones are looked up in the user
    // names as they are now.
    if (index >= PresetService::numFactoryPresets && ! presets.getUserPresetNames().contains(name))
    {
        if (presets.postMessage)
            presets.postMessage(
                "Preset file "
                + presets.presetsFolder.getChildFile(name + PresetService::fileExtension).getFullPathName()
                + " does not exist");
        return false;
    }
    presets.loadPreset(index, name);
    return true;
}

bool stepPreset(PresetService& presets, int step)
{
    // One list serves the search, the step and the load, so the index means the same entry in all
    // three. An empty list gives -1, which the load refuses.
    const auto names = presets.getPresetNames();
    return loadListedPreset(presets, names,
                            steppedPresetIndex(names.size(), presets.listPositionOfCurrentPreset(names), step));
}

void clearStalePresetLoadStatus(ProjectStateService& projectState)
{
    const auto name = projectState.presetService->presetName.toString();
    const auto loadStatus = withPlatformKeyNames("Loaded " + name + ". Cmd+Z brings back your project");
    // Only the exact text for the current preset name is a candidate for clearing; other messages
    // stay.
    if (getMessageLabel(projectState) != loadStatus)
        return;
    if (projectState.undoManager.getUndoDescription() != "Load preset " + name)
        projectState.setMessageLabel({});
}

std::array<bool, 3> heldLayers(const ProjectStateService& projectState)
{
    const bool notes = projectState.getUnheldTracks().empty();
    const auto lockParams = projectState.getHeldLockParams();
    const auto fxRows = projectState.getHeldFXRows();
    // all_of is true for an empty range, so a list without entries counts as held.
    const bool locks = notes || std::all_of(lockParams.begin(), lockParams.end(), [](bool held) { return held; });
    const bool fx = std::all_of(fxRows.begin(), fxRows.end(), [](bool held) { return held; });
    return { notes, locks, fx };
}

// -6 dB gives 10^-0.3, about 0.501.
float padTrimGain(float trimDecibels) { return trimDecibels > -100.0f ? std::pow(10.0f, trimDecibels * 0.05f) : 0.0f; }

juce::Result savePresetAs(PresetService& presets, const PresetSaveTarget& target)
{
    if (target.refusal.isNotEmpty())
        return juce::Result::fail(target.refusal);
    const auto result = presets.savePreset(target.name);
    if (result.failed())
        return juce::Result::fail("Could not create preset file: " + target.file.getFullPathName() + " ("
                                  + userfile::reasonOf(result) + ")");
    return result;
}
} // namespace quillon
