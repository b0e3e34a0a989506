#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/parameters/Parameters.h"
#include "engine/samples/TrackSamples.h"
#include "engine/state/ExtraState.h"
#include "kits/KitFolderService.h"
#include "kits/KitListEntry.h"
#include "model/ProjectStateService.h"
#include "model/Sizes.h"

namespace quillon
{
// The kit: the twelve track sounds with their settings and regions, and the send buses, as one
// element; kit edits as undo steps; the current kit's identity; and kit generation and re-roll
// from the factory samples and the scanned sound folder. Message thread.
class KitActions
{
public:
    // The tracks' samples as the kit sees them.
    using Tracks = TrackSamples;

    // The project state is made after the kit and held for as long as the kit. The listener hears
    // that the kit's parameters changed all at once.
    KitActions(TrackSamples& tracks, Parameters& parameters, juce::AudioProcessorValueTreeState& parameterState,
               juce::ValueTree::Listener& parameterListener, const std::unique_ptr<ProjectStateService>& projectState);

    TrackSamples& tracks() const { return trackSamples; }
    Parameters& hostParameters() const { return parameters; }
    // The per-track channel values follow the settings, as after any applied kit.
    void sendKitSettings();

    // A snapshot of the current kit: a "KorvantaKit" element without "name" or "order".
    std::unique_ptr<juce::XmlElement> makeKitXml();
    // Makes `kit` the current kit. Missing or malformed values take their defaults; with
    // skipLockedTracks a locked track keeps its sound, settings and region; regions go through
    // the project's region setter into the open undo transaction only with applyRegions.
    void applyKitXml(const juce::XmlElement& kit, bool skipLockedTracks, bool applyRegions);
    // Runs `mutation` and, when it changed the kit, records the change as one undo step named
    // `undoName`. The mutation must not change sample regions. Always ends with a kit change
    // message.
    void applyKitChange(const juce::String& undoName, std::function<void()> mutation);
    // After the kit was saved as a user kit of that name into `file`: the kit no longer counts as
    // edited.
    void markKitSaved(const juce::String& name, const juce::File& file = {});
    // Plays factory sample `option` (1-based) of the track; beyond the list the track falls silent.
    void selectKitSample(int track, int option);
    // Plays the user sample file at `path` (absolute) on the track.
    void selectKitUserSample(int track, const juce::String& path);
    // Loads a kit of the kit list as the undo step "Load kit " + its name, locked tracks skipped
    // and regions applied. False, with nothing changed, when the entry cannot be read.
    bool loadKit(const KitListEntry& entry);
    // Makes an imported kit (a snapshot edited by the kit import) current as the one undo step
    // `undoName`, locked tracks included and regions applied; recorded even when nothing differs.
    void applyImportedKit(const juce::XmlElement& kit, const juce::String& undoName);
    // The name, without extension, of the sound the track plays now: its own file for option 0,
    // else its factory sample; empty when there is none.
    juce::String kitTrackSoundName(int track) const;

    // The name, user flag and stored comparison text of the current kit.
    extrastate::KitIdentity kitIdentity() const
    {
        return { kitName, kitIsUser, kitComparisonText, kitFile, kitFileUnknown };
    }
    void setKitIdentity(const extrastate::KitIdentity& identity);

    //==============================================================================================
    // Kit generation and re-roll. onDone gets -1 when the operation ran at once, the number of
    // sounds a scan found when it had to wait for one, or kitsourcemessages::generationDropped
    // (posted) when a project load dropped it while it waited.

    // Whether Generate and re-roll have anything to draw from.
    bool canGenerateKit() const;
    void generateKit(std::function<void(int)> onDone);
    // A track outside 0..11 does nothing and calls nothing.
    void rollKitTrack(int track, std::function<void(int)> onDone);
    // A new sound folder: the pool empties and is scanned again when next needed.
    void setKitFolder(const juce::String& folder);
    // A project load: a Generate or re-roll waiting for a scan must not land on the loaded project.
    void dropWaitingGeneration();
    // True when the operation may go on now; false when it waits for a scan, which then runs
    // `retry` and onDone. A scan already running registers nothing.
    bool _folderPoolReady(std::function<void()> retry, std::function<void(int)> onDone);
    std::vector<const FolderPoolEntry*> _pickPoolCandidates(const std::vector<FolderPoolEntry>& list, int pack) const;

    //==============================================================================================
    juce::ChangeBroadcaster kitChangeBroadcaster;

    // Kit generation options and the current kit's identity.
    std::array<bool, kNumTracks> kitTrackLocked {};
    bool kitUseFactory = true;
    bool kitUseExternal = true;
    bool kitOnePack = false;
    juce::String kitName;
    bool kitIsUser = false;
    juce::String kitComparisonText;
    juce::File kitFile; // the current user kit's file; empty when a state saved without it named none
    bool kitFileUnknown = false; // a state named a file that Save must not write: it offers Save as
    juce::String kitFolderPath; // the sound folder of kit generation, as last loaded
    // Scans kitFolderPath into the sound pool when generation needs it.
    KitFolderService kitFolderService;

private:
    // The report of the operation waiting for a scan.
    std::function<void(int)> waitingDone;

    TrackSamples& trackSamples;
    Parameters& parameters;
    juce::AudioProcessorValueTreeState& parameterState;
    juce::ValueTree::Listener& parameterListener;
    const std::unique_ptr<ProjectStateService>& projectState;

    JUCE_DECLARE_NON_COPYABLE(KitActions)
};
} // namespace quillon
