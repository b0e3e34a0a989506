// Pad storage of the project state: the decoded cache and the two stored forms of a track's events.
#include "model/ProjectStateService.h"

#include "model/EventPacking.h"

namespace quillon
{
namespace
{
// Whether a track node already holds exactly the two stored forms of the cached lists.
bool trackNodeHolds(const juce::ValueTree& track, const juce::String& legacyText, const juce::MemoryBlock& packed)
{
    // A further property counts as a difference, because a rewrite clears the node down to these
    // two.
    if (track.getNumProperties() != 2 || ! track.hasProperty(keys::TrackEvents)
        || ! track.hasProperty(keys::TrackEventsV3))
        return false;

    // The stored type matters as well: a number that would print as the same text does not match,
    // nor does a packed value that is not binary data.
    const auto& text = track.getProperty(keys::TrackEvents);
    const auto* block = track.getProperty(keys::TrackEventsV3).getBinaryData();
    // Sizes first: the framework compares even empty blocks' bytes, through a null pointer.
    return text.isString() && text.toString() == legacyText && block != nullptr && block->getSize() == packed.getSize()
           && (packed.isEmpty() || *block == packed);
}
} // namespace

juce::ValueTree ProjectStateService::getBeats() const { return getProjectState().getChildWithName(keys::Beats); }

juce::ValueTree ProjectStateService::getBeat(int beat) const
{
    if (! isPad(beat))
        return {};
    return getBeats().getChildWithName(beatKey(beat));
}

// A lookup on an invalid tree gives another invalid tree, so a bad pad or a missing node anywhere
// on the way shows in the result, and callers need to test only that.
juce::ValueTree ProjectStateService::getBeatTrack(int beat, int track) const
{
    return getBeat(beat).getChildWithName(keys::Tracks).getChildWithName(trackKey(track));
}

// Overwrites the cached list from the tree. A missing node or property, or a value that is not
// binary, empties the list, so events of an earlier project cannot linger.
void ProjectStateService::decodeBeatTrack(int beat, int track)
{
    jassert(isPad(beat) && track >= 0 && track < kNumTracks);
    auto& events = getBeatSlot(beat).tracks[(size_t) track];
    const auto& value = getBeatTrack(beat, track).getProperty(keys::TrackEventsV3);

    if (const auto* block = value.getBinaryData())
        unpackEventsV3(block->getData(), block->getSize(), events);
    else
        events.clear();
}

void ProjectStateService::decodeBeat(int beat)
{
    for (int t = 0; t < kNumTracks; ++t)
        decodeBeatTrack(beat, t);
}

// Refreshes the newer form only; the legacy lists and beat counts are taken separately by
// takeLegacyFormsFromTree().
void ProjectStateService::readBeatTrackEvents()
{
    for (int b = 0; b < kNumPads; ++b)
        decodeBeat(b);
}

// Carries the cache into the tree, the opposite way to decodeBeat(). createSavedProjectXml() runs
// it before writing the XML, so the cache must be current by then or stale lists would replace the
// stored ones.
void ProjectStateService::writeBeatsToState()
{
    for (int b = 0; b < kNumPads; ++b)
    {
        auto beatNode = getBeat(b);
        if (! beatNode.isValid())
            continue;

        const auto& slot = getBeatSlot(b);
        const auto tracksNode = beatNode.getChildWithName(keys::Tracks);

        std::array<juce::String, kNumTracks> legacyTexts;
        std::array<juce::MemoryBlock, kNumTracks> packed;
        // A missing beat count is tested for on its own, so such a pad is rewritten and gains the
        // property.
        bool unchanged =
            beatNode.hasProperty(keys::BeatCount) && (int) beatNode.getProperty(keys::BeatCount) == slot.beatCount;

        for (int t = 0; t < kNumTracks; ++t)
        {
            legacyTexts[(size_t) t] = formatIntLists(slot.legacyTracks[(size_t) t]);
            packed[(size_t) t] = packEventsV3(slot.tracks[(size_t) t]);
            const auto trackNode = tracksNode.getChildWithName(trackKey(t));
            // A missing track node does not count as a change: the rewrite below skips it as well,
            // so the pad would otherwise be rewritten on every save.
            if (trackNode.isValid() && ! trackNodeHolds(trackNode, legacyTexts[(size_t) t], packed[(size_t) t]))
                unchanged = false;
        }

        // Rewriting an identical pad would only add undo steps and make the engine reload it.
        if (unchanged)
            continue;

        // Unlike in setBeatTracks(), the writes to the copy are recorded too. Undo runs backwards:
        // it takes the copy out, puts the old node back and then reverts the copy's properties.
        auto copy = beatNode.createCopy();
        copy.setProperty(keys::BeatCount, slot.beatCount, &undoManager);

        auto copiedTracks = copy.getChildWithName(keys::Tracks);
        for (int t = 0; t < kNumTracks; ++t)
        {
            auto trackNode = copiedTracks.getChildWithName(trackKey(t));
            if (! trackNode.isValid())
                continue;
            trackNode.removeAllProperties(&undoManager);
            trackNode.setProperty(keys::TrackEvents, legacyTexts[(size_t) t], &undoManager);
            trackNode.setProperty(keys::TrackEventsV3, std::move(packed[(size_t) t]), &undoManager);
        }

        auto beats = getBeats();
        // Looked up before the removal, as the old node has no index afterwards; reusing it keeps
        // the order of the pads.
        const auto index = beats.indexOf(beatNode);
        beats.removeChild(index, &undoManager);
        beats.addChild(copy, index, &undoManager);
    }
}
} // namespace quillon
