// How the engine's copy of the project follows the project: listener notifications become engine
// commands (message thread), and the per-track settings the sequencer reads are kept current.
#include "engine/processor/QuillonAudioProcessor.h"

#include <memory>

#include "engine/processor/HeldBeatSends.h"
#include "engine/sequencer/EngineSync.h"
#include "engine/commands/Snapshot.h"
#include "model/Keys.h"
#include "model/LoopWindow.h"

namespace
{
using ProjectService = quillon::ProjectStateService;
} // namespace

// A new project replaces all pads, so the whole engine copy is sent instead of single beats.
void QuillonAudioProcessor::onDidSetProjectState() { resyncEngine(); }

void QuillonAudioProcessor::onDidSetBeat(int beat) { sendBeatToEngine(beat); }

void QuillonAudioProcessor::onDidSetBeatTrack(int beat, int track) { sendBeatTrackToEngine(beat, track); }

// Swing moves hits of every pad.
void QuillonAudioProcessor::onDidChangeSwing() { resyncEngine(); }

void QuillonAudioProcessor::onDidChangeBeatLocks(int beat)
{
    if (ProjectService::isPad(beat))
        sendBeatToEngine(beat);
}

// Turns one pad's steps into note events for all tracks, with swing and the beat's locks applied.
// windowSteps is an output: the loop length in steps, which callers convert for the engine.
// Nothing is sent from here, so the single-beat sends and the full resync share the same result.
std::array<quillon::engine::EventList, quillon::kNumTracks> QuillonAudioProcessor::buildBeatNotes(int beat,
                                                                                                 int& windowSteps) const
{
    const auto& project = *projectState;
    const auto slot = project.getBeatSlot(beat);
    const auto beatNode = project.getBeat(beat);
    const int startBar = beatNode.getProperty(quillon::keys::StartBeatKey, 0);
    const int endBar = beatNode.getProperty(quillon::keys::EndBeatKey, 0);
    windowSteps = quillon::LoopWindow::ofBars(startBar, endBar).length;

    quillon::locks::Lane lockWindow;
    project.getBeatLockWindow(lockWindow, beat);

    // A project without MIDI file settings gets default ones, so events can be built for it too.
    const quillon::MidiFileSettings ticks = project.midiFileSettings != nullptr ? *project.midiFileSettings
                                                                                : quillon::MidiFileSettings {};
    return quillon::makeTrackNoteEvents(ticks, project.trackPitchCache, slot.tracks, startBar, endBar,
                                        project.getSwingSettings(), lockWindow);
}

namespace
{
// Converts a loop length from steps to whole quarter notes: 64 steps at 4 per quarter give 16. The
// division drops a remainder, and the lower bound of 1 keeps a stored resolution of 0 from
// dividing by zero.
int loopQuarterNotes(const quillon::ProjectStateService& project, int windowSteps)
{
    const int stepsPerQuarter = project.midiFileSettings != nullptr ? project.midiFileSettings->stepsPerQuarterNote : 4;
    return windowSteps / juce::jmax(1, stepsPerQuarter);
}
} // namespace

// Sends everything the engine holds for one pad: loop length, effects, then the events of each
// track as separate commands.
void QuillonAudioProcessor::sendBeatToEngine(int beat)
{
    // The pad check comes first, so mark is only called with a valid pad. When mark returns true,
    // nothing is sent from this call.
    if (! ProjectService::isPad(beat) || quillon::HeldBeatSends::mark(*this, beat))
        return;

    int windowSteps = 0;
    auto lists = buildBeatNotes(beat, windowSteps);

    auto length = quillon::EngineCommand::make(quillon::EngineCommand::SetBeatLength);
    length.beat = beat;
    length.length = loopQuarterNotes(*projectState, windowSteps);
    pushCommand(length);

    sendBeatFX(beat);

    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetTrackEvents);
        command.beat = beat;
        command.track = t;
        // The command carries a raw pointer, so release() gives up ownership here and the list
        // travels with the command. Each list is moved out of the array and must not be read again
        // afterwards.
        command.events = std::make_unique<quillon::engine::EventList>(std::move(lists[(size_t) t])).release();
        pushCommand(command);
    }
}

// The lighter send for an edit within one track. The events of all tracks are still built, but
// only one list goes out. Loop length and effects are not sent, so a change to the bar window
// needs sendBeatToEngine.
void QuillonAudioProcessor::sendBeatTrackToEngine(int beat, int track)
{
    if (! ProjectService::isPad(beat) || ! ProjectService::isTrack(track) || quillon::HeldBeatSends::mark(*this, beat))
        return;

    int windowSteps = 0;
    auto lists = buildBeatNotes(beat, windowSteps);

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetTrackEvents);
    command.beat = beat;
    command.track = track;
    command.events = std::make_unique<quillon::engine::EventList>(std::move(lists[(size_t) track])).release();
    pushCommand(command);
}

void QuillonAudioProcessor::sendBeatFX(int beat)
{
    if (! ProjectService::isPad(beat) || quillon::HeldBeatSends::mark(*this, beat))
        return;

    // The block is created on the heap and handed over with the command, like the event lists.
    auto block = std::make_unique<quillon::BeatFXBlock>();
    projectState->getBeatFXBlock(*block, beat);

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetBeatFX);
    command.beat = beat;
    command.fxBlock = block.release();
    pushCommand(command);
}

// Rebuilds the engine's copy of all pads and sends it as one command, so the engine gets the
// project as a whole and not pad by pad. It does not ask HeldBeatSends, unlike the single-beat
// sends.
void QuillonAudioProcessor::resyncEngine()
{
    auto& project = *projectState;
    midiMode.store(project.getMidiMode());

    auto snapshot = std::make_unique<quillon::engine::Snapshot>((size_t) quillon::kNumPads);
    for (int b = 0; b < quillon::kNumPads; ++b)
    {
        int windowSteps = 0;
        auto lists = buildBeatNotes(b, windowSteps);

        // Each record gets the same three parts that sendBeatToEngine sends: loop length, effects
        // and track events. A new per-beat value has to be added in both places to stay current.
        auto& record = snapshot->beats[(size_t) b];
        record.setLoopLength(loopQuarterNotes(project, windowSteps));
        project.getBeatFXBlock(record.fxBlock, b);
        for (int t = 0; t < quillon::kNumTracks; ++t)
            record.tracks[(size_t) t].events = std::make_unique<quillon::engine::EventList>(std::move(lists[(size_t) t]));
    }

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::ReplaceSnapshot);
    command.snapshot = snapshot.release();
    pushCommand(command);

    // Pad notes and the track settings below are written straight to the processor's members and
    // are not part of the snapshot.
    for (int b = 0; b < quillon::kNumPads; ++b)
        padNotes[(size_t) b].store(project.getBeatPitch(b));

    writeTrackSettingsFromProject();

    player.setRandomiserCycles(project.getRandomiserCycles());
}

// Copies pitch, MIDI routing, MIDI channel and sample region of each track from the project. All
// tracks are rewritten on each call, so it can be repeated freely after a change.
void QuillonAudioProcessor::writeTrackSettingsFromProject()
{
    const auto& project = *projectState;
    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        const int pitch = project.getTrackPitch(t);
        const int routing = project.getTrackMidiRouting(t) ? 1 : 0;
        const int channel = project.getTrackMidiChannel(t);
        const auto region = project.getSampleRegion(t);

        trackPitch[ti].store(pitch);
        trackMidiRouting[ti].store(routing);
        trackMidiChannel[ti].store(channel);
        // The region is kept in two forms, a converted TrackRegion and the published project
        // region. Both come from the same read, so they agree; a change to one has to be made to
        // the other.
        sampleRegions[ti] = quillon::TrackRegion::from(region);

        publishedRegions[ti].publish(region);
    }
}
