// The Player's output: hits as engine notes or MIDI, the pending note-offs and sounding notes,
// and the step effects sent ahead of their step.
#include "engine/sequencer/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sequencer/PlayerTime.h"
#include "engine/sequencer/ScoreEvents.h"

namespace quillon::engine
{
namespace
{
using namespace playertime;

bool isFXPositionSet(double fxPosition) noexcept { return fxPosition > Player::noFXPosition * 0.5; }
} // namespace

void Player::renderMidi(const Transport& transport, int64_t samplePosition, int status, int data1, int data2) noexcept
{
    Ostrel::MIDIEvent event;
    event.samplePosition = samplePosition;
    event.status = (uint8_t) status;
    event.data1 = (uint8_t) (data1 & 0x7F);
    event.data2 = (uint8_t) (data2 & 0x7F);
    midi.renderMidiEvent(transport, event);
}

void Player::fireHit(const Transport& transport, int t, const NoteEvent& e, int i, int64_t cycleStart,
                     const BeatRecord& played) noexcept
{
    if (hitsLeftInBlock <= 0)
        return;
    --hitsLeftInBlock;

    const auto ti = (std::size_t) t;
    const bool toMidi = settings.trackMidiRouting[ti] != 0;
    // Channels and notes are plain values from the project: read them into range. A hit is never
    // velocity 0, which MIDI would take for a note-off.
    const int channel = std::clamp(settings.trackMidiChannel[ti], 1, 16);
    const int note = std::clamp(settings.trackPitch[ti], 0, 127);
    const int velocity = std::clamp(e.velocity, 1, 127);

    if (toMidi)
    {
        renderMidi(transport, i, 0x90 + channel - 1, note, velocity);
    }
    else if (engineRunning && audioMode == 0)
    {
        const int layer = std::clamp(blockLayer[ti], 0, kNumSampleLayers - 1);
        const int frames = engine.tableFrames(t, layer);
        if (frames > 0)
        {
            const auto span = noteSpan(settings.sampleRegions[ti], frames, played.loopLength, transport.bpm);
            if (span.seconds > 0.0)
            {
                // The note cuts its own track as it starts; a choke group's other tracks get cuts.
                if (const int group = blockChoke[ti]; group != 0)
                    for (int u = 0; u < kNumTracks; ++u)
                        if (u != t && blockChoke[(std::size_t) u] == group)
                            sendCutEvent(engine, u);

                engine.markTrackPlaying(t, layer, span.seconds);
                const auto p = notePFields(t, layer, velocity, span, e.locks);
                sendScoreEvent(engine, p.data(), (int) p.size());
            }
        }
    }

    // Queued also when no note was sent, so that the track still shows as sounding.
    PendingNote pending;
    pending.startTick = cycleStart + e.startTick;
    pending.note = (uint8_t) note;
    pending.velocity = (uint8_t) velocity;
    pending.channelIndex = (uint8_t) (channel - 1);
    pending.isMidi = toMidi;

    pending.dueTick = cycleStart + e.noteOffTick;
    if (pendingNoteOffs[ti]->tryEnqueue(pending) && nextNoteOffDue[ti] == INT64_MAX)
        nextNoteOffDue[ti] = pending.dueTick;
    pending.dueTick = cycleStart + e.endTick;
    if (soundingNotes[ti]->tryEnqueue(pending) && nextSoundingDue[ti] == INT64_MAX)
        nextSoundingDue[ti] = pending.dueTick;
    nextDueTick = std::min({ nextDueTick, nextNoteOffDue[ti], nextSoundingDue[ti] });
}

void Player::handleDueNotes(const Transport& transport, int t, double pos, int i) noexcept
{
    const auto ti = (std::size_t) t;

    if ((double) nextNoteOffDue[ti] <= pos)
    {
        auto& offs = *pendingNoteOffs[ti];
        while (const auto* head = offs.peek())
        {
            if ((double) head->dueTick > pos)
                break;
            const PendingNote n = *head;
            offs.pop();
            // One sample early, so that a note-on at the same tick never meets its own note-off.
            if (n.isMidi)
                renderMidi(transport, std::max(i, 1) - 1, 0x80 + (n.channelIndex & 0x0F), n.note, n.velocity);
        }
        const auto* head = offs.peek();
        nextNoteOffDue[ti] = head != nullptr ? head->dueTick : INT64_MAX;
    }

    if ((double) nextSoundingDue[ti] <= pos)
    {
        auto& sound = *soundingNotes[ti];
        while (const auto* head = sound.peek())
        {
            if ((double) head->dueTick > pos)
                break;
            sound.pop();
        }
        const auto* head = sound.peek();
        nextSoundingDue[ti] = head != nullptr ? head->dueTick : INT64_MAX;
    }
}

void Player::sendDueNotes(const Transport& transport, double pos, int i) noexcept
{
    for (int t = 0; t < kNumTracks; ++t)
        handleDueNotes(transport, t, pos, i);
    findNextDueTick();
}

void Player::findNextDueTick() noexcept
{
    int64_t due = INT64_MAX;
    for (std::size_t t = 0; t < nextNoteOffDue.size(); ++t)
        due = std::min({ due, nextNoteOffDue[t], nextSoundingDue[t] });
    nextDueTick = due;
}

void Player::flushPendingNotes(const Transport& transport, int64_t samplePosition) noexcept
{
    PendingNote n;
    for (int t = 0; t < kNumTracks; ++t)
    {
        while (pendingNoteOffs[(std::size_t) t]->tryDequeue(n))
            if (n.isMidi)
                renderMidi(transport, samplePosition, 0x80 + (n.channelIndex & 0x0F), n.note, n.velocity);
        while (soundingNotes[(std::size_t) t]->tryDequeue(n))
        {
        }
        nextNoteOffDue[(std::size_t) t] = INT64_MAX;
        nextSoundingDue[(std::size_t) t] = INT64_MAX;
    }
}

void Player::drainTrackNoteOffs(const Transport& transport, int track) noexcept
{
    if (track < 0 || track >= kNumTracks)
        return;

    PendingNote n;
    while (pendingNoteOffs[(std::size_t) track]->tryDequeue(n))
        if (n.isMidi)
            renderMidi(transport, 0, 0x80 + (n.channelIndex & 0x0F), n.note, 0);
    nextNoteOffDue[(std::size_t) track] = INT64_MAX;
}

void Player::evaluateStepFX(const Transport& transport, const BeatRecord& own, const BeatRecord& played, int step,
                            double leadSeconds) noexcept
{
    const bool muted = own.fxBlock.rack.muted;
    if (muted && ! fxMuted)
        sendEffectsStop(engine);
    fxMuted = muted;

    const auto& rows = played.fxRowsVaried ? played.fxBlock.steps : own.fxBlock.steps;
    const StepFXContext context { 60.0 / std::max(1.0, transport.bpm) * 0.25, leadSeconds, engine };
    applyStepFX(rows, own.fxBlock.rack, own.fxBlock.length, step, context);
}

void Player::scheduleStepFX(const Transport& transport, const SampleFlags& f, const BeatRecord& own,
                            const BeatRecord& played) noexcept
{
    if (! (f.end >= 0.0 && engineRunning && playingBeat.load(std::memory_order_relaxed) >= 0 && audioMode == 0))
    {
        fxPosition = noFXPosition;
        return;
    }

    // Effects sent ahead for a step that will not come are stopped.
    if (f.firstSample || f.jump || (blockSwitched && f.sampleIndex == 0) || f.notAdvanced)
    {
        if (isFXPositionSet(fxPosition) && f.jump && ! blockSwitched)
            sendEffectsStop(engine);
        fxPosition = noFXPosition;
    }

    const int stepTicks = stepTicksOf(own);

    if (f.newLoop || f.newStep)
    {
        const double stepTick = (double) f.cycleStart + (double) f.step * stepTicks;
        const bool sentAhead = isFXPositionSet(fxPosition) && std::abs(fxPosition - stepTick) <= 0.5;
        if (! sentAhead)
            evaluateStepFX(transport, own, played, f.step, 0.0);
        fxPosition = noFXPosition;
    }

    const double tps = ticksPerSample;
    if (isFXPositionSet(fxPosition) || transport.bpm <= 0.0 || f.notAdvanced || tps <= 0.0)
        return;

    const double lead = fxLead;
    const double next = (double) f.cycleStart + (double) (f.step + 1) * stepTicks;
    if (lead < 1.0 || snap(f.pos + lead * tps) < next)
        return;

    const int loopSteps = std::max(1, (int) roundOf((double) own.loopTicks() / stepTicks));
    const bool inside = f.step + 1 < loopSteps;
    if (! inside && blockCycles > 0)
        return; // the next cycle may play another variation
    if (nextBar.load(std::memory_order_relaxed) != -1 && barOf(next) != barOf(f.pos))
        return;
    if (transportLooping && ! (next < hostLoopEndTicks - 0.5))
        return;
    if (pendingSwitch.load(std::memory_order_relaxed) != -1 && barOf(next) != barOf(f.pos))
        return;

    evaluateStepFX(transport, own, played, inside ? f.step + 1 : 0, lead / fxHostRate);
    fxPosition = next;
}

// After scheduleStepFX of sample f: the position below which it does nothing on later samples
// of the same step that move on normally (no jump, no new loop): the sending ahead of the next
// step starts there.
double Player::stepFXQuietUntil(const SampleFlags& f, const BeatRecord& own) const noexcept
{
    constexpr double never = std::numeric_limits<double>::infinity();
    if (! (f.end >= 0.0 && engineRunning && playingBeat.load(std::memory_order_relaxed) >= 0 && audioMode == 0))
        return never;
    if (isFXPositionSet(fxPosition) || fxLead < 1.0)
        return never;
    // One tick short of it, so that rounding never lets a sample through that would send.
    const double next = (double) f.cycleStart + (double) (f.step + 1) * stepTicksOf(own);
    return next - fxLead * ticksPerSample - 1.0;
}
} // namespace quillon::engine
