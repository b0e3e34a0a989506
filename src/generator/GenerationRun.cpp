/*
 * Carries one request through to a result. makeGenerationSettings resolves the genre and makes the
 * draws that shape the settings, the pattern core fills the tracks from them, the post-pass
 * finishes the tracks, and the result takes both the legacy copy and the tracks themselves. One
 * random engine is passed through settings and core, so adding, removing or moving a draw changes
 * what a given engine state produces from there on.
 */
#include "generator/GenerationRun.h"

#include "generator/BeatLibrary.h"
#include "generator/GenerationPostPass.h"
#include "generator/GroupFlags.h"
#include "generator/HatStages.h"
#include "generator/PatternGenerator.h"
#include "patterns/RandomDraws.h"

namespace quillon
{
namespace
{
// The rows are listed by density class; one of the three rows of class d is drawn.
int drawTechnoHatRow(int densityOrdinal, std::mt19937& rng)
{
    std::vector<int> rows;
    for (size_t i = 0; i < kTechnoHatRows.size(); ++i)
        if (kTechnoHatRows[i].densityClass == densityOrdinal)
            rows.push_back((int) i);
    // The draw below needs at least one row, so each density class must be present in the table.
    jassert(rows.size() == 3);
    return rows[(size_t) drawInt(rng, 0, (int) rows.size() - 1)];
}

// Each genre sets the fields it needs; every other field keeps its start value.
void setHipHopFields(GenerationSettings& s, int d)
{
    // The tables here are indexed by the density ordinal, so d must be 0, 1 or 2.
    static constexpr int hatIntervals[] { 4, 2, 1 };
    static constexpr double endRolls[] { 0.25, 0.4, 0.55 };
    static constexpr double rimLoops[] { 0.3, 0.45, 0.6 }, tomLoops[] { 0.15, 0.25, 0.35 },
        cabasaLoops[] { 0.2, 0.35, 0.5 };

    s.hatInterval = hatIntervals[d];
    s.allowOpenHat = false;
    // Low tension switches the rolls off, and the middle roll follows since it is derived from
    // this value. At d = 1 with higher tension the end roll has a chance of 0.4 and the middle one
    // 0.16.
    s.hatEndRollChance = s.tensionOrdinal > 0 ? endRolls[d] : 0.0;
    s.hatMidRollChance = 0.4 * s.hatEndRollChance;
    s.avoidFourOnTheFloor = true;
    s.maxSnareRun = 8;
    s.dropBeatThreeKicks = true;
    s.percussionLayer = true;
    s.percussionGenre = kGenreHipHop;
    s.percussionLevel = d;
    s.percussionLoopChance = { rimLoops[d], tomLoops[d], cabasaLoops[d] };
}

void setDrumAndBassFields(GenerationSettings& s, int d, std::mt19937& rng)
{
    static constexpr double rimLoops[] { 0.35, 0.5, 0.65 }, tomLoops[] { 0.1, 0.2, 0.3 },
        cabasaLoops[] { 0.25, 0.4, 0.55 };

    // Only the middle density draws, with an even chance between the two intervals; the others are
    // fixed and leave the engine untouched.
    if (d == 1)
        s.hatInterval = drawInt(rng, 0, 99) < 50 ? 1 : 2;
    else
        s.hatInterval = d == 2 ? 1 : 2;
    s.allowOpenHat = false;
    s.accentedHats = true;
    s.hatBarEndRatchetChance = d == 2 ? 0.2 : 0.0;
    s.breakbeatClass = d;
    s.dropBeatThreeKicks = true;
    s.percussionLayer = true;
    s.percussionGenre = kGenreDrumAndBass;
    s.percussionLevel = d;
    s.percussionLoopChance = { rimLoops[d], tomLoops[d], cabasaLoops[d] };
}

void setTechnoFields(GenerationSettings& s, int d, std::mt19937& rng)
{
    // The row itself is drawn only when the first draw falls below 50; otherwise -1 keeps the hat
    // stage out of its Techno row branch.
    s.technoHatRow = drawInt(rng, 0, 99) < 50 ? drawTechnoHatRow(d, rng) : -1;
    s.percussionLayer = true;
    s.percussionGenre = kGenreTechno;
    s.percussionLevel = d;
    s.percussionLoopChance = { 0.3, 0.45, 0.45 };
    s.percussionBorrowChance = { 0.15, 0.15, 0.15 };
    s.percussionBorrowGenre = kGenreHouse;
    s.keepPercussion = true;
}
} // namespace

GenerationSettings makeGenerationSettings(const GenerationRequest& request, std::mt19937& rng)
{
    GenerationSettings settings;

    // The original request is kept apart from the resolved genre because Random and Mixed part
    // ways below: Random ends as one genre for all groups and still gets its genre fields, while
    // Mixed does not.
    const int requested = request.genre >= 0 && request.genre <= kGenreMixed ? request.genre : 0;
    int genre = requested;
    if (requested == kGenreRandom)
    {
        const auto& codes = randomGenreCodes();
        genre = codes[(size_t) drawInt(rng, 0, (int) codes.size() - 1)];
    }

    if (requested == kGenreMixed)
        for (auto& g : settings.groupGenre)
            g = drawInt(rng, 0, kNumLibraryGenres - 1);
    else
        settings.groupGenre.fill(genre);

    settings.tensionOrdinal = generationLevelOrdinal(request.tensionLevel);

    // Track numbers outside the array are skipped. This must come before the group flags, which
    // read trackSelected to find the groups being generated.
    for (auto t : request.tracks)
        if (t >= 0 && t < kNumTracks)
            settings.trackSelected[(size_t) t] = true;

    // Density and tension are picked separately, so a group can be dense without being tense.
    settings.groupDense = pickGroupFlags(request.densityLevel, settings, rng);
    settings.groupTension = pickGroupFlags(request.tensionLevel, settings, rng);

    // Genres without a branch here keep the start values, as Mixed does.
    if (requested != kGenreMixed)
    {
        const int d = generationLevelOrdinal(request.densityLevel);
        if (genre == kGenreHipHop)
            setHipHopFields(settings, d);
        else if (genre == kGenreDrumAndBass)
            setDrumAndBassFields(settings, d, rng);
        else if (genre == kGenreTechno)
            setTechnoFields(settings, d, rng);
    }

    return settings;
}

GenerationResult runGeneration(const GenerationRequest& request, GeneratorWorkspace& workspace, std::mt19937& rng)
{
    GenerationResult result;
    result.selection = request.selection;

    // The null test has to come first, as the second test reads through the pointer. Returning
    // here leaves the engine and the pick histories unchanged.
    if (workspace.library == nullptr || workspace.library->patterns.empty())
    {
        result.message = kBeatLibraryMissingMessage;
        return result;
    }

    const auto settings = makeGenerationSettings(request, rng);

    BeatTracks tracks;
    generatePattern(tracks, workspace, settings, rng);
    applyGenerationPostPass(tracks, settings);

    // The legacy copy is taken after the post-pass, so both forms hold the same hits, and before
    // the tracks are moved into the beat below.
    result.legacyTracks = makeLegacyBeatTracks(tracks);
    // This looks at the drums group rather than the requested genre, so a Mixed request whose
    // drums drew Techno sets it too.
    result.kickGroupTechno = settings.groupGenre[drumsGroup] == kGenreTechno;
    result.hatInterval = settings.hatInterval;
    result.hatsFixed = settings.technoHatRow >= 0 || settings.accentedHats;
    result.breakbeat = settings.breakbeatClass >= 0;
    result.dropBeatThreeKicks = settings.dropBeatThreeKicks;
    result.beats.push_back(GeneratedBeat { request.beatSlot, std::move(tracks) });
    return result;
}
} // namespace quillon
