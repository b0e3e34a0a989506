#pragma once

#include <memory>
#include <random>

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "generator/EventGeneratorService.h"
#include "generator/VariationSettings.h"

class Parameters;

namespace quillon
{
class EngineCommandSender;
class EngineMirror;
class ProjectStateService;

// Generation and variation of beats (message thread): the Generate action, the commit of a
// finished generation, the FX rows and lock lanes of generated pads, and the varied copies of a
// playing pad that the randomiser sends to the audio thread.
class BeatGeneration
{
public:
    // `commitTrigger` is the owner's update that calls commitFinishedGeneration(); the project is
    // reached through its owner's pointer, which may be set after this is built.
    BeatGeneration(juce::AsyncUpdater& commitTrigger, const std::unique_ptr<ProjectStateService>& project,
                   const Parameters& hostParameters, EngineMirror& mirror, EngineCommandSender& commands);

    // The Generate button: with the notes layer of "PadLayers" on, starts a generation of the
    // selected pad; otherwise gives the pad new FX rows and lock lanes as one undo step "Generate".
    // Does nothing, and returns false, while a generation is pending.
    bool requestGenerate();

    // Commits a finished generation as the undo step "Generate"; one for a project that was
    // replaced meanwhile is dropped.
    void commitFinishedGeneration();

    // New FX rows and lock lanes of a pad for the layers in generationLayers (see the generator's
    // generateFXAndLocks); startTransaction names the step "Generate", else the changes join the
    // open transaction.
    void generateFXAndLocks(int beat, bool startTransaction);
    // The variation settings of a pad, drawn from rng.
    VariationSettings makeVariationSettings(int beat, int amount);

    // Sends the audio thread a varied copy of pad `beat` (0..15) as its prepared beat: the stored
    // pad with notes, locks and FX rows mutated by the randomiser's levels. Leaves the project
    // untouched; a copy the full queue refuses is freed.
    void preparePlayingBeat(int beat);

    // The random engine of variations (the Vary commands and the playing pad's copies); message
    // thread only.
    std::mt19937 rng;

    // The generator thread with the beat library read from the program's resources.
    std::unique_ptr<EventGeneratorService> generator;

    // The layers (notes 1, locks 2, FX rows 4) of the generation in progress; 0 when none is.
    int generationLayers = 0;

private:
    // Ends the generation in progress without a commit: the project it was for was replaced.
    void dropGeneration();

    const std::unique_ptr<ProjectStateService>& projectState;
    const Parameters& parameters;
    EngineMirror& engineMirror;
    EngineCommandSender& commandSender;

    // The project the generation in progress is for (the project state's attachedProjects) and
    // the status text it shows meanwhile.
    int generationProject = 0;
    juce::String generationStatus;
};
} // namespace quillon
