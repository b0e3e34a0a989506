/*
 * Builds a project's state and carries changes of its tree to the listeners. Tree callbacks can
 * come on other threads, so they reduce a change to node types and property names and hand these
 * to the message thread. There the dispatch methods compare them with the known keys, refresh the
 * caches concerned and then notify. Notifications share one locked walk over a copy of the weak
 * listener list. A new project under State takes a longer path, which fills in missing MIDI
 * routings, reads the channels and decodes the pads before it tells the listeners.
 */
#include "model/ProjectStateService.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <juce_events/juce_events.h>

#include "model/DefaultProjectTrees.h"
#include "support/RandomSeed.h"

namespace quillon
{
namespace
{
// The leading decimal integer of `text` after `prefix`, read like atoi; 0 when there is none.
int numberAfter(const juce::String& text, const char* prefix)
{
    // A missing prefix gives 0, which callers can't tell from a real number 0. With the prefix
    // "Region", "Region7" gives 7 and "Other7" gives 0.
    if (! text.startsWith(prefix))
        return 0;
    return text.substring((int) std::strlen(prefix)).getIntValue();
}

// The n in 0 .. count-1 for which `type` is prefix + n, or -1.
int matchNumberedType(const juce::String& type, juce::String (*keyOf)(int), int count)
{
    // Compares whole names instead of parsing digits, so a name ending in 12 is not taken for
    // number 1, and numbers from count upwards match nothing.
    for (int n = 0; n < count; ++n)
        if (type == keyOf(n))
            return n;
    return -1;
}
} // namespace

ProjectStateService::ProjectStateService(AudioEngineUpdater* engineUpdaterToUse)
    : stateTree(keys::State), temporaryState(makeDefaultTemporaryState()),
      superTemporaryState(makeDefaultSuperTemporaryState()), midiNoteLabels { "C2  Kick",   "C#2 Rimshot", "D2  Snare",
                                                                              "D#2 Clap",   "E2  Hat",     "F2  OHat",
                                                                              "G2  LTom",   "A2  MTom",    "B2  HTom",
                                                                              "C3  Ride",   "D#3 Crash",   "E3  Cabasa",
                                                                              "F#3 Maracas" },
      midiFileSettings(std::make_unique<MidiFileSettings>()), engineUpdater(engineUpdaterToUse),
      randomEngine(randomDeviceSeed())
{
    // Made once here, so that dispatchOnMessageThread only copies a weak reference on whatever
    // thread a change arrives and never has to create the first one there.
    selfReference = this;

    for (int t = 0; t < kNumTracks; ++t)
    {
        trackList.push_back(t);
        trackPitchCache[(size_t) t] = defaultTrackPitch(t);
        // Channel 1 stands until attachNewProject reads the channels of a project that is attached
        // later.
        trackMidiChannelCache[(size_t) t] = 1;
    }

    auto projectState = makeDefaultProjectState();
    // getBeatSlot indexes this list without a size check of its own in release builds, so all pads
    // need their record before anything decodes into them.
    for (int b = 0; b < kNumPads; ++b)
        beatSlots.push_back(std::make_unique<BeatSlotData>());

    // Listening starts only once the project is in place, so building it raises nothing.
    stateTree.appendChild(projectState, nullptr);
    stateTree.addListener(this);

    // Created last, because it is handed this service, the tree and the undo manager, which should
    // all be ready by then.
    presetService = std::make_unique<PresetService>(*this, stateTree, undoManager);
}

ProjectStateService::~ProjectStateService()
{
    // Detached first, so that nothing changed in the tree during teardown calls back into a
    // half-destroyed service.
    stateTree.removeListener(this);
    // Empties the weak references to this service. Calls already posted by dispatchOnMessageThread
    // then find null and do nothing.
    masterReference.clear();
    for (auto& path : renderedBeatFiles)
        path.clear();
    // Ended here, while the tree and the undo manager it was given still exist.
    presetService.reset();
}

void ProjectStateService::onDidLoadPreset(const juce::String&, bool)
{
    // Without this the loaded project would keep the previous project's temporary state, pad
    // mappings and legacy lists, and its next save would write them back.
    takeOverAttachedProject();
}

juce::ValueTree ProjectStateService::getProjectState() const { return stateTree.getChildWithName(keys::ProjectState); }

juce::ValueTree ProjectStateService::beginChildWrite(const juce::Identifier& type, const juce::String& undoName,
                                                     bool beginTransaction)
{
    // Without a new transaction, the node creation below and the caller's writes join the one that
    // is current.
    if (beginTransaction)
        undoManager.beginNewTransaction(undoName);

    auto projectState = getProjectState();
    auto child = projectState.getChildWithName(type);
    // The node is added through the undo manager too, so undoing the first write also takes the
    // new node away. Without a project state there is nothing to add to, and the caller gets an
    // invalid tree.
    if (! child.isValid() && projectState.isValid())
    {
        child = juce::ValueTree(type);
        projectState.appendChild(child, &undoManager);
    }
    return child;
}

//==================================================================================================
void ProjectStateService::addListener(Listener* listener)
{
    const std::lock_guard<RecursivePriorityMutex> lock(listenerMutex);
    listeners.emplace_back(listener);
    // A raised version tells a walk in progress in callListeners that its copy may be out of date.
    ++listenerListVersion;
}

void ProjectStateService::removeListener(Listener* listener)
{
    const std::lock_guard<RecursivePriorityMutex> lock(listenerMutex);
    // Entries whose listener is already gone are swept out along with the one asked for.
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(),
                       [listener](const auto& entry) { return entry.get() == nullptr || entry.get() == listener; }),
        listeners.end());
    ++listenerListVersion;
}

void ProjectStateService::callListeners(bool removeDead, const std::function<void(Listener&)>& call)
{
    // Held through all the callbacks. A listener that adds or removes listeners from its callback
    // locks again on the same thread, so the mutex has to be recursive. Other threads wait until
    // the walk is over.
    const std::lock_guard<RecursivePriorityMutex> lock(listenerMutex);

    // Walk a copy: a listener may add or remove listeners from inside its callback. One that was
    // removed during the walk is not called any more.
    const auto walked = listeners;
    // The search through the live list is only needed once the version moves. Say A, B and C are
    // walked at version 3 and A removes C, giving version 4: B is looked up, found and called,
    // while C is not found and is skipped. A listener added during the walk is first called by the
    // next notification.
    const auto versionAtStart = listenerListVersion;
    bool metDead = false;

    for (const auto& entry : walked)
    {
        auto* listener = entry.get();
        if (listener == nullptr)
        {
            metDead = true;
            continue;
        }
        if (listenerListVersion != versionAtStart
            && std::none_of(listeners.begin(), listeners.end(),
                            [listener](const auto& live) { return live.get() == listener; }))
            continue;
        call(*listener);
    }

    // Dead entries go only after the walk. The version stays as it is, since dropping empty
    // entries does not change which live listeners an outer walk has to call.
    if (removeDead && metDead)
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](const auto& entry) { return entry.get() == nullptr; }),
                        listeners.end());
}

void ProjectStateService::notifyDidSetProjectState()
{
    callListeners(true, [](Listener& l) { l.onDidSetProjectState(); });
}

void ProjectStateService::notifyBeatChanged(int beat)
{
    callListeners(true, [beat](Listener& l) { l.onDidSetBeat(beat); });
}

void ProjectStateService::notifyBeatPitchChanged(int beat, int note)
{
    callListeners(true, [beat, note](Listener& l) { l.onDidChangeBeatPitch(beat, note); });
}

void ProjectStateService::notifyTrackPitchChanged(int track, int note)
{
    callListeners(true, [track, note](Listener& l) { l.onDidChangeTrackPitch(track, note); });
}

void ProjectStateService::notifyTrackMidiRoutingChanged(int track, int routing)
{
    callListeners(true, [track, routing](Listener& l) { l.onDidChangeTrackMidiRouting(track, routing); });
}

void ProjectStateService::notifyTrackMidiChannelChanged(int track, int channel)
{
    callListeners(true, [track, channel](Listener& l) { l.onDidChangeTrackMidiChannel(track, channel); });
}

void ProjectStateService::notifySwingChanged()
{
    callListeners(true, [](Listener& l) { l.onDidChangeSwing(); });
}

void ProjectStateService::notifyBeatFXChanged(int beat)
{
    callListeners(true, [beat](Listener& l) { l.onDidChangeBeatFX(beat); });
}

void ProjectStateService::notifyHeldChanged()
{
    callListeners(true, [](Listener& l) { l.onDidChangeHeld(); });
}

void ProjectStateService::notifyPadNamesChanged()
{
    callListeners(true, [](Listener& l) { l.onDidChangePadNames(); });
}

void ProjectStateService::notifyTrackStatesChanged()
{
    callListeners(true, [](Listener& l) { l.onDidChangeTrackStates(); });
}

void ProjectStateService::notifyPresetNameChanged()
{
    callListeners(true, [](Listener& l) { l.onDidChangePresetName(); });
}

void ProjectStateService::notifyBeatTrackChanged(int beat, int track)
{
    callListeners(true, [beat, track](Listener& l) { l.onDidSetBeatTrack(beat, track); });
}

void ProjectStateService::notifyPromptChanged(int prompt)
{
    callListeners(true, [prompt](Listener& l) { l.onDidChangePrompt(prompt); });
}

void ProjectStateService::notifyClearSelection()
{
    callListeners(true, [](Listener& l) { l.onDidRequestClearSelection(); });
}

void ProjectStateService::notifyMidiModeChanged()
{
    callListeners(true, [](Listener& l) { l.onDidChangeMidiMode(); });
}

void ProjectStateService::notifySampleRegionChanged(int track)
{
    callListeners(false, [track](Listener& l) { l.onDidChangeSampleRegion(track); });
}

void ProjectStateService::notifyBeatLocksChanged(int beat)
{
    callListeners(false, [beat](Listener& l) { l.onDidChangeBeatLocks(beat); });
}

void ProjectStateService::notifyLockSlotsChanged()
{
    callListeners(false, [](Listener& l) { l.onDidChangeLockSlots(); });
}

//==================================================================================================
void ProjectStateService::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Copied now: by the time a posted call runs the tree may have moved on.
    auto nodeType = tree.getType().toString();
    auto propertyName = property.toString();
    // A track node lies two levels below its pad node, so this type names the pad. A node without
    // such ancestors gives the type of an invalid tree, which matches no pad.
    auto grandparentType = tree.getParent().getParent().getType().toString();

    dispatchOnMessageThread([nodeType = std::move(nodeType), propertyName = std::move(propertyName),
                             grandparentType = std::move(grandparentType)](ProjectStateService& service) {
        service.dispatchPropertyChange(nodeType, propertyName, grandparentType);
    });
}

void ProjectStateService::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Only the types travel along. The handlers look the nodes up again when they run, so they
    // work on the tree as it is by then.
    auto parentType = parent.getType().toString();
    auto childType = child.getType().toString();
    dispatchOnMessageThread([parentType = std::move(parentType), childType = std::move(childType)](
                                ProjectStateService& service) { service.dispatchChildAdded(parentType, childType); });
}

void ProjectStateService::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree& child, int)
{
    auto childType = child.getType().toString();
    dispatchOnMessageThread(
        [childType = std::move(childType)](ProjectStateService& service) { service.dispatchChildRemoved(childType); });
}

void ProjectStateService::dispatchOnMessageThread(std::function<void(ProjectStateService&)> dispatch)
{
    // With no message manager there is no message thread to notify on, and asking for one must not
    // create it, so the change is dropped.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return;

    // A host thread that holds the message manager's lock (a load or a save) stands in for the
    // message thread: the change is followed at once, as it is in a load on the message thread.
    if (messageManager->currentThreadHasLockedMessageManager())
    {
        dispatch(*this);
        return;
    }

    // Once the message loop was told to stop, a posted call can't be counted on to run, so none is
    // posted.
    if (messageManager->hasStopMessageBeenSent())
        return;

    // Holds a weak reference instead of this, because the service may be destroyed before the call
    // runs.
    juce::MessageManager::callAsync([weakService = selfReference, dispatch = std::move(dispatch)] {
        if (auto* service = weakService.get())
            dispatch(*service);
    });
}

void ProjectStateService::dispatchPropertyChange(const juce::String& nodeType, const juce::String& property,
                                                 const juce::String& grandparentType)
{
    // The tests in this method are not exclusive: one change can pass several of them and raise
    // several notifications. This one looks at the property alone, whatever node holds it.
    if (property == keys::presetName.toString())
        notifyPresetNameChanged();

    if (nodeType == keys::TrackSwings.toString())
        notifySwingChanged();

    if (nodeType == keys::PadNames.toString())
        notifyPadNamesChanged();

    // A pad note edit tells the engine and the views itself; its undo and redo must do the same.
    if (property == keys::BeatPitchKey.toString() && undoManager.isPerformingUndoRedo())
    {
        // The undo flag is only set while the undo or redo is running, so this branch depends on
        // the change being dispatched at once and not posted.
        const auto beat = matchNumberedType(nodeType, beatKey, kNumPads);
        if (beat >= 0)
        {
            // Read back from the project, which already holds the undone or redone note. The
            // engine is told before the views, if there is one.
            const int note = getBeatPitch(beat);
            if (engineUpdater != nullptr)
                engineUpdater->setBeatMidiPitch(beat, note);
            notifyBeatPitchChanged(beat, note);
        }
    }

    // Numbers read from property names are passed on as they are; listeners range-check them.
    if (nodeType == keys::FXLanes.toString())
        notifyBeatFXChanged(numberAfter(property, "FX"));
    else if (nodeType == keys::FXRack.toString())
        notifyBeatFXChanged(-1);
    else if (nodeType == keys::StepLocks.toString())
        notifyBeatLocksChanged(numberAfter(property, "Lock"));
    else if (nodeType == keys::LockSlots.toString())
        notifyLockSlotsChanged();
    else if (nodeType == keys::SampleRegions.toString())
        notifySampleRegionChanged(numberAfter(property, "Region"));

    const auto track = matchNumberedType(nodeType, trackKey, kNumTracks);
    if (track >= 0)
    {
        // A track node that does not lie inside a pad node is taken to belong to the selected pad.
        auto beat = matchNumberedType(grandparentType, beatKey, kNumPads);
        if (beat < 0)
            beat = getSelectedBeat();

        // The selected pad may come from a loaded state: only a real pad's cache is touched.
        if (! skipTrackDecode && beat >= 0 && beat < kNumPads && getBeatTrack(beat, track).isValid())
            decodeBeatTrack(beat, track);

        // Comes after the decoding, so listeners that read the cache find the new events. It is
        // also sent when skipTrackDecode holds the decoding back, since the cache is current then.
        notifyBeatTrackChanged(beat, track);
    }

    if (nodeType == promptKey(0))
        notifyPromptChanged(0);
}

void ProjectStateService::dispatchChildAdded(const juce::String& parentType, const juce::String& childType)
{
    if (childType == keys::PadNames.toString())
        notifyPadNamesChanged();

    // Without the node every track swings: adding or removing it changes what the flags read.
    if (childType == keys::TrackSwings.toString())
        notifySwingChanged();

    if (parentType == keys::Beats.toString())
    {
        const auto beat = matchNumberedType(childType, beatKey, kNumPads);
        if (beat >= 0)
        {
            // The slot is filled from the tree, legacy lists included, before listeners hear of
            // the pad and read it.
            decodeBeat(beat);
            takeLegacyListsFromTree(beat);
            notifyBeatChanged(beat);
        }
    }

    // A node added directly under State is a project being put in place, as in a load.
    if (parentType == keys::State.toString())
        attachNewProject();
}

void ProjectStateService::dispatchChildRemoved(const juce::String& childType)
{
    if (childType == keys::PadNames.toString())
        notifyPadNamesChanged();

    if (childType == keys::TrackSwings.toString())
        notifySwingChanged();
}

void ProjectStateService::attachNewProject()
{
    // A posted call may run after the project was removed again, so the node is looked up afresh
    // and may be missing.
    auto projectState = getProjectState();
    if (! projectState.isValid())
        return;

    // Noted before the defaults are added, because afterwards the node exists and the test below
    // could no longer tell. The defaults bypass the undo manager, so filling them in leaves no
    // undo step.
    missingMidiRoutings = ! projectState.getChildWithName(keys::TrackMidiRoutings).isValid();
    if (missingMidiRoutings)
        projectState.appendChild(makeDefaultTrackMidiRoutings(), nullptr);

    // A project without stored routings that played MIDI gets all its tracks routed. One that has
    // stored routings keeps them, whatever the legacy flag says.
    if (missingMidiRoutings && legacyMidiPlayback)
        setAllTracksMidiRouted(true);
    // Cleared after one use, so that the next project does not inherit it.
    legacyMidiPlayback = false;

    for (int t = 0; t < kNumTracks; ++t)
        trackMidiChannelCache[(size_t) t] = getTrackMidiChannel(t);

    // Playback follows from the routings, so they must be settled before this.
    setMidiPlaybackEnabled(isAnyTrackMidiRouted());
    readBeatTrackEvents();

    // Listeners are told last, when the channel cache, the playback flag and the decoded pads all
    // agree with the new tree.
    notifyDidSetProjectState();
    notifyTrackStatesChanged();
}
} // namespace quillon
