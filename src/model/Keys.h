#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

// Node types and property names of the project trees. Each constant carries its own text, so a
// saved file and the code always agree; keys with a number in them come from the builders below.
namespace quillon
{
namespace keys
{
// Node types
inline const juce::Identifier State { "State" };
inline const juce::Identifier ProjectState { "ProjectState" };
inline const juce::Identifier TemporaryProjectState { "TemporaryProjectState" };
inline const juce::Identifier SuperTemporaryProjectState { "SuperTemporaryProjectState" };
inline const juce::Identifier Prompts { "Prompts" };
inline const juce::Identifier TrackPitches { "TrackPitches" };
inline const juce::Identifier TrackMidiRoutings { "TrackMidiRoutings" };
inline const juce::Identifier Beats { "Beats" };
inline const juce::Identifier Tracks { "Tracks" };
inline const juce::Identifier TrackSwings { "TrackSwings" };
inline const juce::Identifier PadNames { "PadNames" };
inline const juce::Identifier FXLanes { "FXLanes" };
inline const juce::Identifier FXRack { "FXRack" };
inline const juce::Identifier SampleRegions { "SampleRegions" };
inline const juce::Identifier StepLocks { "StepLocks" };
inline const juce::Identifier LockSlots { "LockSlots" };
inline const juce::Identifier BeatMappingsKey { "BeatMappingsKey" };
inline const juce::Identifier RenderedBeats { "RenderedBeats" };
inline const juce::Identifier PadTrims { "PadTrims" };
inline const juce::Identifier beat { "beat" }; // one pad under BeatMappingsKey

// ProjectState
inline const juce::Identifier IsSyncEnabled { "IsSyncEnabled" };
inline const juce::Identifier ProjectVersion { "ProjectVersion" };
inline const juce::Identifier projectUUID { "projectUUID" };
inline const juce::Identifier presetName { "presetName" };
inline const juce::Identifier MidiModeKey { "MidiModeKey" }; // also mirrored in TemporaryProjectState
inline const juce::Identifier PromptCount { "PromptCount" };
inline const juce::Identifier BeatCount { "BeatCount" }; // also the length of a Beat node
inline const juce::Identifier HeldTracks { "HeldTracks" };
inline const juce::Identifier HeldLockParams { "HeldLockParams" };
inline const juce::Identifier HeldFXRows { "HeldFXRows" };
inline const juce::Identifier PadLayers { "PadLayers" };

// FXRack
inline const juce::Identifier Muted { "Muted" };

// Prompt nodes
inline const juce::Identifier PromptGenre { "PromptGenre" };
inline const juce::Identifier PromptTemperature { "PromptTemperature" };
inline const juce::Identifier DurationInBeats { "DurationInBeats" };
inline const juce::Identifier PromptComplexityLevel { "PromptComplexityLevel" };
inline const juce::Identifier PromptDensityLevel { "PromptDensityLevel" };
inline const juce::Identifier PromptIntensityLevel { "PromptIntensityLevel" };
inline const juce::Identifier LocksDensityLevel { "LocksDensityLevel" };
inline const juce::Identifier LocksTensionLevel { "LocksTensionLevel" };
inline const juce::Identifier FXDensityLevel { "FXDensityLevel" };
inline const juce::Identifier FXTensionLevel { "FXTensionLevel" };

// Beat nodes and their track nodes
inline const juce::Identifier StartBeatKey { "StartBeatKey" };
inline const juce::Identifier EndBeatKey { "EndBeatKey" };
inline const juce::Identifier BeatPitchKey { "BeatPitchKey" };
inline const juce::Identifier TrackEvents { "TrackEvents" };
inline const juce::Identifier TrackEventsV3 { "TrackEventsV3" };

// TemporaryProjectState
inline const juce::Identifier SelectedGeneratedBeatSlotID { "SelectedGeneratedBeatSlotID" };
inline const juce::Identifier SelectedPromptBeatID { "SelectedPromptBeatID" };
inline const juce::Identifier IsInSoloMode { "IsInSoloMode" };
inline const juce::Identifier RandomiserCycleKey { "RandomiserCycleKey" };
inline const juce::Identifier RandomiserAmountKey { "RandomiserAmountKey" };
inline const juce::Identifier IsMidiPlaybackEnabled { "IsMidiPlaybackEnabled" };
inline const juce::Identifier IsTooltipEnabled { "IsTooltipEnabled" };
inline const juce::Identifier MutateNotesOff { "MutateNotesOff" };
inline const juce::Identifier MutateLocksLevel { "MutateLocksLevel" };
inline const juce::Identifier MutateFXLevel { "MutateFXLevel" };
inline const juce::Identifier IsTrackSelected { "IsTrackSelected" };
inline const juce::Identifier IsTrackMute { "IsTrackMute" };
inline const juce::Identifier IsTrackSolo { "IsTrackSolo" };

// SuperTemporaryProjectState
inline const juce::Identifier IsEventGenerationRunning { "IsEventGenerationRunning" };
inline const juce::Identifier IsBeatGeneratedKey { "IsBeatGeneratedKey" };
inline const juce::Identifier MessageLabel { "MessageLabel" };
inline const juce::Identifier SelectedBeatEditorBarID { "SelectedBeatEditorBarID" };

// Children of BeatMappingsKey
inline const juce::Identifier index { "index" };
inline const juce::Identifier midiPitch { "midiPitch" };
inline const juce::Identifier isLocked { "isLocked" };
} // namespace keys

// The format version written as ProjectVersion; a state with another version is refused.
inline constexpr int kProjectVersion = 2;

// Numbered names: the prefix followed by the number in decimal, "-" for negatives, no padding.
juce::String trackKey(int n);
juce::String promptKey(int n);
juce::String beatKey(int n);
juce::String trackPitchKey(int n);
juce::String trackMidiRoutingKey(int n);
juce::String trackMidiChannelKey(int n);
juce::Identifier padNameKey(int pad);

// Display name of track 0..11 (KICK .. CABASA).
juce::String defaultPadNames(int track);

// General MIDI drum note of track 0..11: the default track pitches.
int defaultTrackPitch(int track);

// A new TrackMidiRoutings node: routing 0 and channel 1 for every track, interleaved per track.
juce::ValueTree makeDefaultTrackMidiRoutings();
} // namespace quillon
