// The two writers through which every change of a pad's event lists reaches the project.
#include "model/ProjectStateService.h"

#include <algorithm>
#include <tuple>

#include "model/EventPacking.h"

namespace quillon
{
namespace
{
// A binary search, so `steps` must be in ascending order; in an unsorted list a selected step can
// be missed and its events left as they were.
bool isSelected(const std::vector<int>& steps, int step)
{
    return std::binary_search(steps.begin(), steps.end(), step);
}

// A legacy event's step is its first int; an event without ints has none and is never selected.
bool legacyStepIsSelected(const LegacyBeatEvent& event, const std::vector<int>& steps)
{
    return ! event.empty() && isSelected(steps, event.front());
}

// Orders by step, then by the second int. Events without ints come first, and a missing second int
// counts as 0, so {4} and {4, 0} are equivalent and may end up in either order.
bool legacyBefore(const LegacyBeatEvent& a, const LegacyBeatEvent& b)
{
    const auto key = [](const LegacyBeatEvent& e) {
        return std::make_tuple(! e.empty(), e.empty() ? 0 : e[0], e.size() > 1 ? e[1] : 0);
    };
    return key(a) < key(b);
}

// Replaces the target's events on the selected steps by the source's and keeps the rest. With
// target steps 0, 4, 8, source steps 4, 6 and selection 4, 8 the result is 0, 4: step 8 is emptied
// because the source has nothing there, and step 6 is ignored as unselected.
void mergeSelectedSteps(std::vector<BeatEventV3>& target, const std::vector<BeatEventV3>& source,
                        const std::vector<int>& steps)
{
    target.erase(std::remove_if(target.begin(), target.end(),
                                [&steps](const BeatEventV3& e) { return isSelected(steps, e.step); }),
                 target.end());
    for (const auto& event : source)
        if (isSelected(steps, event.step))
            target.push_back(event);
    // The copied events were appended at the end, so step order has to be restored; events sharing
    // a step may come out in any order.
    if (target.size() > 1)
        std::sort(target.begin(), target.end(), [](const auto& a, const auto& b) { return a.step < b.step; });
}

// The same merge for the legacy form. An event without ints is neither removed nor copied, and the
// sort moves it to the front.
void mergeSelectedSteps(std::vector<LegacyBeatEvent>& target, const std::vector<LegacyBeatEvent>& source,
                        const std::vector<int>& steps)
{
    target.erase(std::remove_if(target.begin(), target.end(),
                                [&steps](const LegacyBeatEvent& e) { return legacyStepIsSelected(e, steps); }),
                 target.end());
    for (const auto& event : source)
        if (legacyStepIsSelected(event, steps))
            target.push_back(event);
    if (! target.empty())
        std::sort(target.begin(), target.end(), legacyBefore);
}
} // namespace

// With a selection, only its steps are merged and `tracks` is ignored; without one, the listed
// tracks are replaced whole. Both inputs are indexed by track number, not by position in `tracks`.
// The cached slot is changed first and the pad's node is then rebuilt from it; a pad without a
// node changes only in the cache, but listeners are still notified.
void ProjectStateService::setBeatTracks(int beat, int beatCount, const std::vector<int>& tracks,
                                        const LegacyBeatTracks& legacy, const BeatTracks& events,
                                        const StepSelection& selection)
{
    if (beat < 0 || beat >= kNumPads)
        return;

    auto& slot = getBeatSlot(beat);

    if (! selection.isEmpty())
    {
        for (int j = 0; j < kNumTracks; ++j)
        {
            const auto& steps = selection[j];
            if (steps.empty())
                continue;
            mergeSelectedSteps(slot.tracks[(size_t) j], events[(size_t) j], steps);
            mergeSelectedSteps(slot.legacyTracks[(size_t) j], legacy[(size_t) j], steps);
        }
    }
    else
    {
        for (const auto t : tracks)
        {
            if (t < 0 || t >= kNumTracks)
                continue;
            slot.tracks[(size_t) t] = events[(size_t) t];
            slot.legacyTracks[(size_t) t] = legacy[(size_t) t];
        }
    }

    // Legacy lists are trimmed only when some track has events in the newer form. With a slot beat
    // count of 8 the limit is 32, so a legacy event on step 31 stays and one on step 32 goes.
    const bool anyEvents =
        std::any_of(slot.tracks.begin(), slot.tracks.end(), [](const auto& list) { return ! list.empty(); });
    if (anyEvents)
    {
        const auto stepLimit = slot.beatCount * 4;
        for (auto& list : slot.legacyTracks)
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [stepLimit](const LegacyBeatEvent& e) { return ! e.empty() && e[0] >= stepLimit; }),
                list.end());
    }

    auto beatNode = getBeat(beat);
    if (beatNode.isValid())
    {
        // The copy is still detached, so its edits need no undo. Only the swap below is recorded,
        // and undoing it puts the old node back whole.
        auto copy = beatNode.createCopy();
        copy.setProperty(keys::BeatCount, beatCount, nullptr);

        auto copiedTracks = copy.getChildWithName(keys::Tracks);
        for (int k = 0; k < kNumTracks; ++k)
        {
            auto trackNode = copiedTracks.getChildWithName(trackKey(k));
            if (! trackNode.isValid())
                continue;
            // Leaves the track with just the two event forms, the exact shape trackNodeHolds()
            // accepts when a save looks for changes.
            trackNode.removeAllProperties(nullptr);
            trackNode.setProperty(keys::TrackEvents, juce::String(formatIntLists(slot.legacyTracks[(size_t) k])),
                                  nullptr);
            trackNode.setProperty(keys::TrackEventsV3, packEventsV3(slot.tracks[(size_t) k]), nullptr);
        }

        auto beats = getBeats();
        // The copy goes back at the same index, since undo steps refer to children by index. No
        // transaction is begun here: the swap joins the current one.
        const auto index = beats.indexOf(beatNode);
        beats.removeChild(index, &undoManager);
        beats.addChild(copy, index, &undoManager);
    }

    notifyBeatChanged(beat);
}

// The disk is asked on each call, so a pad whose file has been deleted no longer counts as
// rendered and can be edited again.
bool ProjectStateService::isRenderedBeat(int beat) const
{
    if (! isPad(beat))
        return false;
    const auto& path = renderedBeatFiles[(size_t) beat];
    // existsAsFile is false for a folder; a relative path names no file of ours.
    return path.isNotEmpty() && juce::File::isAbsolutePath(path) && juce::File(path).existsAsFile();
}

// Runs `edit` on each track that has selected steps and returns whether any list changed. A
// negative `beat` means the selected pad; a rendered pad is refused.
bool ProjectStateService::applyStepEdit(const juce::String& undoName, const StepSelection& selection,
                                        const stepedit::EventEdit& edit, bool beginTransaction, int beat)
{
    if (beat < 0)
        beat = getSelectedBeat();
    // Checked after the fallback too, because the stored selection is not range-checked when read.
    if (beat < 0 || beat >= kNumPads)
        return false;

    if (isRenderedBeat(beat))
        return false;

    auto& slot = getBeatSlot(beat);
    bool changed = false;
    bool begun = false;

    for (int i = 0; i < kNumTracks; ++i)
    {
        const auto& steps = selection[i];
        if (steps.empty())
            continue;

        // The edit works on a copy so that the result can be compared with the cached list; an
        // unchanged track is neither written nor notified.
        auto edited = slot.tracks[(size_t) i];
        edit(edited, steps, i);
        if (edited == slot.tracks[(size_t) i])
            continue;

        changed = true;
        // Begun only before the first real change, so an edit without effect leaves no undo step,
        // and all tracks changed by one call are undone together.
        if (beginTransaction && ! begun)
        {
            undoManager.beginNewTransaction(undoName);
            begun = true;
        }

        slot.tracks[(size_t) i] = std::move(edited);

        auto trackNode = getBeatTrack(beat, i);
        if (trackNode.isValid())
        {
            // The cache is already current: the dispatch of this write only notifies.
            skipTrackDecode = true;
            trackNode.setProperty(keys::TrackEventsV3, packEventsV3(slot.tracks[(size_t) i]), &undoManager);
            skipTrackDecode = false;
        }
    }

    return changed;
}
} // namespace quillon
