/*
 * Builds the three state trees a new project starts from. Each call makes fresh nodes, fills in
 * their properties and appends the finished children, with a null undo manager throughout, so none
 * of it can be undone. The project tree takes its pitches and MIDI routings from helper functions
 * and gets a new UUID, so two default projects differ in that property. Property and child order
 * is part of the result: moving a line changes the saved file.
 */
#include "model/DefaultProjectTrees.h"

#include "model/Keys.h"
#include "model/Sizes.h"

namespace quillon
{
juce::ValueTree makeDefaultSuperTemporaryState()
{
    juce::ValueTree state(keys::SuperTemporaryProjectState);
    state.setProperty(keys::IsEventGenerationRunning, false, nullptr);
    state.setProperty(keys::IsBeatGeneratedKey, 0, nullptr);
    state.setProperty(keys::MessageLabel, juce::String(), nullptr);
    state.setProperty(keys::SelectedBeatEditorBarID, 0, nullptr);
    return state;
}

juce::ValueTree makeDefaultTemporaryState()
{
    juce::ValueTree state(keys::TemporaryProjectState);
    state.setProperty(keys::SelectedGeneratedBeatSlotID, 0, nullptr);
    state.setProperty(keys::SelectedPromptBeatID, 0, nullptr);
    state.setProperty(keys::IsInSoloMode, false, nullptr);
    state.setProperty(keys::MidiModeKey, false, nullptr);
    state.setProperty(keys::RandomiserCycleKey, 0, nullptr);
    // The amount has always been stored as the single-precision 0.01.
    state.setProperty(keys::RandomiserAmountKey, (double) 0.01f, nullptr);
    // Present from the start, where a load or a routing change would add it: a fresh project and
    // the same project loaded back then save the same bytes.
    state.setProperty(keys::IsMidiPlaybackEnabled, false, nullptr);

    juce::ValueTree tracks(keys::Tracks);
    for (int t = 0; t < kNumTracks; ++t)
    {
        // A node can have only one parent, so each track needs its own.
        juce::ValueTree track(trackKey(t));
        track.setProperty(keys::IsTrackSelected, false, nullptr);
        track.setProperty(keys::IsTrackMute, false, nullptr);
        track.setProperty(keys::IsTrackSolo, false, nullptr);
        tracks.appendChild(track, nullptr);
    }
    state.appendChild(tracks, nullptr);
    return state;
}

juce::ValueTree makeDefaultProjectState()
{
    juce::ValueTree project(keys::ProjectState);
    project.setProperty(keys::IsSyncEnabled, true, nullptr);
    project.setProperty(keys::ProjectVersion, kProjectVersion, nullptr);
    project.setProperty(keys::projectUUID, makeProjectUUID(), nullptr);
    project.setProperty(keys::presetName, "Default", nullptr);
    project.setProperty(keys::MidiModeKey, false, nullptr);

    juce::ValueTree prompts(keys::Prompts);
    juce::ValueTree prompt(promptKey(0));
    prompt.setProperty(keys::PromptGenre, "Hip-Hop", nullptr);
    // The 0.0 stores a double, while the level values below are stored as ints; the literal's type
    // decides the stored type.
    prompt.setProperty(keys::PromptTemperature, 0.0, nullptr);
    prompt.setProperty(keys::DurationInBeats, 32, nullptr);
    prompt.setProperty(keys::PromptComplexityLevel, 1, nullptr);
    prompt.setProperty(keys::PromptDensityLevel, 1, nullptr);
    prompt.setProperty(keys::PromptIntensityLevel, 0, nullptr);
    prompts.appendChild(prompt, nullptr);
    project.appendChild(prompts, nullptr);

    juce::ValueTree pitches(keys::TrackPitches);
    // One property per track on a single node, unlike the child nodes used for track flags and
    // events.
    for (int t = 0; t < kNumTracks; ++t)
        pitches.setProperty(trackPitchKey(t), defaultTrackPitch(t), nullptr);
    project.appendChild(pitches, nullptr);

    project.appendChild(makeDefaultTrackMidiRoutings(), nullptr);

    juce::ValueTree beats(keys::Beats);
    for (int b = 0; b < kNumPads; ++b)
    {
        juce::ValueTree beat(beatKey(b));
        beat.setProperty(keys::BeatCount, 32, nullptr);
        beat.setProperty(keys::StartBeatKey, 0, nullptr);
        beat.setProperty(keys::EndBeatKey, kNumBars - 1, nullptr);
        // Pads get consecutive pitches from 36 up: pad 0 has 36, pad 5 has 41.
        beat.setProperty(keys::BeatPitchKey, 36 + b, nullptr);

        juce::ValueTree tracks(keys::Tracks);
        for (int t = 0; t < kNumTracks; ++t)
        {
            juce::ValueTree track(trackKey(t));
            track.setProperty(keys::TrackEvents, juce::String(), nullptr);
            // An empty block unpacks to no events, so a new pad has both event forms present but
            // empty.
            track.setProperty(keys::TrackEventsV3, juce::MemoryBlock(), nullptr);
            tracks.appendChild(track, nullptr);
        }
        beat.appendChild(tracks, nullptr);
        beats.appendChild(beat, nullptr);
    }

    // Set last, these two follow MidiModeKey in property order, whatever children were added in
    // between.
    project.setProperty(keys::PromptCount, 1, nullptr);
    // The same key holds two things: here the number of pads, on each pad node the 32 beats of its
    // length.
    project.setProperty(keys::BeatCount, kNumPads, nullptr);
    project.appendChild(beats, nullptr);
    return project;
}

juce::String makeProjectUUID() { return juce::Uuid().toString().toLowerCase(); }
} // namespace quillon
