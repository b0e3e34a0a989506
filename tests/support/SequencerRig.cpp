/*
 * Drives the player without an audio device and records what it sends, with absolute sample
 * positions. The rig's run methods set up the transport and then share runPlayer(), which stamps
 * the recorders, starts the block, steps through its samples and finishes the transport's block.
 * samplesDone carries the position from one block to the next. Edits go through the command
 * target, and what they retire waits in a queue until freeRetired().
 */
#include "support/SequencerRig.h"

#include "engine/sequencer/ScoreEventText.h"

namespace quillon::test
{
RecordingEngineOutput::RecordingEngineOutput()
{
    for (auto& track : frames)
        for (auto& f : track)
            f = defaultFrames;
}

int RecordingEngineOutput::tableFrames(int track, int layer) const noexcept
{
    // A track or layer out of range reads as an empty table of 0 frames.
    return track >= 0 && track < kNumTracks && layer >= 0 && layer < kNumSampleLayers ? frames[track][layer] : 0;
}

void RecordingEngineOutput::sendScoreEvent(const double* pfields, int count) noexcept
{
    ScoreEventRecord r;
    r.sample = currentSample;
    engine::ScoreEventText text;
    for (int i = 0; i < count; ++i)
        text.add(pfields[i]);
    r.text = text.get();
    r.p.assign(pfields, pfields + count);
    events.push_back(std::move(r));
}

void RecordingEngineOutput::markTrackPlaying(int, int, double) noexcept { ++marks; }

std::vector<ScoreEventRecord> RecordingEngineOutput::withInstrument(int instrument) const
{
    std::vector<ScoreEventRecord> found;
    for (const auto& e : events)
        if (e.instrument() == instrument)
            found.push_back(e);
    return found;
}

void RecordingMidiRenderer::renderMidiEvent(const engine::Transport&, const Ostrel::MIDIEvent& event) noexcept
{
    events.push_back({ blockStart + event.samplePosition, event.status, event.data1, event.data2 });
}

std::vector<MidiRecord> RecordingMidiRenderer::withStatus(int status) const
{
    std::vector<MidiRecord> found;
    for (const auto& e : events)
        if (e.status == status)
            found.push_back(e);
    return found;
}

// A step is 24000 ticks. At the rig's defaults of 120 bpm and 44100 Hz that is 5512.5 samples, so
// steps do not all begin on whole samples.
engine::NoteEvent noteAt(int64_t startTick, int velocity)
{
    engine::NoteEvent e;
    e.startTick = startTick;
    e.noteOffTick = startTick + 23750;
    e.endTick = startTick + 24000;
    e.velocity = velocity;
    return e;
}

SequencerRig::SequencerRig(double bpm)
{
    transport.bpm = bpm;
    transport.sampleRate = 44100.0;
    target.connectVariationRequests(playerEvents);
}

SequencerRig::~SequencerRig() { freeRetired(); }

void SequencerRig::freeRetired()
{
    // Done before the drain, so that whatever this puts into resourceOut is freed in the same
    // call.
    retirer.retryStash();
    EngineCommand record;
    while (resourceOut.tryDequeue(record))
        freeOwnedObjects(record);
}

void SequencerRig::setTrack(int beat, int track, const std::vector<engine::NoteEvent>& events)
{
    auto command = EngineCommand::make(EngineCommand::SetTrackEvents);
    command.beat = beat;
    command.track = track;
    command.events = new engine::EventList(events);
    target.setTrackEvents(command);
    // Objects the command still owns after the call are handed to the retirer and not deleted
    // here.
    if (command.ownsObjects())
        retirer.retire(command);
}

void SequencerRig::setLoopLength(int beat, int quarterNotes) { target.setBeatLength(beat, quarterNotes); }

void SequencerRig::cue(int beat) { target.cueBeat(beat); }

void SequencerRig::runPlayer(int numSamples)
{
    midi.blockStart = samplesDone;
    engine.currentSample = samplesDone;
    player.processBlockStart(transport, engineRunning, slotAudioMode);
    if (player.runsSamples(transport))
        for (int i = 0; i < numSamples; ++i)
        {
            engine.currentSample = samplesDone + i;
            player.processSample(transport, i);
            // The loop's own ++i still follows, so the returned count covers only the extra
            // samples: 3 after sample 10 makes 14 the next one processed.
            if (skipsQuietSamples)
                i += player.skipQuietSamples(i);
        }
    transport.finishBlock();
    samplesDone += numSamples;

    // Commands applied between blocks belong to the next block.
    midi.blockStart = samplesDone;
    engine.currentSample = samplesDone;
}

void SequencerRig::runBlock(int numSamples, bool playing)
{
    transport.numSamples = (uint32_t) numSamples;
    transport.update(playing, false, false);
    runPlayer(numSamples);
}

// The last block is cut to fit: 1000 samples in blocks of 300 run as 300, 300, 300 and 100.
// blockSize must be above 0, or the loop would not end.
void SequencerRig::runSamples(int64_t total, int blockSize, bool playing)
{
    for (int64_t done = 0; done < total;)
    {
        const auto n = (int) std::min<int64_t>(blockSize, total - done);
        runBlock(n, playing);
        done += n;
    }
}

void SequencerRig::runHostBlock(int numSamples, double startPpq, bool looping, double loopStartPpq, double loopEndPpq)
{
    transport.numSamples = (uint32_t) numSamples;
    transport.positionPpq = startPpq;
    transport.loopStartPpq = loopStartPpq;
    transport.loopEndPpq = loopEndPpq;
    transport.update(true, looping, true);
    runPlayer(numSamples);
}
} // namespace quillon::test
