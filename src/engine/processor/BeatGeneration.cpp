// Generation and variation of beats on the message thread: the Generate action, the commit of a
// finished generation and the FX rows and lock lanes of generated pads.
#include "engine/processor/BeatGeneration.h"

#include <algorithm>
#include <memory>

#include "engine/commands/BeatRecord.h"
#include "engine/commands/EngineCommand.h"
#include "engine/commands/EngineCommandSender.h"
#include "engine/parameters/ParameterLockBases.h"
#include "engine/processor/EngineMirror.h"
#include "engine/processor/GeneratedBeatFill.h"
#include "engine/processor/HeldBeatSends.h"
#include "engine/sequencer/EngineSync.h"
#include "generator/BeatVariation.h"
#include "generator/FXMutation.h"
#include "generator/GeneratedFXAndLocks.h"
#include "generator/GeneratorWorkspace.h"
#include "generator/LockMutation.h"
#include "patterns/StepSelections.h"
#include "model/Keys.h"
#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"
#include "patterns/LockBaseValues.h"
#include "support/RandomSeed.h"

namespace
{
constexpr int allLayers = 7;

juce::String generatingText(size_t trackCount)
{
    return "Generating " + juce::String((int) trackCount) + (trackCount == 1 ? " track..." : " tracks...");
}
} // namespace

namespace quillon
{
BeatGeneration::BeatGeneration(juce::AsyncUpdater& commitTrigger, const std::unique_ptr<ProjectStateService>& project,
                               const Parameters& hostParameters, EngineMirror& mirror, EngineCommandSender& commands)
    : rng(quillon::randomDeviceSeed()), generator(std::make_unique<quillon::EventGeneratorService>(commitTrigger)),
      projectState(project), parameters(hostParameters), engineMirror(mirror), commandSender(commands)
{
}

bool BeatGeneration::requestGenerate()
{
    // The request and the result belong to the pending generation until its commit.
    if (generator->isGenerationPending())
        return false;

    auto& project = *projectState;
    const int layers =
        juce::jlimit(0, allLayers, (int) project.getProjectState().getProperty(quillon::keys::PadLayers, allLayers));
    const int beat = juce::jlimit(0, quillon::kNumPads - 1, project.getSelectedBeat());
    generationLayers = layers;

    if ((layers & quillon::notesLayer) == 0)
    {
        generateFXAndLocks(beat, true);
        generationLayers = 0;
        return true;
    }

    generationProject = project.attachedProjects;
    generationStatus = generatingText(project.getTracksToGenerate().size());
    project.setMessageLabel(generationStatus);
    project.superTemporaryState.setProperty(quillon::keys::IsEventGenerationRunning, true, nullptr);
    project.workingSelection.clear();

    quillon::GenerationRequest request;
    request.beatSlot = beat;
    request.tracks.resize(quillon::kNumTracks);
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

void BeatGeneration::commitFinishedGeneration()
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
    project.undoManager.beginNewTransaction("Generate");
    // Notes, kick edits, FX rows and locks each change the pad: the engine gets it once, complete,
    // when this function ends.
    const quillon::HeldBeatSends heldSends(engineMirror);

    const auto tracks = project.getTracksToGenerate();

    std::vector<quillon::LegacyBeatTracks> legacy;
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

        if (result.dropBeatThreeKicks
            && std::find(tracks.begin(), tracks.end(), (int) quillon::kickTrack) != tracks.end())
        {
            const int kick = quillon::kickTrack;
            const auto snare = project.getBeatSlot(beat).tracks[quillon::snareTrack];
            project.applyStepEdit("Generate", quillon::makeStepSelection(0, quillon::kNumSteps, &kick, 1),
                                  quillon::makeKickSeparationEdit(generated.tracks[quillon::kickTrack], snare), false,
                                  beat);
        }

        generateFXAndLocks(beat, false);
    }

    generationLayers = 0;
    auto& flags = project.superTemporaryState;
    flags.setProperty(quillon::keys::IsEventGenerationRunning, false, nullptr);
    flags.setProperty(quillon::keys::IsBeatGeneratedKey, (int) flags.getProperty(quillon::keys::IsBeatGeneratedKey) + 1,
                      nullptr);
    project.setMessageLabel(result.message);
    generator->generationCommitted();
}

void BeatGeneration::dropGeneration()
{
    auto& project = *projectState;
    generationLayers = 0;
    project.superTemporaryState.setProperty(quillon::keys::IsEventGenerationRunning, false, nullptr);
    // What the load said stays; only the wait ends.
    if (project.superTemporaryState.getProperty(quillon::keys::MessageLabel).toString() == generationStatus)
        project.setMessageLabel({});
    generator->generationCommitted();
}

void BeatGeneration::generateFXAndLocks(int beat, bool startTransaction)
{
    const auto base = quillon::readLockBases(parameters);
    const auto fxSeed = (uint32_t) juce::Random::getSystemRandom().nextInt();
    quillon::generateFXAndLocks(*projectState, base, generationLayers, beat, startTransaction, fxSeed);
}

VariationSettings BeatGeneration::makeVariationSettings(int beat, int amount)
{
    return quillon::makeVariationSettings(*projectState, beat, amount, rng);
}

// The randomiser's varied copy of a playing pad: built on the message thread from the stored pad,
// with its notes, locks and FX rows mutated as far as the randomiser's levels ask, and handed to
// the audio thread as the prepared beat. The project is never changed: a mutation is heard, not
// stored, and every copy starts again from the stored pad.
void BeatGeneration::preparePlayingBeat(int beat)
{
    if (! quillon::ProjectStateService::isPad(beat))
        return;

    const auto& project = *projectState;
    const auto node = project.getBeat(beat);
    const int startBar = node.getProperty(quillon::keys::StartBeatKey, 0);
    const int endBar = node.getProperty(quillon::keys::EndBeatKey, 0);
    const auto window = quillon::LoopWindow::ofBars(startBar, endBar);

    const int notesLevel = project.getMutateLevel(0);
    const int locksLevel = project.getMutateLevel(1);
    const int fxLevel = project.getMutateLevel(2);
    const auto& slot = project.getBeatSlot(beat);

    // The order of the stages fixes the order of draws from the processor's engine.
    quillon::BeatTracks tracks = slot.tracks;
    if (notesLevel >= 0)
    {
        const auto settings = makeVariationSettings(beat, notesLevel);
        // The variation only reads the library, which never changes after construction; the
        // generator thread's own workspace is left to it.
        const quillon::GeneratorWorkspace workspace { &generator->getLibrary() };
        tracks = quillon::varyBeat(workspace, slot.tracks, settings, rng);
    }

    auto lockWindow = std::make_unique<quillon::locks::HeapLane>();
    if (locksLevel >= 0)
        quillon::mutateLockWindow(lockWindow->cells, project, quillon::readLockBases(parameters), beat, tracks,
                                  locksLevel, rng);
    else
        project.getBeatLockWindow(lockWindow->cells, beat);

    const quillon::MidiFileSettings ticks =
        project.midiFileSettings != nullptr ? *project.midiFileSettings : quillon::MidiFileSettings {};
    auto lists = quillon::makeTrackNoteEvents(ticks, project.trackPitchCache, tracks, startBar, endBar,
                                              project.getSwingSettings(), lockWindow->cells);

    auto record = std::make_unique<quillon::engine::BeatRecord>();
    // The audio thread gives the copy the pad's loop length before it plays it.
    record->setLoopLength(slot.beatCount);
    record->beat = beat;
    record->variationOf = beat;

    if (fxLevel >= 0)
    {
        record->fxRowsVaried = true;
        const auto rows = quillon::mutateFXWindow(project, beat, fxLevel, rng);
        quillon::FXRackSettings rack;
        project.readFXRack(rack);
        auto block = std::make_unique<quillon::BeatFXBlock>();
        quillon::sliceFXLanes(*block, rows, rack, window.startStep, window.length);
        record->fxBlock.steps = block->steps;
    }

    for (size_t t = 0; t < (size_t) quillon::kNumTracks; ++t)
        record->tracks[t].events = std::make_unique<quillon::engine::EventList>(std::move(lists[t]));

    // A record the full queue refuses is freed by the sender; the player keeps what it has.
    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetPreparedBeat);
    command.beat = beat;
    command.length = slot.beatCount;
    command.beatRecord = record.release();
    commandSender.push(command);
}
} // namespace quillon
