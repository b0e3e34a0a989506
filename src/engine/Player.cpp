/*
 * Turns the transport's position into track hits, due notes and step effects, one sample at a
 * time. The block start takes cues, resets and transport changes and sets the tick scale; each
 * sample then fixes its position, handles jumps and pad switches, picks the record to play and
 * fires what lies between the last position and this one. The message-thread setters here only
 * store atomics, which the audio code picks up later. processBlockStart has to run before the
 * samples of a block, since it clears the position shift and sets the scale they build on.
 */
#include "engine/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/PlayerTime.h"
#include "engine/ScoreEvents.h"

namespace quillon::engine
{
namespace
{
using namespace playertime;

// Truncates toward zero, unlike barOf, so -0.5 ticks gives bar 0; the caller keeps its positions
// at 0 or above.
int64_t wholeBarOf (double ticks) noexcept { return (int64_t) std::trunc (ticks) / kTicksPerBar; }
} // namespace


Player::Player (BeatStore& s, EngineOutput& e, Ostrel::MIDIEventRenderer& m, const TrackPlaybackSettings& ts)
    : store (s), engine (e), midi (m), settings (ts)
{
    for (auto& a : audible)
        a.store (true);
    // One fixed-size queue per track, created here so that the audio code never has to.
    for (auto& q : pendingNoteOffs)
        q = std::make_unique<SpscQueue<PendingNote>> (1, pendingQueueSlots);
    for (auto& q : soundingNotes)
        q = std::make_unique<SpscQueue<PendingNote>> (1, pendingQueueSlots);
    lastTriggered.fill (-1);
    // INT64_MAX means that no note is waiting.
    nextNoteOffDue.fill (INT64_MAX);
    nextSoundingDue.fill (INT64_MAX);
}

// Message thread ----------------------------------------------------------------------------------

void Player::setRandomiserCycles (int cycles) noexcept
{
    // The count is stored before the request. processBlockStart clears the request first and reads
    // the count afterwards, so it cannot act on a request with the older count.
    randomiserCycles.store (cycles);
    resetRequest.store (true);
}

void Player::setBeatLocked (int beat, bool locked) noexcept
{
    // chooseVariation keeps a locked pad on its own record.
    if (beat >= 0 && beat < kNumPads)
        beatLocked[(std::size_t) beat].store (locked);
}

// Audio thread ------------------------------------------------------------------------------------

std::size_t Player::pendingNoteOffCount (int track) const noexcept
{
    return track >= 0 && track < kNumTracks ? pendingNoteOffs[(std::size_t) track]->sizeApprox() : 0;
}

std::size_t Player::soundingNoteCount (int track) const noexcept
{
    return track >= 0 && track < kNumTracks ? soundingNotes[(std::size_t) track]->sizeApprox() : 0;
}

// A record without a length counts as nothing to play, because processSample divides by the loop's
// ticks.
BeatRecord* Player::playableRecord (int beat) noexcept
{
    auto* r = store.record (beat);
    return r != nullptr && r->loopLength > 0 ? r : nullptr;
}

void Player::clearLastTriggered() noexcept { lastTriggered.fill (-1); }

void Player::clearSounding() noexcept
{
    PendingNote n;
    for (int t = 0; t < kNumTracks; ++t)
    {
        // Draining makes the caller the queue's consumer, so this belongs on the audio thread.
        while (soundingNotes[(std::size_t) t]->tryDequeue (n)) {}
        nextSoundingDue[(std::size_t) t] = INT64_MAX;
        sounding[(std::size_t) t].store (false, std::memory_order_relaxed);
    }
}

void Player::resetCycleState() noexcept
{
    // A start inside the first cycle then finds the same cycle start and does not count as a
    // change of cycle.
    loopStartTick = 0;
    nextBar.store (-1, std::memory_order_relaxed);
    cycleCount = 0;
    randomiserProgress.store (-1.0f, std::memory_order_relaxed);
    // The first step after a start is a new step, whatever was playing before.
    currentStep = -1;
    fxPosition = noFXPosition;
}

void Player::resetCycles() noexcept
{
    cycleCount = 0;
    randomiserProgress.store (-1.0f, std::memory_order_relaxed);
    // With the randomiser off chooseVariation returns the pad's own record, so there is nothing to
    // resync.
    if (randomiserCycles.load (std::memory_order_relaxed) != 0)
        resyncPending = true;
}

void Player::switchTo (int beat, const Transport& transport, int64_t samplePosition) noexcept
{
    // Cleared before the record check, so a switch to a pad without a record is dropped rather
    // than retried at every sample.
    pendingSwitch.store (-1, std::memory_order_relaxed);
    if (store.record (beat) == nullptr)
        return;

    // From here on chooseVariation rejects the former pad's variation, as its variationOf no
    // longer matches.
    playingBeat.store (beat, std::memory_order_relaxed);
    flushPendingNotes (transport, samplePosition);
    // Stays set until a processBlockStart reaches the playing case, which then asks for a
    // variation of the new pad.
    resyncPending = true;
    if (onPlayerNeedsVariation)
        onPlayerNeedsVariation (-1, true);
    eventListsChanged();
    switchedBeat = beat;

    // -1 means that the switch brings no change of audio mode. Taking the mode here keeps
    // processBlockStart from restarting the fade when it is later passed the same mode.
    if (pendingAudio != -1)
    {
        if (pendingAudio == 1)
        {
            gainTarget = 0.0f; // the sequence fades out under the pad's audio
        }
        else
        {
            gain = 0.0f;
            gainTarget = 1.0f;
        }
        audioMode = pendingAudio;
        pendingAudio = -1;
    }
    switchReport = beat;
}

void Player::processBlock (Transport& transport, bool running, int slotAudioMode) noexcept
{
    processBlockStart (transport, running, slotAudioMode);
    if (! runsSamples (transport))
        return;
    for (uint32_t i = 0; i < transport.numSamples; ++i)
        processSample (transport, (int) i);
}

void Player::processBlockStart (Transport& transport, bool running, int slotAudioMode) noexcept
{
    engineRunning = running;
    blockSwitched = false;
    resyncThisBlock = false;
    // A shift lasts for one block; the next blockStartPpq sets the position afresh.
    positionShift = 0.0;
    blockLayer = settings.trackLayer;
    blockChoke = settings.chokeGroup;

    if (audioMode != slotAudioMode)
    {
        if (slotAudioMode == 0)
        {
            gain = 0.0f;
            gainTarget = 1.0f;
        }
        audioMode = slotAudioMode;
    }

    // exchange reads and clears in one step, so a request made just afterwards stays set for the
    // next block.
    if (resetRequest.exchange (false))
    {
        if (randomiserCycles.load (std::memory_order_relaxed) >= 1)
            resyncPending = true;
        cycleCount = 0;
        randomiserProgress.store (-1.0f, std::memory_order_relaxed);
    }

    // While playing, the switch waits in pendingSwitch for processSample; in the other states it
    // happens at once. Cueing the pad that already plays cancels a waiting switch, and a cue
    // without a record is dropped.
    if (cue != -1)
    {
        const int c = cue;
        cue = -1;
        if (store.record (c) != nullptr)
        {
            if (transport.state != Transport::Playing)
            {
                switchTo (c, transport, 0);
                blockSwitched = true;
            }
            else
            {
                const bool alreadyPlaying = c == playingBeat.load (std::memory_order_relaxed);
                pendingSwitch.store (alreadyPlaying ? -1 : c, std::memory_order_relaxed);
                // INT64_MIN stands for no bar noted yet.
                cueBar = INT64_MIN;
                pendingSnap = alreadyPlaying ? false : cueSnap;
            }
        }
    }

    switch (transport.state)
    {
        case Transport::Stopped:
            resetCycleState();
            clearSounding();
            return;

        case Transport::Stopping:
            resetCycleState();
            // No further bar line will be crossed, so a waiting switch is carried out now.
            if (const int s = pendingSwitch.load (std::memory_order_relaxed); s != -1)
                switchTo (s, transport, 0);
            clearLastTriggered();
            flushPendingNotes (transport, 0);
            if (engineRunning)
                sendStopEvents (engine, settings.sampleRegions);
            for (auto& s : sounding)
                s.store (false, std::memory_order_relaxed);
            return;

        case Transport::Starting:
            resetCycleState();
            cueBar = INT64_MIN;
            // The first sample then looks back by one sample only, so a hit exactly at the start
            // position still fires.
            hasLastPosition = false;
            clearLastTriggered();
            if (randomiserCycles.load (std::memory_order_relaxed) > 0)
                resyncPending = true;
            [[fallthrough]];

        case Transport::Playing:
        default:
            blockStartTicks = transport.blockStartPpq * quarter;
            // At 120 bpm and 48000 Hz one sample is 1/24000 of a quarter. A sample rate of 0 gives
            // 0 instead of a division by zero.
            ticksPerSample = transport.sampleRate > 0.0 ? transport.bpm / (transport.sampleRate * 60.0) * quarter : 0.0;
            if (resyncPending)
            {
                // For this one block chooseVariation returns the pad's own record.
                resyncThisBlock = true;
                if (const int b = playingBeat.load (std::memory_order_relaxed); b >= 0 && onPlayerNeedsVariation)
                    onPlayerNeedsVariation (b, false);
                resyncPending = false;
            }
            return;
    }
}

// Returns the index of the first event after windowStart. The cursor only moves forward while time
// does, which saves rescanning the list at every sample; another list, a new generation or an
// earlier window sends it back to 0.
std::size_t Player::scanFrom (int track, const EventList& events, double windowStart) noexcept
{
    auto& c = cursors[(std::size_t) track];
    if (c.list != &events || c.generation != listGeneration || windowStart < c.windowStart
        || c.index > events.size())
    {
        c.list = &events;
        c.generation = listGeneration;
        c.index = 0;
    }
    c.windowStart = windowStart;

    // Lists are sorted by start tick: only events after the window start can fire.
    while (c.index < events.size() && (double) events[c.index].startTick <= windowStart)
        ++c.index;
    return c.index;
}

// A variation plays only if it belongs to the playing pad, the randomiser is on, the pad is
// unlocked and no resync falls in this block.
BeatRecord* Player::chooseVariation (BeatRecord& own) noexcept
{
    auto* v = store.variationInUse();
    const int b = playingBeat.load (std::memory_order_relaxed);
    const bool locked = b >= 0 && b < kNumPads && beatLocked[(std::size_t) b].load (std::memory_order_relaxed);

    if (v == nullptr || v->variationOf != b || randomiserCycles.load (std::memory_order_relaxed) == 0 || locked
        || resyncThisBlock)
        return &own;

    // A loop-range change of the pad applies to its variation too.
    if (v->loopLength != own.loopLength)
        v->setLoopLength (own.loopLength);
    return v;
}

void Player::processSample (Transport& transport, int i) noexcept
{
    const double tps = ticksPerSample;
    SampleFlags f;
    f.sampleIndex = i;

    // 1. Position, wrapped when the host loops inside the block.
    double pos = snap (blockStartTicks + (double) i * tps + positionShift);
    const double hostLoopStart = transport.loopStartPpq * quarter;
    const double hostLoopEnd = transport.loopEndPpq * quarter;
    bool hostWrapped = false;
    // lastPosition must not lie past the loop end, so a playhead already beyond the loop runs on
    // unwrapped. With a loop from quarter 4 to 8, position 8.01 becomes 4.01, and the shift of -4
    // carries over to the rest of the block.
    if (transport.isPlaying && transport.isLooping && hasLastPosition && hostLoopEnd > hostLoopStart
        && pos >= hostLoopEnd && lastPosition <= hostLoopEnd)
    {
        const double wrapped = snap (hostLoopStart + pos - hostLoopEnd);
        positionShift += wrapped - pos;
        pos = wrapped;
        hostWrapped = true;
    }

    BeatRecord* r = playableRecord (playingBeat.load (std::memory_order_relaxed));

    // 2. A requested bar, taken when the next bar line is crossed.
    bool nextBarJump = false;
    double newBarPosition = 0.0;
    if (const int nb = nextBar.load (std::memory_order_relaxed);
        nb != -1 && hasLastPosition && pos >= 0.0 && pos > lastPosition
        && wholeBarOf (pos) > wholeBarOf (std::max (0.0, lastPosition)))
    {
        nextBar.store (-1, std::memory_order_relaxed);
        if (nb >= 0 && r != nullptr && (double) nb * bar < (double) r->loopTicks())
        {
            const double barStart = std::floor (pos / bar) * bar;
            const double loop = (double) r->loopTicks();
            // Example: in a four-bar loop with bar 2 requested, crossing into bar 5 finds the loop
            // start at bar 4, so the target is bar 6 and d is one bar.
            newBarPosition = std::floor (barStart / loop) * loop + (double) nb * bar;
            const double d = newBarPosition - barStart;
            if (d != 0.0)
            {
                pos += d;
                positionShift += d;
                transport.positionPpq += d / quarter;
                nextBarJump = true;
            }
        }
    }

    // 3. Continuity.
    f.firstSample = ! hasLastPosition;
    if (! f.firstSample)
    {
        const double d = pos - lastPosition;
        const double blockTicks = (double) transport.numSamples * tps;
        const bool looping = transport.isPlaying && transport.isLooping;
        // Forward, a jump is more than a block plus 1.5 samples; backward, more than a block, or
        // any distance while looping. A smaller step back only sets notAdvanced.
        if ((d < 0.0 && (-d > blockTicks || looping)) || d > blockTicks + 1.5 * tps || nextBarJump)
            f.jump = true;
        else
            f.notAdvanced = d <= 0.0;
    }

    bool jumpSwitches = false;
    if (f.jump)
    {
        // A jump can hide the bar line the switch waits for. It still switches if the landing
        // point is within a sample of a bar start, or if the sample after the last one would have
        // left cueBar, as when a host loop ends on a bar line.
        if (pendingSwitch.load (std::memory_order_relaxed) != -1 && pos >= 0.0)
            jumpSwitches = pos - std::floor (pos / bar) * bar < tps || barOf (lastPosition + tps) != cueBar;
        cueBar = INT64_MIN;
        flushPendingNotes (transport, i);
    }

    // 4. A pending pad switch: at the next bar line, or at once just after one (late snap).
    bool hasBarLineStart = false;
    double barLineStart = 0.0;
    if (const int s = pendingSwitch.load (std::memory_order_relaxed); s != -1 && pos >= 0.0)
    {
        const int64_t k = barOf (pos);
        bool switched = false;

        if (pendingSnap && cueBar == INT64_MIN)
        {
            pendingSnap = false;
            // The late limit is two blocks, but at least 12000 ticks. pendingSnap is already
            // cleared, so a cue gets this test once.
            const double tolerance = std::max (std::trunc (2.0 * transport.numSamples * tps), 12000.0);
            const double intoBar = pos - (double) k * bar;
            if (intoBar >= 0.0 && intoBar < tolerance)
            {
                switchTo (s, transport, i);
                clearLastTriggered();
                // One tick before the bar line, so that hits on the line and since then fire at
                // this sample.
                barLineStart = (double) k * bar - 1.0;
                hasBarLineStart = true;
                switched = true;
            }
        }

        if (! switched)
        {
            // A switch first seen in bar 3 sets cueBar to 3 and is carried out at the first sample
            // of bar 4.
            if (jumpSwitches || (cueBar != INT64_MIN && k != cueBar))
            {
                switchTo (s, transport, i);
                switched = true;
            }
            else
            {
                cueBar = k;
            }
        }

        if (switched)
        {
            if (engineRunning)
                sendStopEvents (engine, settings.sampleRegions);
            // The switch may have changed playingBeat, so the record is looked up again.
            r = playableRecord (playingBeat.load (std::memory_order_relaxed));
        }
    }

    if (r == nullptr)
    {
        // Nothing plays: only due notes go out.
        loopProgress.store (0.0f, std::memory_order_relaxed);
        beatPosition.store (0.0, std::memory_order_relaxed);
        if (i == 0)
            blockStartProgress.store (0.0f, std::memory_order_relaxed);
        playhead.store (0, std::memory_order_relaxed);
        fxPosition = noFXPosition;
        for (int t = 0; t < kNumTracks; ++t)
            handleDueNotes (transport, t, pos, i);
        if (! f.notAdvanced)
        {
            lastPosition = pos;
            hasLastPosition = true;
        }
        return;
    }

    // 5. Loop cycles, for the randomiser.
    const double loop = (double) r->loopTicks();
    // Before tick 0 the cycle start is held at 0, which leaves end negative and the published
    // progress at 0.
    const double cs = pos >= 0.0 ? std::floor (pos / loop) * loop : 0.0;
    f.cycleStart = (int64_t) cs;
    const bool cycleChanged = f.cycleStart != loopStartTick;
    const int cycles = randomiserCycles.load (std::memory_order_relaxed);
    if (pos >= 0.0 && (cycleChanged || (f.jump && ! nextBarJump)))
    {
        ++cycleCount;
        // With cycles at 4, the 4th, 8th and 12th counts ask for a new variation. A requested bar
        // jump within its cycle is not counted, whereas other jumps are.
        if (cycles > 0 && cycleCount % cycles == 0)
        {
            if (onPlayerNeedsVariation)
                onPlayerNeedsVariation (playingBeat.load (std::memory_order_relaxed), false);
            if (onPlayerTakesVariation)
                onPlayerTakesVariation();
            eventListsChanged();
        }
    }

    // 6. The played record: the pad's own, or its variation.
    const BeatRecord& played = *chooseVariation (*r);

    // 7. A new loop starts the triggered hits afresh.
    f.newLoop = cycleChanged || f.jump || (blockSwitched && i == 0);
    // Start ticks count from the cycle start, so a loop with a single hit at tick 0 would match
    // lastTriggered in the next cycle and stay silent without this clearing.
    if (f.newLoop)
    {
        loopStartTick = f.cycleStart;
        clearLastTriggered();
    }

    // 8. The window of hits due at this sample, relative to the cycle start.
    double windowStart = lastPosition;
    // The order matters, since a bar jump or host wrap can set f.jump too. Those two reach back at
    // least half a tick before their line, so a hit on it counts even when the sample lands past
    // it.
    if (hasBarLineStart)
        windowStart = barLineStart;
    else if (nextBarJump)
        windowStart = std::min (pos - tps, newBarPosition - 0.5);
    else if (hostWrapped)
        windowStart = std::min (pos - tps, hostLoopStart - 0.5);
    else if (f.firstSample || f.jump)
        windowStart = pos - tps;
    // The window excludes its start and includes its end. With a loop of 1000 ticks, last position
    // 999.5 and pos 1000.25, cs is 1000, start -0.5 and end 0.25, so a hit at tick 0 fires.
    const double start = windowStart - cs;
    const double end = pos - cs;
    f.pos = pos;
    f.end = end;

    // 9. Publish.
    const float progress = end < 0.0 ? 0.0f : (float) (end / loop);
    loopProgress.store (progress, std::memory_order_relaxed);
    beatPosition.store (end < 0.0 ? 0.0 : end / quarter, std::memory_order_relaxed);
    loopBeats.store ((double) r->loopLength, std::memory_order_relaxed);
    if (i == 0)
        blockStartProgress.store (progress, std::memory_order_relaxed);

    const int stepTicks = played.tracks.empty() ? (int) kTicksPerStep : std::max (1, played.tracks[0].stepTicks);
    f.step = (int) std::trunc (end / stepTicks);
    f.newStep = f.step != currentStep;
    currentStep = f.step;
    // Step and pad share one atomic, so a reader gets a matching pair. Step 3 of pad 2 gives
    // 0x0403; a low byte of 0 means no pad, and each part keeps only its low 8 bits.
    playhead.store ((((f.step + 1) << 8) | ((playingBeat.load (std::memory_order_relaxed) + 1) & 0xFF)) & 0xFFFF,
                    std::memory_order_relaxed);
    // With cycles at 4, cycleCount at 5 and half the loop played, this is (0.5 + 1) / 4 = 0.375.
    if (cycles >= 1)
        randomiserProgress.store ((float) ((end + (double) (cycleCount % cycles) * loop) / ((double) cycles * loop)),
                                  std::memory_order_relaxed);

    // 10. Step effects.
    scheduleStepFX (transport, f, *r, played);

    // 11. Hits, then the notes that fall due.
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto* events = (std::size_t) t < played.tracks.size() ? played.tracks[(std::size_t) t].events.get() : nullptr;
        // Muting a track or playing pad audio holds back new hits only; notes already queued are
        // still handled below.
        if (events != nullptr && audioMode == 0 && audible[(std::size_t) t].load (std::memory_order_relaxed))
        {
            auto& last = lastTriggered[(std::size_t) t];
            const auto& list = *events;
            for (auto k = scanFrom (t, list, start); k < list.size(); ++k)
            {
                const auto& e = list[k];
                if ((double) e.startTick > end)
                    break;
                // Hits of one track that share a start tick fire once.
                if (e.startTick != last)
                {
                    fireHit (transport, t, e, i, f.cycleStart, played);
                    last = e.startTick;
                }
            }
        }
        handleDueNotes (transport, t, pos, i);
    }

    // 12.
    if (! f.notAdvanced)
    {
        // Without an advance the old position stays as the next window's start, so no span is
        // played twice.
        lastPosition = pos;
        hasLastPosition = true;
    }
}
} // namespace quillon::engine
