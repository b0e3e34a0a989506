/*
 * Runs the stages that turn settings into a finished beat, all of them working in place on out.
 * The picks come first, then the phrase is assembled from them and repaired, and the genre stages,
 * endings and clean-up follow. A PatternPass carries what earlier stages did to the later ones, so
 * its fields must be set before the stage that reads them.
 */
#include "generator/PatternGenerator.h"

#include "generator/Breakbeat.h"
#include "generator/CleanUps.h"
#include "generator/HatStages.h"
#include "generator/KickStages.h"
#include "generator/LastStepHits.h"
#include "generator/PatternPicks.h"
#include "generator/PercussionLayer.h"
#include "generator/PhraseAssembly.h"
#include "model/GeneratorVocabulary.h"

namespace quillon
{
void generatePattern(BeatTracks& out, GeneratorWorkspace& workspace, const GenerationSettings& settings,
                     std::mt19937& rng)
{
    jassert(workspace.library != nullptr);
    out = BeatTracks {};
    if (workspace.library == nullptr)
        return;

    PatternPass pass;
    pass.picks = choosePatterns(workspace, settings, rng);
    assemblePhrase(out, workspace, PhraseSettings { settings, pass.picks }, rng);
    repairPicks(out, workspace, settings, pass.picks, rng);

    pass.hatInterval = pass.picks[hatsGroup] >= 0 ? settings.hatInterval : 0;
    const bool drumsSelected = isGroupSelected(settings, drumsGroup);
    const auto drumsGenre = settings.groupGenre[drumsGroup];

    if (drumsSelected && drumsGenre == kGenreTechno)
    {
        applyTechnoKick(out[kickTrack]);
        pass.fourOnTheFloor = true;
    }

    // For Techno the kick written just above is already in place, so the pickups are added to that
    // one.
    if (drumsSelected && (drumsGenre == kGenreHouse || drumsGenre == kGenreTechno) && ! out[kickTrack].empty())
        addHouseKickPickups(out[kickTrack], rng);

    applyHatStage(out, settings, pass, rng);

    if (settings.breakbeatClass >= 0 && drumsSelected)
    {
        applyBreakbeat(out, settings.breakbeatClass, settings.tensionOrdinal, rng);
        pass.breakbeatApplied = true;
    }

    // This has to follow the breakbeat: the percussion keeps RIM off the SNARE hits it finds in
    // out, and the breakbeat sets those.
    if (settings.percussionLayer)
        applyPercussionLayer(out, workspace, settings, rng);

    addLastStepHits(out, pass, rng);
    dropBarEndings(out, pass, rng);
    cleanUpPattern(out, settings, pass);
}
} // namespace quillon
