// Per-track temporary states (selection, mute, solo), track and pad notes, and MIDI routing.
#include "model/ProjectStateService.h"

#include <algorithm>

namespace quillon
{
namespace
{
// By default pads expect consecutive notes from here, so pad 0 has 36 and pad 15 has 51.
constexpr int kFirstPadNote = 36;
} // namespace

// A missing node anywhere on the path yields an invalid tree, and getProperty on that returns the
// caller's default, which is why the flag getters below need no checks of their own.
juce::ValueTree ProjectStateService::getTrackState(int track) const
{
    return temporaryState.getChildWithName(keys::Tracks).getChildWithName(trackKey(track));
}

bool ProjectStateService::isTrackSelected(int track) const
{
    return getTrackState(track).getProperty(keys::IsTrackSelected, false);
}

bool ProjectStateService::isTrackMuted(int track) const
{
    return getTrackState(track).getProperty(keys::IsTrackMute, false);
}

bool ProjectStateService::isTrackSoloed(int track) const
{
    return getTrackState(track).getProperty(keys::IsTrackSolo, false);
}

bool ProjectStateService::isInSoloMode() const { return temporaryState.getProperty(keys::IsInSoloMode, false); }

std::vector<int> ProjectStateService::getMutedTracks() const
{
    std::vector<int> muted;
    for (int t = 0; t < kNumTracks; ++t)
        if (isTrackMuted(t))
            muted.push_back(t);
    return muted;
}

// The note comes from the project tree rather than from trackPitchCache; a track with no stored
// note falls back to its default, and an index outside the tracks gives 0.
int ProjectStateService::getTrackPitch(int track) const
{
    if (! isTrack(track))
        return 0;
    return getProjectState()
        .getChildWithName(keys::TrackPitches)
        .getProperty(trackPitchKey(track), defaultTrackPitch(track));
}

juce::ValueTree ProjectStateService::getTrackMidiRoutings() const
{
    return getProjectState().getChildWithName(keys::TrackMidiRoutings);
}

// Stored as an integer, so a value other than 0 counts as routed, and a missing node or property
// as not routed.
bool ProjectStateService::getTrackMidiRouting(int track) const
{
    return (int) getTrackMidiRoutings().getProperty(trackMidiRoutingKey(track), 0) != 0;
}

int ProjectStateService::getTrackMidiChannel(int track) const
{
    // Stored channels come from outside; a MIDI message can only carry 1..16.
    return std::clamp((int) getTrackMidiRoutings().getProperty(trackMidiChannelKey(track), 1), 1, 16);
}

bool ProjectStateService::isAnyTrackMidiRouted() const
{
    for (int t = 0; t < kNumTracks; ++t)
        if (getTrackMidiRouting(t))
            return true;
    return false;
}

bool ProjectStateService::isDefaultPadMapping() const
{
    for (int b = 0; b < kNumPads; ++b)
        if (getBeatPitch(b) != kFirstPadNote + b)
            return false;
    return true;
}

int ProjectStateService::getRandomiserCycles() const { return temporaryState.getProperty(keys::RandomiserCycleKey, 0); }

//==================================================================================================
void ProjectStateService::setTrackSelected(int track, bool selected)
{
    auto state = getTrackState(track);
    if (! isTrack(track) || ! state.isValid())
        return;

    if (! selected && keepOneTrackSelected && isTrackSelected(track) && countSelectedTracks() == 1)
    {
        // The refusal leaves the value as it was, so no change message would go out; sending one
        // by hand makes listeners read it again, such as a control that already shows the track as
        // deselected.
        state.sendPropertyChangeMessage(keys::IsTrackSelected);
        return;
    }

    state.setProperty(keys::IsTrackSelected, selected, nullptr);
    notifyTrackStatesChanged();
}

std::vector<int> ProjectStateService::getSelectedTracks() const
{
    std::vector<int> selected;
    for (int t = 0; t < kNumTracks; ++t)
        if (isTrackSelected(t))
            selected.push_back(t);
    // With nothing selected the caller gets trackList, so the result doesn't tell an empty
    // selection from one that matches that list.
    return selected.empty() ? trackList : selected;
}

void ProjectStateService::selectOnlyTrack(int track)
{
    if (! isTrack(track))
        return;
    // Selecting comes first because setTrackSelected may refuse to clear the last selected track.
    // Going from 3 to 5, both are selected for a moment, so clearing 3 passes; in the other order
    // 3 could stay selected as well.
    setTrackSelected(track, true);
    for (int t = 0; t < kNumTracks; ++t)
        if (t != track)
            setTrackSelected(t, false);
}

int ProjectStateService::getSelectedBeatEditorBar() const
{
    // Written by the editor only, but clamped so a stray value never indexes a bar that is not there.
    return std::clamp((int) superTemporaryState.getProperty(keys::SelectedBeatEditorBarID, 0), 0, kNumBars - 1);
}

void ProjectStateService::setSoloMode(bool on)
{
    // Undoable without a transaction of its own: it joins the edit that is open.
    temporaryState.setProperty(keys::IsInSoloMode, on, &undoManager);
}

// Takes one of three paths: an additive call in solo mode changes this track alone, any other solo
// mutes the rest, and a release leaves solo mode and applies the mutes in mutedBeforeSolo. With 2
// and 5 soloed, an additive release of 5 just mutes it; releasing 2 after that finds no other
// soloed track and goes on to the last path.
void ProjectStateService::setTrackSolo(int track, bool solo, bool additive)
{
    if (! isTrack(track))
        return;

    // Solo flag, mute flag and engine are changed together here so that they agree; the engine
    // updater may be absent.
    const auto setFlags = [this](int t, bool soloed, bool muted) {
        auto state = getTrackState(t);
        state.setProperty(keys::IsTrackSolo, soloed, nullptr);
        state.setProperty(keys::IsTrackMute, muted, nullptr);
        if (engineUpdater != nullptr)
            engineUpdater->setTrackMuted(t, muted);
    };

    if (additive && isInSoloMode())
    {
        int othersSoloed = 0;
        for (int t = 0; t < kNumTracks; ++t)
            if (t != track && isTrackSoloed(t))
                ++othersSoloed;

        // Releasing the last soloed track ends solo mode below instead.
        if (solo || othersSoloed > 0)
        {
            setFlags(track, solo, ! solo);
            notifyTrackStatesChanged();
            return;
        }
    }

    if (solo)
    {
        setFlags(track, true, false);

        // Read before setSoloMode(true) below, which would make a first solo look like a continued
        // one.
        const bool wasInSoloMode = isInSoloMode();
        std::set<int> mutedNow;
        for (int t = 0; t < kNumTracks; ++t)
        {
            if (t == track)
                continue;
            // Has to come before setFlags, which overwrites this track's mute flag.
            if (isTrackMuted(t))
                mutedNow.insert(t);
            setFlags(t, false, true);
        }

        // Only the mutes from before the first solo are worth restoring.
        if (! wasInSoloMode)
        {
            setSoloMode(true);
            mutedBeforeSolo = std::move(mutedNow);
        }
    }
    else
    {
        setSoloMode(false);
        for (int t = 0; t < kNumTracks; ++t)
            setFlags(t, false, mutedBeforeSolo.count(t) > 0);
    }

    notifyTrackStatesChanged();
}

// A soloed track ignores the request, so its mute flag stays off while it is soloed; the
// notification still goes out so that listeners can show the unchanged state.
void ProjectStateService::setTrackMute(int track, bool mute)
{
    if (isTrack(track) && ! isTrackSoloed(track))
    {
        auto state = getTrackState(track);
        state.setProperty(keys::IsTrackSolo, false, nullptr);
        state.setProperty(keys::IsTrackMute, mute, nullptr);
        if (engineUpdater != nullptr)
            engineUpdater->setTrackMuted(track, mute);
    }
    notifyTrackStatesChanged();
}

void ProjectStateService::setTrackPitch(int track, int note)
{
    if (! isTrack(track))
        return;

    // Compared with the cache: note learning passes the same note on every tick while it is held.
    if (note != trackPitchCache[(size_t) track])
    {
        trackPitchCache[(size_t) track] = note;
        auto pitches = getProjectState().getChildWithName(keys::TrackPitches);
        // The node is created on first use. A ValueTree is a handle to shared data, so the
        // property set on pitches after appendChild lands in the project.
        if (! pitches.isValid())
        {
            pitches = juce::ValueTree(keys::TrackPitches);
            getProjectState().appendChild(pitches, nullptr);
        }
        pitches.setProperty(trackPitchKey(track), note, nullptr);
        notifyTrackPitchChanged(track, note);
    }
    notifyTrackStatesChanged();
}

void ProjectStateService::resetPitchMapping()
{
    for (int t = 0; t < kNumTracks; ++t)
        setTrackPitch(t, defaultTrackPitch(t));
    // Every view shows the reset, also for tracks that already had their default note.
    for (int t = 0; t < kNumTracks; ++t)
        notifyTrackPitchChanged(t, defaultTrackPitch(t));
}

void ProjectStateService::setBeatPitch(int beat, int note)
{
    if (! isPad(beat))
        return;

    // Opens a transaction so that this note change can be undone apart from the edits before it.
    undoManager.beginNewTransaction();
    auto beatNode = getBeat(beat);
    if (beatNode.isValid())
        beatNode.setProperty(keys::BeatPitchKey, note, &undoManager);
    if (engineUpdater != nullptr)
        engineUpdater->setBeatMidiPitch(beat, note);
    notifyBeatPitchChanged(beat, note);
}

void ProjectStateService::setTrackMidiRouted(int track, bool routed)
{
    if (! isTrack(track))
        return;

    if (routed != getTrackMidiRouting(track))
    {
        auto routings = getTrackMidiRoutings();
        if (routings.isValid())
            routings.setProperty(trackMidiRoutingKey(track), routed ? 1 : 0, nullptr);
        notifyTrackMidiRoutingChanged(track, routed ? 1 : 0);
    }
    // Worked out from all tracks after the write, and also when nothing changed. With 0 and 3
    // routed, unrouting 0 leaves playback on and unrouting 3 then turns it off.
    setMidiPlaybackEnabled(isAnyTrackMidiRouted());
}

void ProjectStateService::setAllTracksMidiRouted(bool routed)
{
    for (int t = 0; t < kNumTracks; ++t)
        setTrackMidiRouted(t, routed);
}

void ProjectStateService::setTrackMidiChannel(int track, int channel)
{
    if (! isTrack(track))
        return;

    // Clamping precedes the comparison, so asking for 20 on a track already at 16 counts as no
    // change.
    channel = std::clamp(channel, 1, 16);
    if (channel == trackMidiChannelCache[(size_t) track])
        return;

    trackMidiChannelCache[(size_t) track] = channel;
    auto routings = getTrackMidiRoutings();
    if (routings.isValid())
        routings.setProperty(trackMidiChannelKey(track), channel, nullptr);
    notifyTrackMidiChannelChanged(track, channel);
}

void ProjectStateService::setMidiPlaybackEnabled(bool on)
{
    temporaryState.setProperty(keys::IsMidiPlaybackEnabled, on, nullptr);
}

// Stored as given; getSelectedBeatEditorBar limits it on reading, so a 9 comes back as 7.
void ProjectStateService::setSelectedBar(int bar)
{
    superTemporaryState.setProperty(keys::SelectedBeatEditorBarID, bar, nullptr);
}
} // namespace quillon
