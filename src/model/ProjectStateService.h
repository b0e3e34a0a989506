#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "model/AudioEngineUpdater.h"
#include "model/BeatEvents.h"
#include "model/BeatFXBlock.h"
#include "model/BeatSlotData.h"
#include "model/EventEdit.h"
#include "model/FXClipboard.h"
#include "model/Keys.h"
#include "model/LockClipboard.h"
#include "model/LockSlotTable.h"
#include "model/LockTypes.h"
#include "model/MidiFileSettings.h"
#include "model/PadClipboard.h"
#include "model/PresetService.h"
#include "model/PresetServiceListener.h"
#include "model/RecursivePriorityMutex.h"
#include "model/SampleRegion.h"
#include "model/Sizes.h"
#include "model/StepClipboard.h"
#include "model/SwingSettings.h"

namespace quillon
{
// The project document of one plug-in instance: the State tree (whose only child, ProjectState, is
// saved), the TemporaryProjectState tree of the current editing (saved inside ProjectState) and the
// never-saved SuperTemporaryProjectState tree, with the project's undo manager, a decoded copy of
// every pad's event lists and the project's listeners.
//
// Every change under State reaches the listeners on the message thread: changes made on another
// thread are posted there first, and dropped if the service is gone by then.
//
// The implementation is split by area: construction, listeners and dispatch here; beat storage,
// beat edits, generation inputs, track states, FX lanes, locks, regions and swing, and the
// saved-state helpers in their own files.
class ProjectStateService : public PresetServiceListener,
                            public juce::ValueTree::Listener
{
public:
    // The project's change interface. Listeners are held weakly: one destroyed without removing
    // itself is skipped.
    class Listener
    {
    public:
        virtual ~Listener() { masterReference.clear(); }

        virtual void onDidSetProjectState() {}
        virtual void onDidSetBeat(int /*beat*/) {}
        virtual void onDidSetBeatTrack(int /*beat*/, int /*track*/) {}
        virtual void onDidChangeBeatPitch(int /*beat*/, int /*note*/) {}
        virtual void onDidChangeTrackPitch(int /*track*/, int /*note*/) {}
        virtual void onDidChangeTrackMidiRouting(int /*track*/, int /*routing*/) {}
        virtual void onDidChangeTrackMidiChannel(int /*track*/, int /*channel*/) {}
        virtual void onDidChangeSwing() {}
        virtual void onDidChangeBeatFX(int /*beat, -1 = every beat*/) {}
        virtual void onDidChangeHeld() {}
        virtual void onDidChangeSampleRegion(int /*track*/) {}
        virtual void onDidChangeBeatLocks(int /*beat*/) {}
        virtual void onDidChangeLockSlots() {}
        virtual void onDidChangePadNames() {}
        virtual void onDidChangePrompt(int /*prompt*/) {}
        virtual void onDidChangePresetName() {}
        virtual void onDidRequestClearSelection() {}
        virtual void onDidChangeTrackStates() {}
        virtual void onDidChangeMidiMode() {}

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE(Listener)
    };

    explicit ProjectStateService(AudioEngineUpdater* engineUpdater);
    ~ProjectStateService() override;

    //==============================================================================================
    // Preset service callbacks
    void onDidLoadPreset(const juce::String& name, bool isUser) override;

    // Tree changes under State, turned into listener calls (see the class comment)
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;

    //==============================================================================================
    // Listeners. A listener added twice is called twice; removeListener removes every entry of it.
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    void notifyDidSetProjectState();
    void notifyBeatChanged(int beat);
    void notifyBeatPitchChanged(int beat, int note);
    void notifyTrackPitchChanged(int track, int note);
    void notifyTrackMidiRoutingChanged(int track, int routing);
    void notifyTrackMidiChannelChanged(int track, int channel);
    void notifySwingChanged();
    void notifyBeatFXChanged(int beat);
    void notifyHeldChanged();
    void notifyPadNamesChanged();
    void notifyTrackStatesChanged();
    void notifyPresetNameChanged();
    void notifyBeatTrackChanged(int beat, int track);
    void notifyPromptChanged(int prompt);
    void notifyClearSelection();
    void notifyMidiModeChanged();
    // These three leave dead entries in the list.
    void notifySampleRegionChanged(int track);
    void notifyBeatLocksChanged(int beat);
    void notifyLockSlotsChanged();

    //==============================================================================================
    // Trees
    juce::ValueTree getProjectState() const; // the ProjectState child of State

    //==============================================================================================
    // Beat storage (ProjectStateBeatStorage.cpp)
    juce::ValueTree getBeats() const;
    juce::ValueTree getBeat(int beat) const; // invalid outside pads 0..15
    juce::ValueTree getBeatTrack(int beat, int track) const; // invalid when missing

    // Decodes every pad's packed events from the tree into beatSlots. Notifies nobody.
    void readBeatTrackEvents();
    // Writes beatSlots into the tree through the undo manager. A pad whose tree already holds
    // exactly the cached content is left alone, so a flush of unchanged pads changes nothing.
    void writeBeatsToState();

    //==============================================================================================
    // Beat edits (ProjectStateBeatEdits.cpp)

    // Writes new event lists into pad `beat`, joining the current undo transaction. With any step
    // selected, merges the selected steps of every track that has some; otherwise replaces the
    // listed tracks. A pad outside 0..15 is refused.
    void setBeatTracks(int beat, int beatCount, const std::vector<int>& tracks, const LegacyBeatTracks& legacy,
                       const BeatTracks& events, const StepSelection& selection);

    // Runs `edit` on every track with selected steps of pad `beat` (negative = the selected pad).
    // Returns whether any track changed; an edit that changes nothing leaves no undo step. A pad
    // with rendered audio, or one outside 0..15, is not edited.
    bool applyStepEdit(const juce::String& undoName, const StepSelection& selection, const stepedit::EventEdit& edit,
                       bool beginTransaction, int beat);

    //==============================================================================================
    // Generation inputs (ProjectStateGenerationInputs.cpp)
    int getSelectedBeat() const;
    void setSelectedBeat(int beat);
    int getSelectedPrompt() const;
    juce::ValueTree getPrompt(int prompt) const;
    juce::String getPromptGenre(int prompt) const;
    int getPromptGenreIndex() const;
    int getPromptDensityLevel(int prompt) const;
    int getPromptIntensityLevel(int prompt) const;
    int getGenerationLevel(int component, bool tension) const; // component 0 notes, 1 locks, 2 FX rows
    int getMutateLevel(int component) const; // -1 off, else 0..3
    std::vector<int> getTracksToGenerate() const;
    std::vector<int> getUnheldTracks() const;
    int countSelectedTracks() const;
    void setMessageLabel(const juce::String& text);
    bool getMidiMode() const;
    int getBeatPitch(int beat) const;

    //==============================================================================================
    // Track states: selection, mute, solo, pitch and MIDI routing (ProjectStateTrackStates.cpp).
    // None of these writes enters the undo history, except the solo mode flag, which joins the
    // transaction that is open. Tracks outside 0..11 read as defaults and are ignored by setters.
    juce::ValueTree getTrackState(int track) const;
    bool isTrackSelected(int track) const;
    bool isTrackMuted(int track) const;
    bool isTrackSoloed(int track) const;
    bool isInSoloMode() const;
    std::vector<int> getMutedTracks() const;
    int getTrackPitch(int track) const;
    juce::ValueTree getTrackMidiRoutings() const;
    bool getTrackMidiRouting(int track) const;
    int getTrackMidiChannel(int track) const; // 1..16
    bool isAnyTrackMidiRouted() const;
    bool isDefaultPadMapping() const; // every pad b plays on note 36 + b
    int getRandomiserCycles() const;

    // With keepOneTrackSelected set, deselecting the only selected track is refused: its views
    // are told the property again so they drop the click.
    void setTrackSelected(int track, bool selected);
    // The selected tracks ascending; every track when none is selected.
    std::vector<int> getSelectedTracks() const;
    // Selects the track, then deselects the others in increasing order. Ignored outside 0..11.
    void selectOnlyTrack(int track);
    // The bar 0..7 the beat editor shows.
    int getSelectedBeatEditorBar() const;
    // additive: the Command key was held, so other soloed tracks stay soloed.
    void setTrackSolo(int track, bool solo, bool additive);
    void setSoloMode(bool on);
    void setTrackMute(int track, bool mute); // a soloed track keeps its state
    void setTrackPitch(int track, int note);
    void resetPitchMapping();
    void setBeatPitch(int beat, int note); // one unnamed undo transaction
    void setTrackMidiRouted(int track, bool routed);
    void setAllTracksMidiRouted(bool routed);
    void setTrackMidiChannel(int track, int channel); // clamped to 1..16
    void setMidiPlaybackEnabled(bool on);
    void setSelectedBar(int bar);

    //==============================================================================================
    // FX lanes and FX rack (ProjectStateFXLanes.cpp)
    void readBeatFXLanes(BeatFXRows& out, int beat) const; // empty rows for a pad outside 0..15
    void readFXRack(FXRackSettings& out) const;
    // The rows of the pad's loop window with the rack; a pad outside 0..15 gives an empty block.
    void getBeatFXBlock(BeatFXBlock& out, int beat) const;
    // Stores the rows whose text differs from previous; an emptied row loses its property. With
    // beginTransaction, opens undoName just before the first real change, so a write of unchanged
    // rows leaves no undo step.
    void writeBeatFXLanes(int beat, const BeatFXRows& previous, const BeatFXRows& rows, const juce::String& undoName,
                          bool beginTransaction);
    std::array<bool, kNumFXRows> getHeldFXRows() const;

    //==============================================================================================
    // Step locks, lock lanes and held masks (ProjectStateLocks.cpp)
    void readBeatLocks(locks::Lane& out, int beat) const; // unlocked for a pad outside 0..15
    void getBeatLockWindow(locks::Lane& out, int beat) const; // step 0 = first step of the loop range
    void readLockSlots(LockSlotTable& out) const;
    std::array<bool, kNumTracks> getHeldTracks() const;
    std::array<bool, kNumLockParameters> getHeldLockParams() const;
    // Runs `edit` on a copy of the selected pad's locks for every track with selected steps, then
    // commits the difference as one transaction named undoName.
    void applyLockEdit(const juce::String& undoName, const StepSelection& selection, const locks::LockEdit& edit);
    // Writes the changed cells, row by row. A rendered pad, or one outside 0..15, is not changed; a
    // lock on a parameter that none of the track's lanes shows is dropped. With beginTransaction,
    // opens undoName just before the first row that really changes.
    void applyLockChanges(int beat, const std::vector<LockChange>& changes, const juce::String& undoName,
                          bool beginTransaction);

    //==============================================================================================
    // Sample regions and track swing (ProjectStateRegionsAndSwing.cpp)
    sample::Region getSampleRegion(int track) const; // the default region outside 0..11
    std::array<sample::Region, kNumTracks> getSampleRegions() const;
    // Clamps and stores one region; the default region removes the property. A region equal to
    // the stored one writes nothing and opens no undo step.
    void setSampleRegion(int track, const sample::Region& region, bool withUndo);
    bool isTrackSwingOn(int track) const;
    SwingSettings getSwingSettings() const;

    // Whether the pad plays a rendered audio file (an existing file, not a folder) instead of its
    // steps; such a pad refuses step and lock edits.
    bool isRenderedBeat(int beat) const;

    //==============================================================================================
    // Saved state (ProjectStateBlock.cpp)

    // Flushes the pads (writeBeatsToState), then gives the ProjectState element to save: the live
    // tree with BeatMappingsKey rebuilt from the engine's pad notes and locks, and the temporary
    // tree, as its last two children. The live tree's children stay as and where they are.
    std::unique_ptr<juce::XmlElement> createSavedProjectXml() override;

    // Replaces the project by a loaded ProjectState tree (ProjectStateLoad.cpp): clears the undo
    // history, attaches the tree, takes over its temporary state with solo and selection off, sets
    // the engine's pad notes, pad locks and mutes, and tells every listener.
    void loadProjectState(const juce::ValueTree& projectState);
    // The same without touching the undo history: the undo and redo of a preset load.
    void attachProjectState(const juce::ValueTree& projectState);
    // The part of a load after the new tree was attached; a loaded preset needs it too.
    void takeOverAttachedProject();
    void takeLegacyFormsFromTree();
    void takeLegacyListsFromTree(int pad);

    //==============================================================================================
    int projectVersion = kProjectVersion;
    // Counts the projects taken over (state loads, presets, their undo and redo), so that work
    // begun for one project can tell that another replaced it.
    std::atomic<int> attachedProjects { 0 };

    // Scratch records for the Parts that assemble beats and selections.
    BeatTracks workingTracks;
    StepSelection workingSelection;

    juce::ValueTree stateTree;
    juce::ValueTree temporaryState;
    juce::ValueTree superTemporaryState;

    std::vector<juce::String> midiNoteLabels;
    std::array<int, kNumTracks> trackPitchCache {};
    std::array<int, kNumTracks> trackMidiChannelCache {};
    std::set<int> mutedBeforeSolo; // the mutes to bring back when solo mode ends
    bool keepOneTrackSelected = false; // set by the beat editor
    bool missingMidiRoutings = false;
    bool legacyMidiPlayback = false; // set by the state reader for older projects that played MIDI

    // One record per pad, owned for the service's whole life and changed in place.
    std::vector<std::unique_ptr<BeatSlotData>> beatSlots;
    std::unique_ptr<MidiFileSettings> midiFileSettings;

    AudioEngineUpdater* engineUpdater = nullptr; // may be null (tests, headless use)
    std::mt19937 randomEngine;
    juce::UndoManager undoManager; // the framework's default limits
    std::unique_ptr<PresetService> presetService;
    std::vector<int> trackList; // 0 .. 11

    std::vector<juce::WeakReference<Listener>> listeners;
    RecursivePriorityMutex listenerMutex; // guards listeners; held while they are called

    bool skipTrackDecode = false; // set around a packed-events write whose cache is already current
    double swingAmount = 0.0;
    std::array<juce::String, kNumPads> renderedBeatFiles; // rendered pad audio, empty = none
    std::array<float, kNumPads> padTrims {}; // rendered pad audio trims in dB

    // The beat editor's clipboards: empty until the first Copy of their menu, each replaced whole by
    // the next, never saved and untouched by undo.
    std::unique_ptr<StepClipboard> stepClipboard;
    std::unique_ptr<FXClipboard> fxClipboard;
    std::unique_ptr<LockClipboard> lockClipboard;
    // The pad strip's copy of one whole pad; empty until the first copy, never saved.
    std::unique_ptr<PadClipboard> padClipboard;

    // The cache record of pad 0..15; callers range-check pads that come from outside.
    BeatSlotData& getBeatSlot(int beat)
    {
        jassert(beat >= 0 && beat < kNumPads);
        return *beatSlots[(size_t) beat];
    }
    const BeatSlotData& getBeatSlot(int beat) const
    {
        jassert(beat >= 0 && beat < kNumPads);
        return *beatSlots[(size_t) beat];
    }

    static bool isPad(int beat) noexcept { return beat >= 0 && beat < kNumPads; }
    static bool isTrack(int track) noexcept { return track >= 0 && track < kNumTracks; }

private:
    // For the first real change of a sparse writer: opens undoName when asked, then gives the child
    // of ProjectState, added through the undo manager when it does not exist yet.
    juce::ValueTree beginChildWrite(const juce::Identifier& type, const juce::String& undoName, bool beginTransaction);

    void callListeners(bool removeDead, const std::function<void(Listener&)>& call);

    void dispatchPropertyChange(const juce::String& nodeType, const juce::String& property,
                                const juce::String& grandparentType);
    void dispatchChildAdded(const juce::String& parentType, const juce::String& childType);
    void dispatchChildRemoved(const juce::String& childType);
    void attachNewProject();
    // Runs `dispatch` now on the message thread, or later there while this service still exists.
    void dispatchOnMessageThread(std::function<void(ProjectStateService&)> dispatch);

    // Replaces the cache of one track from the tree; a missing node or value decodes as no events.
    void decodeBeatTrack(int beat, int track);
    void decodeBeat(int beat);

    int listenerListVersion = 0;
    juce::WeakReference<ProjectStateService> selfReference;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ProjectStateService)
    JUCE_DECLARE_NON_COPYABLE(ProjectStateService)
};
} // namespace quillon
