// How the engine's copy of the project follows the project: listener notifications become engine
// commands (message thread), and the per-track settings the sequencer reads are kept current.
#include "engine/processor/EngineMirror.h"

#include <memory>

#include "engine/commands/EngineCommand.h"
#include "engine/commands/EngineCommandSender.h"
#include "engine/processor/HeldBeatSends.h"
#include "engine/sequencer/EngineSync.h"
#include "engine/sequencer/Player.h"
#include "engine/commands/Snapshot.h"
#include "model/Keys.h"
#include "model/LoopWindow.h"
#include "model/ProjectStateService.h"

namespace
{
using ProjectService = quillon::ProjectStateService;

// One note per track in track order; these hold only until resyncEngine writes the project's own
// pitches over them.
constexpr int defaultTrackPitches[quillon::kNumTracks] = { 36, 37, 38, 39, 42, 46, 41, 47, 43, 51, 49, 69 };
} // namespace

namespace quillon
{
// Gives the copies start values without touching projectState, which may still be empty here. Pads
// count up from note 36, so pad 0 gets 36 and pad 15 gets 51.
EngineMirror::EngineMirror(const std::unique_ptr<ProjectStateService>& project, engine::Player& sequencer,
                           EngineCommandSender& commands, std::atomic<bool>& midiModeCopy)
    : projectState(project), player(sequencer), commandSender(commands), midiMode(midiModeCopy)
{
    for (int p = 0; p < quillon::kNumPads; ++p)
        padNotes[(size_t) p].store(36 + p);
    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        trackPitch[(size_t) t].store(defaultTrackPitches[t]);
        trackMidiRouting[(size_t) t].store(0);
        trackMidiChannel[(size_t) t].store(1);
    }
}

// Locks enter the note lists through the lock window that buildBeatNotes reads, so a lock change
// rebuilds the whole pad instead of sending its FX block alone.
void EngineMirror::onDidChangeBeatLocks(int beat)
{
    if (ProjectService::isPad(beat))
        sendBeatToEngine(beat);
}

// Expects a valid pad index: the send methods check it first and resyncEngine loops over kNumPads.
// The result has one list per track, and windowSteps returns the length of the loop window.
std::array<quillon::engine::EventList, quillon::kNumTracks> EngineMirror::buildBeatNotes(int beat,
                                                                                         int& windowSteps) const
{
    const auto& project = *projectState;
    const auto slot = project.getBeatSlot(beat);
    const auto beatNode = project.getBeat(beat);
    // A pad with no stored bars reads as bar 0 for both ends.
    const int startBar = beatNode.getProperty(quillon::keys::StartBeatKey, 0);
    const int endBar = beatNode.getProperty(quillon::keys::EndBeatKey, 0);
    windowSteps = quillon::LoopWindow::ofBars(startBar, endBar).length;

    quillon::locks::Lane lockWindow;
    project.getBeatLockWindow(lockWindow, beat);

    // Before a MIDI file has set its timing the default settings stand in, so a list can be built
    // at any time.
    const quillon::MidiFileSettings ticks =
        project.midiFileSettings != nullptr ? *project.midiFileSettings : quillon::MidiFileSettings {};
    return quillon::makeTrackNoteEvents(ticks, project.trackPitchCache, slot.tracks, startBar, endBar,
                                        project.getSwingSettings(), lockWindow);
}

namespace
{
int loopQuarterNotes(const quillon::ProjectStateService& project, int windowSteps)
{
    // A window of 32 steps at 4 steps per quarter gives 8 quarter notes; a remainder is cut off.
    // The lower bound of 1 keeps a stored 0 from dividing by zero.
    const int stepsPerQuarter = project.midiFileSettings != nullptr ? project.midiFileSettings->stepsPerQuarterNote : 4;
    return windowSteps / juce::jmax(1, stepsPerQuarter);
}
} // namespace

void EngineMirror::sendBeatToEngine(int beat)
{
    // The hold is asked before anything is built, so a held send costs only a flag.
    if (! ProjectService::isPad(beat) || quillon::HeldBeatSends::mark(*this, beat))
        return;

    int windowSteps = 0;
    auto lists = buildBeatNotes(beat, windowSteps);

    auto length = quillon::EngineCommand::make(quillon::EngineCommand::SetBeatLength);
    length.beat = beat;
    length.length = loopQuarterNotes(*projectState, windowSteps);
    commandSender.push(length);

    sendBeatFX(beat);

    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetTrackEvents);
        command.beat = beat;
        command.track = t;
        // The list leaves its unique_ptr here, so the command carries the only pointer to it and
        // this method no longer frees it. Each list is moved from once, as t visits each index
        // once.
        command.events = std::make_unique<quillon::engine::EventList>(std::move(lists[(size_t) t])).release();
        commandSender.push(command);
    }
}

// Sends notes only: a change of the pad's bars or FX needs sendBeatToEngine or sendBeatFX. Under a
// hold the whole pad is marked, so its length, FX and other tracks go out too when the hold ends.
void EngineMirror::sendBeatTrackToEngine(int beat, int track)
{
    if (! ProjectService::isPad(beat) || ! ProjectService::isTrack(track) || quillon::HeldBeatSends::mark(*this, beat))
        return;

    int windowSteps = 0;
    // The lists of all tracks are built together, though one is used.
    auto lists = buildBeatNotes(beat, windowSteps);

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetTrackEvents);
    command.beat = beat;
    command.track = track;
    command.events = std::make_unique<quillon::engine::EventList>(std::move(lists[(size_t) track])).release();
    commandSender.push(command);
}

void EngineMirror::sendBeatFX(int beat)
{
    if (! ProjectService::isPad(beat) || quillon::HeldBeatSends::mark(*this, beat))
        return;

    auto block = std::make_unique<quillon::BeatFXBlock>();
    projectState->getBeatFXBlock(*block, beat);

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::SetBeatFX);
    command.beat = beat;
    command.fxBlock = block.release();
    commandSender.push(command);
}

// Does not ask HeldBeatSends::mark, so it goes out even while sends are held. All pads travel in
// one snapshot command instead of a run of commands per pad.
void EngineMirror::resyncEngine()
{
    auto& project = *projectState;
    midiMode.store(project.getMidiMode());

    auto snapshot = std::make_unique<quillon::engine::Snapshot>((size_t) quillon::kNumPads);
    for (int b = 0; b < quillon::kNumPads; ++b)
    {
        int windowSteps = 0;
        auto lists = buildBeatNotes(b, windowSteps);

        // The record is filled in place with what sendBeatToEngine would send: loop length, FX
        // block and one event list per track.
        auto& record = snapshot->beats[(size_t) b];
        record.setLoopLength(loopQuarterNotes(project, windowSteps));
        project.getBeatFXBlock(record.fxBlock, b);
        for (int t = 0; t < quillon::kNumTracks; ++t)
            record.tracks[(size_t) t].events =
                std::make_unique<quillon::engine::EventList>(std::move(lists[(size_t) t]));
    }

    auto command = quillon::EngineCommand::make(quillon::EngineCommand::ReplaceSnapshot);
    command.snapshot = snapshot.release();
    commandSender.push(command);

    // Pad notes and track settings are no part of the snapshot; they are written straight into the
    // copies.
    for (int b = 0; b < quillon::kNumPads; ++b)
        padNotes[(size_t) b].store(project.getBeatPitch(b));

    writeTrackSettingsFromProject();

    player.setRandomiserCycles(project.getRandomiserCycles());
}

void EngineMirror::writeTrackSettingsFromProject()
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
        // The region is kept twice, converted in sampleRegions and as read in publishedRegions,
        // and onDidChangeSampleRegion must update the same pair.
        sampleRegions[ti] = quillon::TrackRegion::from(region);

        publishedRegions[ti].publish(region);
    }
}

void EngineMirror::setBeatMidiPitch(int beat, int note)
{
    if (ProjectService::isPad(beat))
        padNotes[(size_t) beat].store(note);
}

std::array<int, 16> EngineMirror::getBeatMidiPitches() const
{
    // The loop follows the 16 entries of the result, so kNumPads must not fall below 16. Each note
    // is loaded by itself, so the array is not one atomic picture of all pads.
    std::array<int, 16> notes {};
    for (size_t p = 0; p < notes.size(); ++p)
        notes[p] = padNotes[p].load();
    return notes;
}

void EngineMirror::setBeatLocked(int beat, bool locked)
{
    if (! ProjectService::isPad(beat))
        return;
    // Both places must change together: beatLocks answers getBeatLocks, while the player holds its
    // own setting.
    beatLocks[(size_t) beat] = locked;
    player.setBeatLocked(beat, locked);
}

void EngineMirror::onDidChangeTrackPitch(int track, int note)
{
    if (! ProjectService::isTrack(track))
        return;
    trackPitch[(size_t) track].store(note);
}

void EngineMirror::onDidChangeTrackMidiRouting(int track, int routing)
{
    if (! ProjectService::isTrack(track))
        return;
    trackMidiRouting[(size_t) track].store(routing);
}

void EngineMirror::onDidChangeTrackMidiChannel(int track, int channel)
{
    if (! ProjectService::isTrack(track))
        return;
    trackMidiChannel[(size_t) track].store(channel);
}

// A pad index sends one block at once. Any other value only raises a flag, so several rack changes
// before the next timer pass cost one resend.
void EngineMirror::onDidChangeBeatFX(int beat)
{
    // A change of the rack reaches every pad, from the timer.
    if (ProjectService::isPad(beat))
        sendBeatFX(beat);
    else
        resendAllBeatFX = true;
}

void EngineMirror::onDidChangeSampleRegion(int track)
{
    if (! ProjectService::isTrack(track))
        return;
    // The notification carries only the track, so the new region is read back from the project's
    // state tree.
    const auto regions = projectState->getProjectState().getChildWithName(quillon::keys::SampleRegions);
    const auto region = quillon::sample::readSampleRegion(regions, track);
    sampleRegions[(size_t) track] = quillon::TrackRegion::from(region);
    publishedRegions[(size_t) track].publish(region);
}

void EngineMirror::onDidChangeMidiMode() { midiMode.store(projectState->getMidiMode()); }
} // namespace quillon
