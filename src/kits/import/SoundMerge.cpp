/*
 * Reduces a preset's zones to the sounds an import can use. mergeZones turns each found zone into
 * a sound with one note and a tuning, keeps one winner per key, then drops repeats.
 */
#include "kits/import/SoundMerge.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace quillon::kitimport
{
namespace
{
int noteOf(const Zone& zone)
{
    if (zone.keyLow == zone.keyHigh)
        return zone.keyLow;
    // From here on the root key is held inside the range: for 36..48, root 60 gives 48, root 24
    // gives 36 and root 40 stays.
    if (zone.keyHigh < std::max(zone.rootKey, zone.keyLow))
        return zone.keyHigh;
    if (zone.rootKey < zone.keyLow)
        return zone.keyLow;
    return zone.rootKey;
}

Sound soundOf(const Zone& zone)
{
    Sound sound;
    static_cast<Zone&>(sound) = zone;
    sound.note = noteOf(zone);
    // With range 36..48, root 60 and keyTrack 1 this is 48 - 60 = -12, plus the zone's own pitch.
    sound.tuning = (sound.note - zone.rootKey) * zone.keyTrack + zone.pitchSemitones;
    return sound;
}

juce::String duplicateKey(const Sound& sound)
{
    // Volume and pan are not in the key, so sounds differing only there count as repeats.
    return sound.foundPath + "|" + juce::String(roundHalfAwayFromZero(sound.tuning * 100.0)) + "|"
           + juce::String(sound.startFrame) + "|" + juce::String(sound.endFrame) + "|" + (sound.reverse ? "r" : "f");
}
} // namespace

long long roundHalfAwayFromZero(double value)
{
    if (! std::isfinite(value))
        return 0;
    return static_cast<long long>(std::llround(std::clamp(value, -9.0e18, 9.0e18)));
}

std::vector<Sound> mergeZones(const std::vector<Zone>& zones)
{
    std::map<std::pair<int, int>, Sound> byKey;
    for (const auto& zone : zones)
    {
        if (zone.unplayable || zone.foundPath.isEmpty())
            continue;

        auto sound = soundOf(zone);
        // Zones on a single key use choke key 0, so they compete whatever their group.
        const std::pair<int, int> key { sound.note, zone.keyLow == zone.keyHigh ? 0 : zone.chokeGroup };
        const auto held = byKey.find(key);
        if (held == byKey.end())
            byKey.emplace(key, std::move(sound));
        else if (zone.velocityHigh > held->second.velocityHigh
                 || (zone.velocityHigh == held->second.velocityHigh
                     && zone.sequencePosition < held->second.sequencePosition))
            held->second = std::move(sound);
    }

    std::vector<Sound> sounds;
    std::set<juce::String> seen;
    // The map runs in note order, so of two repeats the one on the lower note stays.
    for (auto& [key, sound] : byKey)
        if (seen.insert(duplicateKey(sound)).second)
            sounds.push_back(std::move(sound));
    return sounds;
}
} // namespace quillon::kitimport
