/*
 * Gathers what one variation run needs from the project: a genre per group, the genre rules, the
 * loop range and the held tracks. Genre rules only override the defaults for two genres, so others
 * keep the settings as constructed. Holding further tracks is a separate step on the finished
 * settings.
 */
#include "generator/VariationSettings.h"

#include "patterns/RandomDraws.h"
#include "model/Keys.h"
#include "model/ProjectStateService.h"

namespace quillon
{
namespace
{
constexpr int hipHopGenre = 0;
constexpr int drumAndBassGenre = 5;

// The genre rules that keep a variation recognisably in its genre.
void applyGenreRules(VariationSettings& settings, int genre, int storedDensity)
{
    if (genre == hipHopGenre)
    {
        // The interval is the spacing of protected hats: 1 covers every step, 2 every second and 4
        // only the quarter steps.
        settings.hatInterval = storedDensity == generationLevelHigh ? 1 : storedDensity == generationLevelMid ? 2 : 4;
        settings.allowOpenHat = false;
        settings.avoidFourOnTheFloor = true;
        settings.maxSnareRun = 8;
        settings.dropBeatThreeKicks = true;
    }
    else if (genre == drumAndBassGenre)
    {
        settings.hatInterval = storedDensity == generationLevelHigh ? 1 : 2;
        settings.allowOpenHat = false;
        settings.dropBeatThreeKicks = true;
        settings.keepBreakbeat = true;
    }
}
} // namespace

VariationSettings makeVariationSettings(const ProjectStateService& project, int beat, int amount, std::mt19937& rng)
{
    VariationSettings settings;

    const auto genre = project.getPromptGenreIndex();
    // With a random genre each group gets its own draw, so groups may differ. The rules below
    // still go by the prompt's genre, not by the drawn ones.
    for (auto& groupGenre : settings.groupGenre)
        groupGenre = genre >= kGenreRandom ? drawInt(rng, 0, kNumLibraryGenres - 1) : genre;

    settings.amount = amount;
    applyGenreRules(settings, genre, project.getPromptDensityLevel(project.getSelectedPrompt()));

    // An invalid beat tree reads both bars as 0: a one-bar range at the start.
    const auto beatNode = project.getBeat(beat);
    const int startBar = beatNode.getProperty(keys::StartBeatKey, 0);
    const int endBar = beatNode.getProperty(keys::EndBeatKey, 0);
    settings.loopStartBar = startBar;
    // The end bar is included: bars 2 to 5 make 5 - 2 + 1 = 4.
    settings.loopBars = endBar - startBar + 1;

    settings.heldTracks = project.getHeldTracks();
    return settings;
}
void holdTracksOtherThan(VariationSettings& settings, const std::vector<int>& varied)
{
    // Holds are only added: a track held already stays held even if listed, and an empty list
    // holds every track. Numbers out of range are ignored.
    std::array<bool, kNumTracks> listed {};
    for (const auto t : varied)
        if (t >= 0 && t < kNumTracks)
            listed[(size_t) t] = true;
    for (size_t t = 0; t < kNumTracks; ++t)
        settings.heldTracks[t] = settings.heldTracks[t] || ! listed[t];
}
} // namespace quillon
