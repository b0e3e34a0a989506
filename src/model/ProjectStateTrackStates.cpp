// Per-track temporary states and MIDI routing of the project.
#include "model/ProjectStateService.h"

#include <algorithm>

namespace quillon
{
juce::ValueTree ProjectStateService::getTrackState(int track) const
{
    return temporaryState.getChildWithName(keys::Tracks).getChildWithName(trackKey(track));
}

bool ProjectStateService::isTrackSelected(int track) const
{
    return getTrackState(track).getProperty(keys::IsTrackSelected, false);
}

juce::ValueTree ProjectStateService::getTrackMidiRoutings() const
{
    return getProjectState().getChildWithName(keys::TrackMidiRoutings);
}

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

void ProjectStateService::setTrackMidiRouted(int track, bool routed)
{
    if (routed != getTrackMidiRouting(track))
    {
        auto routings = getTrackMidiRoutings();
        if (routings.isValid())
            routings.setProperty(trackMidiRoutingKey(track), routed ? 1 : 0, nullptr);
        notifyTrackMidiRoutingChanged(track, routed ? 1 : 0);
    }
    setMidiPlaybackEnabled(isAnyTrackMidiRouted());
}

void ProjectStateService::setAllTracksMidiRouted(bool routed)
{
    for (int t = 0; t < kNumTracks; ++t)
        setTrackMidiRouted(t, routed);
}

void ProjectStateService::setMidiPlaybackEnabled(bool on)
{
    temporaryState.setProperty(keys::IsMidiPlaybackEnabled, on, nullptr);
}
} // namespace quillon
