/*
 * Turns the raw tracks of a generation into their final form, editing them in place. Emptying and
 * filtering come first, then the ratchet runs of SNARE and CLAP are shaped, and scaling comes last
 * because shaping changes velocities and with them the loudest hit that scaling measures against.
 * No step draws random numbers, so equal tracks and settings give equal results.
 */
#include "generator/GenerationPostPass.h"

#include <algorithm>
#include <cmath>

#include "generator/TrackRules.h"

namespace quillon
{
namespace
{
bool isOneOf(int genre, std::initializer_list<int> genres)
{
    return std::find(genres.begin(), genres.end(), genre) != genres.end();
}

void clearUnplayedTracks(BeatTracks& tracks, const GenerationSettings& settings)
{
    // Each test reads the genre of the group named in its index, since a Mixed request can give
    // the groups different genres. The percussion layer keeps toms and CABASA alive whatever those
    // genres are.
    const auto& genre = settings.groupGenre;

    if (genre[drumsGroup] == kGenreDrumAndBass)
        tracks[clapTrack].clear();

    if (! isOneOf(genre[tomsGroup], { kGenreHouse, kGenreTechno }) && ! settings.percussionLayer)
        for (auto t : { lowTomTrack, midTomTrack, highTomTrack })
            tracks[(size_t) t].clear();

    if (! isOneOf(genre[cymbalsGroup], { kGenreHouse, kGenreTechno, kGenreDubstep, kGenreDrumAndBass }))
        tracks[rideTrack].clear();

    if (! isOneOf(genre[cymbalsGroup], { kGenreHouse, kGenreTechno }) && ! settings.percussionLayer)
        tracks[cabasaTrack].clear();
}

// The crash marks the phrase start and, when the core put one there, the middle.
void keepCrashOnPhraseMarks(BeatEventList& crash)
{
    crash.erase(
        std::remove_if(crash.begin(), crash.end(), [](const BeatEventV3& e) { return e.step != 0 && e.step != 64; }),
        crash.end());
    // Looking only at the front relies on step order; inserting there keeps that order when a hit
    // on 64 remains.
    if (crash.empty() || crash.front().step != 0)
        crash.insert(crash.begin(), plainHit(0, kDefaultTrackVelocities[crashTrack]));
}

void removeHatsUnderOpenHats(BeatTracks& tracks)
{
    auto& hats = tracks[hatTrack];
    const auto& open = tracks[openHatTrack];
    hats.erase(
        std::remove_if(hats.begin(), hats.end(), [&open](const BeatEventV3& e) { return hasHitOn(open, e.step); }),
        hats.end());
}

void shapeRatchetRuns(BeatEventList& events)
{
    // Runs are found by comparing neighbours in the list, which needs step order.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.step < b.step; });

    size_t first = 0;
    while (first < events.size())
    {
        auto end = first + 1;
        while (end < events.size() && events[end].step == events[end - 1].step + 1)
            ++end;

        // A run is a stretch of hits on directly consecutive steps, so a gap or a second hit on
        // the same step ends it.
        const auto length = end - first;
        if (length == 1)
        {
            events[first].ratchet = false;
        }
        else if (std::any_of(events.begin() + (long) first, events.begin() + (long) end,
                             [](const BeatEventV3& e) { return e.ratchet; }))
        {
            // One ratcheted hit is enough to reshape the whole run, from two thirds of the last
            // velocity up to all of it. Four hits ending on 90 become 60, 70, 80, 90. The divisor
            // length - 1 is at least 1 because single hits took the branch above.
            const double last = events[end - 1].velocity;
            for (size_t k = 0; k < length; ++k)
            {
                const double position = (double) k / (double) (length - 1);
                events[first + k].velocity = (int32_t) std::lround(last * (2.0 / 3.0 + position / 3.0));
            }
        }
        first = end;
    }
}

void scaleToDefaultVelocity(BeatEventList& events, int defaultVelocity)
{
    if (events.empty())
        return;

    // With a default of 90 and a loudest hit of 80, a hit of 40 becomes 45. If the loudest is 0
    // there is no ratio to keep and dividing would fail, so each hit gets the default.
    const auto loudest = highestVelocity(events);
    for (auto& e : events)
        e.velocity = loudest > 0
                         ? std::clamp((int32_t) std::lround((double) e.velocity * defaultVelocity / loudest), 0, 127)
                         : defaultVelocity;
}
} // namespace

void applyGenerationPostPass(BeatTracks& tracks, const GenerationSettings& settings)
{
    clearUnplayedTracks(tracks, settings);
    keepCrashOnPhraseMarks(tracks[crashTrack]);

    for (auto& kick : tracks[kickTrack])
        kick.ratchet = false;

    removeHatsUnderOpenHats(tracks);

    shapeRatchetRuns(tracks[snareTrack]);
    shapeRatchetRuns(tracks[clapTrack]);

    for (size_t t = 0; t < tracks.size(); ++t)
        scaleToDefaultVelocity(tracks[t], kDefaultTrackVelocities[t]);
}
} // namespace quillon
