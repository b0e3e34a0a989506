// Replacing the whole project by one loaded from the host's saved state.
#include "model/ProjectStateService.h"

#include <cmath>

#include "model/DefaultProjectTrees.h"
#include "model/EventPacking.h"

namespace quillon
{
namespace
{
// Louder than this a rendered pad never gets: a stored trim is outside input.
constexpr float kMaxPadTrimDb = 24.0f;
// Eight bars of four beats.
constexpr int kMaxBeatCount = 32;

// Makes `target` hold exactly the properties and children of `source`, without undo.
void copyTreeInto(juce::ValueTree& target, const juce::ValueTree& source)
{
    for (int i = target.getNumProperties(); --i >= 0;)
    {
        const auto name = target.getPropertyName(i);
        if (! source.hasProperty(name))
            target.removeProperty(name, nullptr);
    }
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName(i);
        target.setProperty(name, source.getProperty(name), nullptr);
    }

    target.removeAllChildren(nullptr);
    for (const auto& child : source)
        target.appendChild(child.createCopy(), nullptr);
}

float readPadTrim(const juce::ValueTree& padTrims, int pad)
{
    const auto trim = (double) padTrims.getProperty("t" + juce::String(pad), 0.0);
    if (! std::isfinite(trim))
        return 0.0f;
    return (float) juce::jmin(trim, (double) kMaxPadTrimDb);
}
} // namespace

// The legacy lists and pad lengths are written back on every save: taken from the loaded tree,
// a save writes the loaded project and not the one before it, and leaves unchanged pads alone.
void ProjectStateService::takeLegacyFormsFromTree()
{
    for (int b = 0; b < kNumPads; ++b)
    {
        const auto beatNode = getBeat(b);
        if (beatNode.isValid() && beatNode.hasProperty(keys::BeatCount))
            getBeatSlot(b).beatCount = juce::jlimit(1, kMaxBeatCount, (int) beatNode.getProperty(keys::BeatCount));
        takeLegacyListsFromTree(b);
    }
}

// Also for a pad node put back by undo or redo: otherwise the next save would write the legacy lists
// of the pad that was undone over the restored one.
void ProjectStateService::takeLegacyListsFromTree(int pad)
{
    if (! getBeat(pad).isValid())
        return;
    auto& slot = getBeatSlot(pad);
    for (int t = 0; t < kNumTracks; ++t)
        slot.legacyTracks[(size_t) t] = parseIntLists(getBeatTrack(pad, t).getProperty(keys::TrackEvents).toString());
}

void ProjectStateService::loadProjectState(const juce::ValueTree& loaded)
{
    undoManager.clearUndoHistory();
    attachProjectState(loaded);
}

void ProjectStateService::attachProjectState(const juce::ValueTree& loaded)
{
    // Attaching runs the listener at once on the message thread: the default MIDI routings and the
    // older MIDI playback flag are taken care of there.
    for (int i = stateTree.getNumChildren(); --i >= 0;)
        stateTree.removeChild(i, nullptr);
    stateTree.appendChild(loaded, nullptr);

    takeOverAttachedProject();
}

void ProjectStateService::takeOverAttachedProject()
{
    ++attachedProjects;
    auto projectState = getProjectState();

    for (int t = 0; t < kNumTracks; ++t)
        trackPitchCache[(size_t) t] = getTrackPitch(t);
    mutedBeforeSolo.clear();

    const auto mappings = projectState.getChildWithName(keys::BeatMappingsKey);
    auto loadedTemporary = projectState.getChildWithName(keys::TemporaryProjectState);

    if (loadedTemporary.isValid())
    {
        loadedTemporary.setProperty(keys::IsInSoloMode, false, nullptr);
        for (auto track : loadedTemporary.getChildWithName(keys::Tracks))
            track.removeProperty(keys::IsTrackSelected, nullptr);
        copyTreeInto(temporaryState, loadedTemporary);
    }

    // The pad index of a loaded state indexes the pads from here on.
    const auto selected = juce::jlimit(0, kNumPads - 1, getSelectedBeat());
    if (! temporaryState.hasProperty(keys::SelectedGeneratedBeatSlotID) || getSelectedBeat() != selected)
        setSelectedBeat(selected);

    keepOneTrackSelected = false;
    setMidiPlaybackEnabled(isAnyTrackMidiRouted());

    if (engineUpdater != nullptr)
    {
        // The transport follows the host as the loaded project was saved, as a SYNC click sets it.
        engineUpdater->setSyncEnabled((bool) projectState.getProperty(keys::IsSyncEnabled, true));

        // Without mappings the engine keeps its pad notes and locks.
        for (int i = 0; i < juce::jmin(kNumPads, mappings.getNumChildren()); ++i)
        {
            const auto pad = mappings.getChild(i);
            engineUpdater->setBeatMidiPitch(i, (int) pad.getProperty(keys::midiPitch, 0));
            engineUpdater->setBeatLocked(i, (bool) pad.getProperty(keys::isLocked, false));
        }

        bool anySoloed = false;
        for (int t = 0; t < kNumTracks; ++t)
            anySoloed = anySoloed || isTrackSoloed(t);
        for (int t = 0; t < kNumTracks; ++t)
            engineUpdater->setTrackMuted(t, anySoloed ? ! isTrackSoloed(t) : isTrackMuted(t));
    }

    readBeatTrackEvents();
    takeLegacyFormsFromTree();

    superTemporaryState.setProperty(keys::IsBeatGeneratedKey,
                                    (int) superTemporaryState.getProperty(keys::IsBeatGeneratedKey) + 1, nullptr);
    temporaryState.setProperty(keys::MidiModeKey, (bool) projectState.getProperty(keys::MidiModeKey), nullptr);

    if (engineUpdater != nullptr)
        engineUpdater->syncSelectedBeat();

    setSelectedBar(0);

    if (! projectState.hasProperty(keys::projectUUID))
        projectState.setProperty(keys::projectUUID, makeProjectUUID(), nullptr);

    for (auto& path : renderedBeatFiles)
        path.clear();
    projectState.removeChild(projectState.getChildWithName(keys::RenderedBeats), nullptr);

    const auto trims = projectState.getChildWithName(keys::PadTrims);
    for (int p = 0; p < kNumPads; ++p)
        padTrims[(size_t) p] = trims.isValid() ? readPadTrim(trims, p) : 0.0f;

    notifyDidSetProjectState();
    notifyTrackStatesChanged();
}
} // namespace quillon
