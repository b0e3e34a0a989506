// The processor's side of generation: the Generate action, the commit of a finished generation
// and the FX rows and lock lanes of generated pads.
#include "engine/processor/QuillonAudioProcessor.h"

#include <algorithm>

#include "engine/parameters/ParameterLockBases.h"
#include "engine/processor/GeneratedBeatFill.h"
#include "engine/processor/HeldBeatSends.h"
#include "generator/GeneratedFXAndLocks.h"
#include "patterns/StepSelections.h"
#include "model/Keys.h"
#include "patterns/LockBaseValues.h"

namespace
{
// A bit mask with its three low bits set. It is both the upper limit and the default of the layers
// setting, so a project that has never stored one generates with 7.
constexpr int allLayers = 7;

juce::String generatingText(size_t trackCount)
{
    return "Generating " + juce::String((int) trackCount) + (trackCount == 1 ? " track..." : " tracks...");
}
} // namespace

// Returns true when the work is done or under way. Without the notes layer everything happens
// before the return; with it the generator runs on its own thread and handleAsyncUpdate() writes
// the result.
bool QuillonAudioProcessor::requestGenerate()
{
    // The request and the result belong to the pending generation until its commit.
    if (generator->isGenerationPending())
        return false;

    auto& project = *projectState;
    const int layers = juce::jlimit(0, allLayers, (int) project.getProjectState().getProperty(quillon::keys::PadLayers, allLayers));
    const int beat = juce::jlimit(0, quillon::kNumPads - 1, project.getSelectedBeat());
    // Kept in a member because generateFXAndLocks() reads it again at the commit: changing the
    // setting meanwhile does not affect a running generation.
    generationLayers = layers;

    if ((layers & quillon::notesLayer) == 0)
    {
        generateFXAndLocks(beat, true);
        generationLayers = 0;
        return true;
    }

    // Remembered so that the commit can tell whether another project was attached while the
    // generator ran.
    generationProject = project.attachedProjects;
    generationStatus = generatingText(project.getTracksToGenerate().size());
    project.setMessageLabel(generationStatus);
    project.superTemporaryState.setProperty(quillon::keys::IsEventGenerationRunning, true, nullptr);
    // Must come before the request copies this selection below.
    project.workingSelection.clear();

    quillon::GenerationRequest request;
    request.beatSlot = beat;
    request.tracks.resize(quillon::kNumTracks);
    // The generator is asked for all tracks, 0 to kNumTracks - 1; the commit narrows them to the
    // tracks chosen at that moment.
    for (int t = 0; t < quillon::kNumTracks; ++t)
        request.tracks[(size_t) t] = t;
    request.selection = project.workingSelection;
    request.genre = project.getPromptGenreIndex();
    const int prompt = project.getSelectedPrompt();
    request.densityLevel = project.getPromptDensityLevel(prompt);
    request.tensionLevel = project.getPromptIntensityLevel(prompt);

    if (generator->startGeneration(std::move(request)))
        return true;

    // The thread could not start: nothing is running, so the editor must not wait for it.
    generationLayers = 0;
    project.superTemporaryState.setProperty(quillon::keys::IsEventGenerationRunning, false, nullptr);
    project.setMessageLabel({});
    return false;
}

void QuillonAudioProcessor::handleAsyncUpdate()
{
    // Only a finished generation is committed, and only once.
    if (! generator->hasFinishedResult())
        return;

    auto& project = *projectState;
    if (project.attachedProjects != generationProject)
    {
        dropGeneration();
        return;
    }

    auto result = generator->getResult();
    // The steps below pass false for a transaction of their own, so one undo takes back the whole
    // generation on every pad it filled.
    project.undoManager.beginNewTransaction("Generate");
    // Notes, kick edits, FX rows and locks each change the pad: the engine gets it once, complete,
    // when this function ends.
    const quillon::HeldBeatSends heldSends(engineMirror);

    const auto tracks = project.getTracksToGenerate();

    std::vector<quillon::LegacyBeatTracks> legacy;
    // When filled, this holds one entry per generated beat, including beats whose slot is skipped
    // below, so legacy[i] always belongs to result.beats[i]. With no track selected it stays empty
    // and all beats share result.legacyTracks.
    if (project.countSelectedTracks() > 0)
    {
        std::mt19937 fillRng((uint32_t) juce::Random::getSystemRandom().nextInt());
        for (auto& generated : result.beats)
        {
            quillon::fillGeneratedTracks(generated.tracks, tracks, result, fillRng);
            legacy.push_back(quillon::makeLegacyBeatTracks(generated.tracks));
        }
    }

    for (size_t i = 0; i < result.beats.size(); ++i)
    {
        const auto& generated = result.beats[i];
        const int beat = generated.beatSlot;
        if (! quillon::ProjectStateService::isPad(beat))
            continue;

        if (! tracks.empty())
            project.setBeatTracks(beat, result.beatLength, tracks, legacy.empty() ? result.legacyTracks : legacy[i],
                                  generated.tracks, result.selection);

        if (result.dropBeatThreeKicks && std::find(tracks.begin(), tracks.end(), (int) quillon::kickTrack) != tracks.end())
        {
            const int kick = quillon::kickTrack;
            // Read after setBeatTracks(), so the kicks are separated from the snare the pad now
            // holds, whether it was just generated or was there before.
            const auto snare = project.getBeatSlot(beat).tracks[quillon::snareTrack];
            project.applyStepEdit("Generate", quillon::makeStepSelection(0, quillon::kNumSteps, &kick, 1),
                                  quillon::makeKickSeparationEdit(generated.tracks[quillon::kickTrack], snare), false,
                                  beat);
        }

        // Runs even when no tracks were written, and needs generationLayers, which is therefore
        // reset only after the loop.
        generateFXAndLocks(beat, false);
    }

    generationLayers = 0;
    auto& flags = project.superTemporaryState;
    flags.setProperty(quillon::keys::IsEventGenerationRunning, false, nullptr);
    // A count rather than a flag: a property set to an equal value notifies no listener, while 0,
    // 1, 2 changes with every commit. A missing property reads as 0.
    flags.setProperty(quillon::keys::IsBeatGeneratedKey, (int) flags.getProperty(quillon::keys::IsBeatGeneratedKey) + 1,
                      nullptr);
    project.setMessageLabel(result.message);
    generator->generationCommitted();
}

void QuillonAudioProcessor::dropGeneration()
{
    auto& project = *projectState;
    generationLayers = 0;
    project.superTemporaryState.setProperty(quillon::keys::IsEventGenerationRunning, false, nullptr);
    // What the load said stays; only the wait ends.
    if (project.superTemporaryState.getProperty(quillon::keys::MessageLabel).toString() == generationStatus)
        project.setMessageLabel({});
    // Called although nothing was written: the generation must stop being pending, or
    // requestGenerate() would keep returning false.
    generator->generationCommitted();
}

// Each call draws a new seed and reads the lock bases from the current parameters, so pads filled
// by one commit do not share a seed.
void QuillonAudioProcessor::generateFXAndLocks(int beat, bool startTransaction)
{
    const auto base = quillon::readLockBases(parameters);
    const auto fxSeed = (uint32_t) juce::Random::getSystemRandom().nextInt();
    quillon::generateFXAndLocks(*projectState, base, generationLayers, beat, startTransaction, fxSeed);
}
