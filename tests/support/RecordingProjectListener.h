/*
 * Turns the callbacks of a project state service into a list of strings, so that a test can
 * compare what was announced, and in which order, with plain text. Each override formats its own
 * name and arguments and passes them to record(), which also checks the calling thread. The
 * service is held by reference and used again on destruction, so it has to outlive the listener.
 */
#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "model/ProjectStateService.h"
#include "support/GTestPrinters.h"

namespace quillon::test
{
// Records every project notification as text, e.g. "onDidSetBeatTrack(3,5)", in arrival order,
// and whether each arrived on the message thread. Adds itself to the service and removes itself.
class RecordingProjectListener : public ProjectStateService::Listener
{
public:
    // With `registerNow` false nothing is recorded until the caller adds the listener to the
    // service; the destructor removes it in both cases.
    explicit RecordingProjectListener(ProjectStateService& service, bool registerNow = true);
    ~RecordingProjectListener() override;

    juce::StringArray calls;
    // Starts true and is only ever lowered; clear() empties the calls but leaves this as it is.
    bool allOnMessageThread = true;

    void clear() { calls.clear(); }
    // Matches the whole text, arguments included: "onDidSetBeat" does not count "onDidSetBeat(3)".
    int count(const juce::String& call) const;

    void onDidSetProjectState() override { record("onDidSetProjectState()"); }
    void onDidSetBeat(int beat) override { record("onDidSetBeat(" + juce::String(beat) + ")"); }
    void onDidSetBeatTrack(int beat, int track) override { record("onDidSetBeatTrack", beat, track); }
    void onDidChangeBeatPitch(int beat, int note) override { record("onDidChangeBeatPitch", beat, note); }
    void onDidChangeTrackPitch(int track, int note) override { record("onDidChangeTrackPitch", track, note); }
    void onDidChangeTrackMidiRouting(int track, int routing) override
    {
        record("onDidChangeTrackMidiRouting", track, routing);
    }
    void onDidChangeTrackMidiChannel(int track, int channel) override
    {
        record("onDidChangeTrackMidiChannel", track, channel);
    }
    void onDidChangeSwing() override { record("onDidChangeSwing()"); }
    void onDidChangeBeatFX(int beat) override { record("onDidChangeBeatFX(" + juce::String(beat) + ")"); }
    void onDidChangeHeld() override { record("onDidChangeHeld()"); }
    void onDidChangeSampleRegion(int track) override { record("onDidChangeSampleRegion(" + juce::String(track) + ")"); }
    void onDidChangeBeatLocks(int beat) override { record("onDidChangeBeatLocks(" + juce::String(beat) + ")"); }
    void onDidChangeLockSlots() override { record("onDidChangeLockSlots()"); }
    void onDidChangePadNames() override { record("onDidChangePadNames()"); }
    void onDidChangePrompt(int prompt) override { record("onDidChangePrompt(" + juce::String(prompt) + ")"); }
    void onDidChangePresetName() override { record("onDidChangePresetName()"); }
    void onDidRequestClearSelection() override { record("onDidRequestClearSelection()"); }
    void onDidChangeTrackStates() override { record("onDidChangeTrackStates()"); }
    void onDidChangeMidiMode() override { record("onDidChangeMidiMode()"); }

private:
    void record(const juce::String& call);
    // Joins the arguments with a comma and no space, as expected strings must.
    void record(const char* name, int a, int b);

    ProjectStateService& service;
};
} // namespace quillon::test
