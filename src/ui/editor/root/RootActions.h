#pragma once

#include <array>
#include <utility>

#include <juce_core/juce_core.h>

class QuillonAudioProcessor;

namespace quillon
{
class BeatGeneration;
class ProjectStateService;
class PresetService;
struct PresetSaveTarget;

// What the root view's top bar and generator panel do, as plain functions the view calls. Message
// thread only.

// Play/stop: flips the internal transport and returns whether it plays now.
bool togglePlayback(QuillonAudioProcessor& processor);

// SYNC: stores the flag without undo and tells the engine; turning sync off stops the internal
// transport.
void setSyncEnabled(QuillonAudioProcessor& processor, ProjectStateService& projectState, bool enabled);

// MIDI mode: stores the flag in the temporary and the project tree, without undo, and tells every
// project listener.
void setMidiMode(ProjectStateService& projectState, bool on);

// Undo and redo clear the step selection first, so no view keeps steps the history moves away.
void undoStep(ProjectStateService& projectState);
void redoStep(ProjectStateService& projectState);

// The tempo the standalone tempo field gives: the leading number among its digits and points,
// rounded to two decimals and kept within 40..300; `current` when no number above 0 is there.
double parseTempoEntry(const juce::String& text, double current);

// The layer chips: "PadLayers" without undo, kept within 0..7.
void setPadLayers(ProjectStateService& projectState, int mask);

// A density (or tension) level of the generator target `component` (0 notes, 1 locks, 2 FX) on the
// selected prompt, as one named undo step. Locks and FX skip a value already stored.
void setGenerationLevel(ProjectStateService& projectState, int component, bool isTension, int value);

// The Generate button's title and second line for the current layers and track selection.
std::pair<juce::String, juce::String> generateButtonTexts(ProjectStateService& projectState);

// The status a preset load leaves stays while the newest undo step is still that load; after
// another edit, or once the load itself is undone, it is cleared. Called on every undo change.
void clearStalePresetLoadStatus(ProjectStateService& projectState);

// Which layer chips (notes, locks, FX) have every lane held: all tracks held also holds the locks.
std::array<bool, 3> heldLayers(const ProjectStateService& projectState);

// A pad's linear gain from its trim in decibels; -100 dB and below is silence.
float padTrimGain(float trimDecibels);

// Generate (button and G key): false while a generation runs.
bool startGeneration(BeatGeneration& generation);

// The preset `step` places (+1 next, -1 previous) from `current` in `names`, wrapping around; an
// unknown name steps to the first (next) or the last (previous). -1 when there is none.
int steppedPresetIndex(const juce::StringArray& names, const juce::String& current, int step);
// The same from position `at` of `count` entries; a position outside them counts as unknown.
int steppedPresetIndex(int count, int at, int step);

// Loads entry `index` of `names`, a list read earlier. A user preset whose file has gone since
// loads nothing: the list is read again and the status says the file does not exist.
bool loadListedPreset(PresetService& presets, const juce::StringArray& names, int index);

// Loads the preset one step on from the current one, by its place in the list (a user preset named
// like a factory one steps on from its own entry); false when there is none to load.
bool stepPreset(PresetService& presets, int step);

// Saves the project as the user preset `target` names (see presetSaveTarget), replacing a preset
// file there. A refused target fails with its reason; a failed write fails with "Could not create
// preset file: " + path and leaves the preset name as it was.
juce::Result savePresetAs(PresetService& presets, const PresetSaveTarget& target);
} // namespace quillon
