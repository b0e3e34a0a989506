// The randomiser's varied copy of a playing pad: built on the message thread from the stored pad,
// with its notes, locks and FX rows mutated as far as the randomiser's levels ask, and handed to
// the audio thread as the prepared beat. The project is never changed: a mutation is heard, not
// stored, and every copy starts again from the stored pad.
#include "engine/processor/QuillonAudioProcessor.h"

#include <memory>

#include "engine/parameters/ParameterLockBases.h"
#include "engine/commands/BeatRecord.h"
#include "engine/sequencer/EngineSync.h"
#include "generator/BeatVariation.h"
#include "generator/FXMutation.h"
#include "generator/GeneratorWorkspace.h"
#include "generator/LockMutation.h"
#include "model/Keys.h"
#include "model/LoopWindow.h"
#include "patterns/LockBaseValues.h"

void QuillonAudioProcessor::preparePlayingBeat(int beat)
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

    const quillon::MidiFileSettings ticks = project.midiFileSettings != nullptr ? *project.midiFileSettings
                                                                                : quillon::MidiFileSettings {};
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
    pushCommand(command);
}
