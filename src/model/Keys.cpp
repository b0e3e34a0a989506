/*
 * Builds the numbered property names of the project trees and supplies the per-track defaults for
 * names, pitches and MIDI routing. The default tables are indexed by track, so they must keep the
 * same track order.
 */
#include "model/Keys.h"

#include <array>

#include "model/Sizes.h"

namespace quillon
{
namespace
{
juce::String numbered(const char* prefix, int n) { return juce::String(prefix) + juce::String(n); }

// In the order of the names in defaultPadNames(), not by rising pitch: the three toms are 41, 47
// and 43.
constexpr std::array<int, kNumTracks> generalMidiDrumNotes { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
} // namespace

juce::String trackKey(int n) { return numbered("Track", n); }
juce::String promptKey(int n) { return numbered("Prompt", n); }
juce::String beatKey(int n) { return numbered("Beat", n); }
juce::String trackPitchKey(int n) { return numbered("TrackPitch", n); }
juce::String trackMidiRoutingKey(int n) { return numbered("TrackMidiRouting", n); }
juce::String trackMidiChannelKey(int n) { return numbered("TrackMidiChannel", n); }
juce::Identifier padNameKey(int pad) { return juce::Identifier(numbered("Name", pad)); }

juce::String defaultPadNames(int track)
{
    static const std::array<const char*, kNumTracks> names { "KICK",  "RIM",   "SNARE", "CLAP", "HAT",   "O HAT",
                                                             "L TOM", "M TOM", "H TOM", "RIDE", "CRASH", "CABASA" };
    // The range is a precondition for the caller; jassert checks it in debug builds only.
    jassert(track >= 0 && track < kNumTracks);
    return names[(size_t) track];
}

int defaultTrackPitch(int track)
{
    jassert(track >= 0 && track < kNumTracks);
    return generalMidiDrumNotes[(size_t) track];
}

juce::ValueTree makeDefaultTrackMidiRoutings()
{
    juce::ValueTree routings(keys::TrackMidiRoutings);
    for (int t = 0; t < kNumTracks; ++t)
    {
        // The new node belongs to no project yet, so filling it needs no undo manager.
        routings.setProperty(trackMidiRoutingKey(t), 0, nullptr);
        routings.setProperty(trackMidiChannelKey(t), 1, nullptr);
    }
    return routings;
}
} // namespace quillon
