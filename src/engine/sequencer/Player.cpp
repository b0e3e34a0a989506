#include "engine/sequencer/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/sequencer/PlayerTime.h"
#include "engine/sequencer/ScoreEvents.h"
#include "engine/sequencer/SwingTiming.h"

namespace quillon::engine
{
namespace
{
using namespace playertime;

int64_t wholeBarOf(double ticks) noexcept { return (int64_t) ticks / kTicksPerBar; }

constexpr double kFXLeadFrames = 352.0; // about 8 ms at the engine rate
} // namespace


Player::Player(BeatStore& s, EngineOutput& e, Ostrel::MIDIEventRenderer& m, const TrackPlaybackSettings& ts)
    : store(s), engine(e), midi(m), settings(ts)
{
    for (auto& a : audible)
        a.store(true);
    for (auto& q : pendingNoteOffs)
        q = std::make_unique<SpscQueue<PendingNote>>(1, pendingQueueSlots);
    for (auto& q : soundingNotes)
        q = std::make_unique<SpscQueue<PendingNote>>(1, pendingQueueSlots);
    lastTriggered.fill(-1);
    nextNoteOffDue.fill(INT64_MAX);
    nextSoundingDue.fill(INT64_MAX);
    blockAudible.fill(true);
}

// Message thread ----------------------------------------------------------------------------------

void Player::setRandomiserCycles(int cycles) noexcept
{
    randomiserCycles.store(cycles);
    resetRequest.store(true);
}

void Player::setBeatLocked(int beat, bool locked) noexcept
{
    if (beat >= 0 && beat < kNumPads)
        beatLocked[(std::size_t) beat].store(locked);
}

// Audio thread ------------------------------------------------------------------------------------

std::size_t Player::pendingNoteOffCount(int track) const noexcept
{
    return track >= 0 && track < kNumTracks ? pendingNoteOffs[(std::size_t) track]->sizeApprox() : 0;
}

std::size_t Player::soundingNoteCount(int track) const noexcept
{
    return track >= 0 && track < kNumTracks ? soundingNotes[(std::size_t) track]->sizeApprox() : 0;
}

BeatRecord* Player::playableRecord(int beat) noexcept
{
    auto* r = store.record(beat);
    return r != nullptr && r->loopLength > 0 ? r : nullptr;
}

void Player::clearLastTriggered() noexcept
{
    lastTriggered.fill(-1);
    forgetPassedHits();
}

void Player::forgetPassedHits() noexcept
{
    passedHits.clear();
    owedHitsDue = false;
}

void Player::rememberPassedHits() noexcept
{
    // Once between two samples: after the first change the played lists are looked up again only
    // at the next sample, and what the first call found (the owed hits among it) still holds.
    if (owedHitsDue || ! hasLastPosition || choice.own == nullptr || choice.generation != listGeneration)
        return;
    const double at = lastPosition - (double) loopStartTick;
    if (at < 0.0)
        return;

    const auto& tracks = choice.played->tracks;
    for (std::size_t t = 0; t < tracks.size() && t < (std::size_t) kNumTracks; ++t)
        if (tracks[t].events != nullptr)
            passedHits.remember((int) t, *tracks[t].events, at);
    owedHitsDue = true;
}

void Player::clearSounding() noexcept
{
    PendingNote n;
    for (int t = 0; t < kNumTracks; ++t)
    {
        while (soundingNotes[(std::size_t) t]->tryDequeue(n))
        {
        }
        nextSoundingDue[(std::size_t) t] = INT64_MAX;
        sounding[(std::size_t) t].store(false, std::memory_order_relaxed);
    }
}

void Player::resetCycleState() noexcept
{
    loopStartTick = 0;
    nextBar.store(-1, std::memory_order_relaxed);
    cycleCount = 0;
    randomiserProgress.store(-1.0f, std::memory_order_relaxed);
    // The first step after a start is a new step, whatever was playing before.
    currentStep = -1;
    fxPosition = noFXPosition;
}

void Player::resetCycles() noexcept
{
    cycleCount = 0;
    randomiserProgress.store(-1.0f, std::memory_order_relaxed);
    if (randomiserCycles.load(std::memory_order_relaxed) != 0)
        resyncPending = true;
}

void Player::switchTo(int beat, const Transport& transport, int64_t samplePosition) noexcept
{
    pendingSwitch.store(-1, std::memory_order_relaxed);
    if (store.record(beat) == nullptr)
        return;

    playingBeat.store(beat, std::memory_order_relaxed);
    forgetPassedHits();
    flushPendingNotes(transport, samplePosition);
    resyncPending = true;
    if (onPlayerNeedsVariation)
        onPlayerNeedsVariation(-1, true);
    eventListsChanged();
    switchedBeat = beat;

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

void Player::processBlock(Transport& transport, bool running, int slotAudioMode) noexcept
{
    processBlockStart(transport, running, slotAudioMode);
    if (! runsSamples(transport))
        return;
    for (int i = 0; i < (int) transport.numSamples; ++i)
    {
        processSample(transport, i);
        i += skipQuietSamples(i);
    }
}

int Player::skipQuietSamples(int sampleIndex, int before) noexcept
{
    // The block's last sample always runs in full.
    const int first = sampleIndex + 1;
    const int end = std::min(lastSampleIndex, before);
    if (first >= end || nextBar.load(std::memory_order_relaxed) != -1
        || pendingSwitch.load(std::memory_order_relaxed) != -1)
        return 0;

    // Positions below 2^31 ticks are worked out to within 2^-20 tick before the snap to the 2^-20
    // grid: a step of 2^-16 tick or more always moves the snapped position on, and the block's
    // largest advance is a whole step beyond one. So a run of samples only needs its positions
    // to stay below quietUntil, and the sample before it to be the last position.
    const double tps = ticksPerSample;
    const double reach = std::abs(blockStartTicks) + std::abs(positionShift) + (double) end * tps;
    if (! (tps >= 1.0 / 65536.0 && reach < 2147483648.0 && tps + 1.0 / 65536.0 <= maxAdvance)
        || lastPosition != positionAt(sampleIndex) || ! (positionAt(first) < quietUntil))
        return 0;

    // Positions grow with the index: the last one below quietUntil, from an estimate.
    const double room = (quietUntil - positionAt(first)) / tps;
    int last = room < (double) (end - 1 - first) ? first + (int) room : end - 1;
    while (last > first && ! (positionAt(last) < quietUntil))
        --last;
    while (last + 1 < end && positionAt(last + 1) < quietUntil)
        ++last;

    lastPosition = positionAt(last);
    return last - sampleIndex;
}

void Player::processBlockStart(Transport& transport, bool running, int slotAudioMode) noexcept
{
    // Before the played record is forgotten: what the position passed in it is remembered.
    timeListsForSwing(transport);

    // Where the last block started, moved as its samples were (bar jumps, host wraps).
    const double lastBlockStart = blockStartTicks + positionShift;
    engineRunning = running;
    blockSwitched = false;
    resyncThisBlock = false;
    positionShift = 0.0;
    blockLayer = settings.trackLayer;
    blockChoke = settings.chokeGroup;
    for (std::size_t t = 0; t < audible.size(); ++t)
        blockAudible[t] = audible[t].load(std::memory_order_relaxed);
    horizon.played = nullptr;
    choice.own = nullptr;

    if (audioMode != slotAudioMode)
    {
        if (slotAudioMode == 0)
        {
            gain = 0.0f;
            gainTarget = 1.0f;
        }
        audioMode = slotAudioMode;
    }

    if (resetRequest.exchange(false))
    {
        if (randomiserCycles.load(std::memory_order_relaxed) >= 1)
            resyncPending = true;
        cycleCount = 0;
        randomiserProgress.store(-1.0f, std::memory_order_relaxed);
    }

    takeCue(transport, 0);

    switch (transport.state)
    {
        case Transport::Stopped:
            resetCycleState();
            clearSounding();
            return;

        case Transport::Stopping:
            resetCycleState();
            if (const int s = pendingSwitch.load(std::memory_order_relaxed); s != -1)
                switchTo(s, transport, 0);
            clearLastTriggered();
            flushPendingNotes(transport, 0);
            if (engineRunning)
                sendStopEvents(engine, settings.sampleRegions);
            for (auto& s : sounding)
                s.store(false, std::memory_order_relaxed);
            return;

        case Transport::Starting:
            resetCycleState();
            cueBar = INT64_MIN;
            hasLastPosition = false;
            clearLastTriggered();
            if (randomiserCycles.load(std::memory_order_relaxed) > 0)
                resyncPending = true;
            [[fallthrough]];

        case Transport::Playing:
        default:
            blockStartTicks = transport.blockStartPpq * quarter;
            ticksPerSample = transport.sampleRate > 0.0 ? transport.bpm / (transport.sampleRate * 60.0) * quarter : 0.0;
            // A host that plays on never starts a block before the last one started; a tempo that
            // fell inside the last block only leaves this start behind its last sample.
            blockStartWentBack = blockStartTicks < lastBlockStart;
            takeBlockTransport(transport);
            if (resyncPending)
            {
                resyncThisBlock = true;
                if (const int b = playingBeat.load(std::memory_order_relaxed); b >= 0 && onPlayerNeedsVariation)
                    onPlayerNeedsVariation(b, false);
                resyncPending = false;
            }
            return;
    }
}

// The swing amount of the block: every record's lists are timed for it in place, as if they had
// been built for it, so that a host's swing plays from the block it arrives in. Handled as new
// lists are: a hit moved across the position plays once, and the notes on end.
void Player::timeListsForSwing(const Transport& transport) noexcept
{
    if (! (settings.swingAmount >= 0.0))
        return;
    const double amount = playedSwing(settings.swingAmount);
    auto forEachList = [this](auto&& use) noexcept {
        auto tracksOf = [&](BeatRecord* r) noexcept {
            if (r != nullptr)
                for (auto& t : r->tracks)
                    if (t.events != nullptr)
                        use(*t.events);
        };
        for (auto& r : store.snapshot().beats)
            tracksOf(&r);
        tracksOf(store.preparedVariation());
        tracksOf(store.variationInUse());
    };

    bool timed = true;
    forEachList([&](const EventList& list) noexcept { timed = timed && isTimedFor(list, amount); });
    if (timed)
        return;

    rememberPassedHits();
    forEachList([&](EventList& list) noexcept {
        if (! isTimedFor(list, amount))
            timeNotes(list, amount);
    });
    flushPendingNotes(transport, 0);
    eventListsChanged();
}

void Player::takeCue(const Transport& transport, int sampleIndex) noexcept
{
    if (cue == -1)
        return;
    const int c = cue;
    cue = -1;
    if (store.record(c) == nullptr)
        return;

    if (transport.state != Transport::Playing)
    {
        switchTo(c, transport, sampleIndex);
        blockSwitched = true;
    }
    else
    {
        const bool alreadyPlaying = c == playingBeat.load(std::memory_order_relaxed);
        pendingSwitch.store(alreadyPlaying ? -1 : c, std::memory_order_relaxed);
        cueBar = INT64_MIN;
        pendingSnap = alreadyPlaying ? false : cueSnap;
    }
}

// The transport does not change inside a block (but for the position a bar jump moves): what the
// samples read of it is worked out once.
void Player::takeBlockTransport(const Transport& transport) noexcept
{
    lastSampleIndex = (int) transport.numSamples - 1;
    hitsLeftInBlock = maxHitsInBlock(transport.numSamples);
    blockCycles = randomiserCycles.load(std::memory_order_relaxed);
    transportLooping = transport.isPlaying && transport.isLooping;
    hostLoopStartTicks = transport.loopStartPpq * quarter;
    hostLoopEndTicks = transport.loopEndPpq * quarter;
    hostWraps = transportLooping && hostLoopEndTicks > hostLoopStartTicks;
    const double tps = ticksPerSample;
    blockTicks = (double) transport.numSamples * tps;
    maxAdvance = blockTicks + 1.5 * tps;
    quietUntil = noQuietSamples;
    lateSnapTolerance = std::max(std::trunc(2.0 * transport.numSamples * tps), 12000.0);
    fxHostRate = tps > 0.0 ? transport.bpm / 60.0 * quarter / tps : 0.0;
    fxLead = transport.bpm > 0.0 && tps > 0.0 ? roundOf(fxHostRate * kFXLeadFrames / kEngineRate) : 0.0;
}

std::size_t Player::scanFrom(int track, const EventList& events, double windowStart) noexcept
{
    auto& c = cursors[(std::size_t) track];
    if (c.list != &events || c.generation != listGeneration || windowStart < c.windowStart || c.index > events.size())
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

BeatRecord* Player::chooseVariation(BeatRecord& own) noexcept
{
    auto* v = store.variationInUse();
    const int b = playingBeat.load(std::memory_order_relaxed);
    const bool locked = b >= 0 && b < kNumPads && beatLocked[(std::size_t) b].load(std::memory_order_relaxed);

    if (v == nullptr || v->variationOf != b || blockCycles == 0 || locked || resyncThisBlock)
        return &own;

    // A loop-range change of the pad applies to its variation too.
    if (v->loopLength != own.loopLength)
        v->setLoopLength(own.loopLength);
    return v;
}

// The variation in use changes only with the event lists (a variation taken or dropped), a pad
// switch or between blocks.
const BeatRecord& Player::playedRecord(BeatRecord& own) noexcept
{
    if (choice.own != &own || choice.generation != listGeneration)
    {
        choice.played = chooseVariation(own);
        choice.own = &own;
        choice.generation = listGeneration;
    }
    return *choice.played;
}

void Player::publish() noexcept
{
    const auto& p = published;
    if (! p.playing)
    {
        loopProgress.store(0.0f, std::memory_order_relaxed);
        beatPosition.store(0.0, std::memory_order_relaxed);
        playhead.store(0, std::memory_order_relaxed);
    }
    else
    {
        loopProgress.store(p.end < 0.0 ? 0.0f : (float) (p.end / p.loop), std::memory_order_relaxed);
        beatPosition.store(p.end < 0.0 ? 0.0 : p.end / quarter, std::memory_order_relaxed);
        playhead.store((((p.step + 1) << 8) | ((p.beat + 1) & 0xFF)) & 0xFFFF, std::memory_order_relaxed);
    }
    if (p.hasLoopBeats)
        loopBeats.store(p.loopBeats, std::memory_order_relaxed);
    if (p.hasRandomiser)
        randomiserProgress.store((float) ((p.end + (double) p.cycleInRound * p.loop) / ((double) p.cycles * p.loop)),
                                 std::memory_order_relaxed);
    published.hasLoopBeats = false;
    published.hasRandomiser = false;

    for (std::size_t t = 0; t < sounding.size(); ++t)
        sounding[t].store(nextSoundingDue[t] != INT64_MAX, std::memory_order_relaxed);
}

void Player::processFullSample(Transport& transport, int i, double pos) noexcept
{
    const double tps = ticksPerSample;
    SampleFlags f;
    f.sampleIndex = i;
    quietUntil = noQuietSamples;
    if (! isPlayableTick(pos))
    {
        // Nothing to play at a position that is not a number: the last one played stays.
        published.playing = false;
        if (i == lastSampleIndex)
            publish();
        return;
    }

    // 1. Position (see processSample), wrapped when the host loops inside the block.
    bool hostWrapped = false;
    if (hostWraps && hasLastPosition && pos >= hostLoopEndTicks && lastPosition <= hostLoopEndTicks)
    {
        const double wrapped = snap(hostLoopStartTicks + pos - hostLoopEndTicks);
        positionShift += wrapped - pos;
        pos = wrapped;
        hostWrapped = true;
    }

    BeatRecord* r = playableRecord(playingBeat.load(std::memory_order_relaxed));

    // 2. A requested bar, taken when the next bar line is crossed.
    bool nextBarJump = false;
    double newBarPosition = 0.0;
    if (const int nb = nextBar.load(std::memory_order_relaxed);
        nb != -1 && hasLastPosition && pos >= 0.0 && pos > lastPosition
        && wholeBarOf(pos) > wholeBarOf(std::max(0.0, lastPosition)))
    {
        nextBar.store(-1, std::memory_order_relaxed);
        if (nb >= 0 && r != nullptr && (double) nb * bar < (double) r->loopTicks())
        {
            const double barStart = floorOf(pos / bar) * bar;
            const double loop = (double) r->loopTicks();
            newBarPosition = floorOf(barStart / loop) * loop + (double) nb * bar;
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

    // 3. Continuity. Going back is a jump only where the host went back: its loop inside the block
    // or a block that starts before the last one. Otherwise the position is behind the last one
    // played after a fall in tempo, and catches up without playing anything again.
    f.firstSample = ! hasLastPosition;
    if (! f.firstSample)
    {
        const double d = pos - lastPosition;
        const bool hostWentBack = hostWrapped || (i == 0 && blockStartWentBack);
        if ((d < 0.0 && hostWentBack) || d > maxAdvance || nextBarJump)
            f.jump = true;
        else
            f.notAdvanced = d <= 0.0;
    }

    bool jumpSwitches = false;
    if (f.jump)
    {
        if (pendingSwitch.load(std::memory_order_relaxed) != -1 && pos >= 0.0)
            jumpSwitches = pos - floorOf(pos / bar) * bar < tps || barOf(lastPosition + tps) != cueBar;
        cueBar = INT64_MIN;
        flushPendingNotes(transport, i);
    }

    // 4. A pending pad switch: at the next bar line, or at once just after one (late snap).
    bool hasBarLineStart = false;
    double barLineStart = 0.0;
    if (const int s = pendingSwitch.load(std::memory_order_relaxed); s != -1 && pos >= 0.0)
    {
        const int64_t k = barOf(pos);
        bool switched = false;

        if (pendingSnap && cueBar == INT64_MIN)
        {
            pendingSnap = false;
            const double intoBar = pos - (double) k * bar;
            if (intoBar >= 0.0 && intoBar < lateSnapTolerance)
            {
                switchTo(s, transport, i);
                clearLastTriggered();
                barLineStart = (double) k * bar - 1.0;
                hasBarLineStart = true;
                switched = true;
            }
        }

        if (! switched)
        {
            if (jumpSwitches || (cueBar != INT64_MIN && k != cueBar))
            {
                switchTo(s, transport, i);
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
                sendStopEvents(engine, settings.sampleRegions);
            r = playableRecord(playingBeat.load(std::memory_order_relaxed));
        }
    }

    if (r == nullptr)
    {
        // Nothing plays: only due notes go out.
        published.playing = false;
        if (i == 0)
            blockStartProgress.store(0.0f, std::memory_order_relaxed);
        fxPosition = noFXPosition;
        if (pos >= (double) nextDueTick)
            sendDueNotes(transport, pos, i);
        finishSample(f, pos);
        return;
    }

    // 5. Loop cycles, for the randomiser.
    const double loop = (double) r->loopTicks();
    const double cs = pos >= 0.0 ? floorOf(pos / loop) * loop : 0.0;
    f.cycleStart = (int64_t) cs;
    const bool cycleChanged = f.cycleStart != loopStartTick;
    const int cycles = blockCycles;
    if (pos >= 0.0 && (cycleChanged || (f.jump && ! nextBarJump)))
    {
        ++cycleCount;
        if (cycles > 0 && cycleCount % cycles == 0)
        {
            if (onPlayerNeedsVariation)
                onPlayerNeedsVariation(playingBeat.load(std::memory_order_relaxed), false);
            if (onPlayerTakesVariation)
                onPlayerTakesVariation();
            eventListsChanged();
        }
    }

    // 6. The played record: the pad's own, or its variation.
    const BeatRecord& played = playedRecord(*r);

    // 7. A new loop starts the triggered hits afresh.
    f.newLoop = cycleChanged || f.jump || (blockSwitched && i == 0);
    if (f.newLoop)
    {
        loopStartTick = f.cycleStart;
        clearLastTriggered();
    }

    // 8. The window of hits due at this sample, relative to the cycle start.
    double windowStart = lastPosition;
    if (hasBarLineStart)
        windowStart = barLineStart;
    else if (nextBarJump)
        windowStart = std::min(pos - tps, newBarPosition - 0.5);
    else if (hostWrapped)
        windowStart = std::min(pos - tps, hostLoopStartTicks - 0.5);
    else if (f.firstSample || f.jump)
        windowStart = pos - tps;
    const double start = windowStart - cs;
    const double end = pos - cs;
    f.pos = pos;
    f.end = end;

    // 9. What is published.
    const int stepTicks = stepTicksOf(played);
    f.step = (int) (end / stepTicks);
    f.newStep = f.step != currentStep;
    currentStep = f.step;

    auto& p = published;
    p.playing = true;
    p.end = end;
    p.loop = loop;
    p.step = f.step;
    p.beat = playingBeat.load(std::memory_order_relaxed);
    p.hasLoopBeats = true;
    p.loopBeats = (double) r->loopLength;
    if (cycles >= 1)
    {
        p.hasRandomiser = true;
        p.cycleInRound = cycleCount % cycles;
        p.cycles = cycles;
    }
    if (i == 0)
        blockStartProgress.store(end < 0.0 ? 0.0f : (float) (end / loop), std::memory_order_relaxed);

    // 10. Step effects.
    scheduleStepFX(transport, f, *r, played);

    // 11. Hits, then the notes that fall due. Most samples have neither.
    const bool noHitDue = horizon.played == &played && horizon.generation == listGeneration
                          && horizon.cycleStart == f.cycleStart && horizon.audioMode == audioMode
                          && start >= horizon.scannedTo && end < horizon.nextHit;
    if (! noHitDue)
        playTracks(transport, f, start, played);
    else if (pos >= (double) nextDueTick)
        sendDueNotes(transport, pos, i);

    planQuietSamples(f, *r, loop, stepTicks);
    finishSample(f, pos);
}

// The samples after this one that only move the position on, as long as it moves on normally, no
// bar is requested and no switch is pending: those before the end of the cycle and the step, the
// next hit, the next due note, the host's loop end and the sending ahead of step effects. Cycle
// and step ends keep a tick's distance, so that their rounding never differs from this sample's.
// The first and last sample of a block always run in full (the block start drops the plan).
void Player::planQuietSamples(const SampleFlags& f, const BeatRecord& own, double loop, int stepTicks) noexcept
{
    if (f.firstSample || f.jump || f.notAdvanced || f.pos < 0.0)
        return;

    const double cs = (double) f.cycleStart;
    double until = std::min(cs + loop, cs + (double) (f.step + 1) * stepTicks) - 1.0;
    until = std::min({ until, cs + horizon.nextHit, (double) nextDueTick, stepFXQuietUntil(f, own) });
    if (hostWraps)
        until = std::min(until, hostLoopEndTicks);
    quietUntil = until;
}

void Player::finishSample(const SampleFlags& f, double pos) noexcept
{
    if (! f.notAdvanced)
    {
        lastPosition = pos;
        hasLastPosition = true;
    }
    if (f.sampleIndex == lastSampleIndex)
        publish();
}

// Hits that new lists moved behind the window before they played in this pass: they play now.
void Player::playOwedHits(const Transport& transport, int t, const EventList& events, double windowStart,
                          const SampleFlags& f, const BeatRecord& played) noexcept
{
    for (const auto& e : events)
    {
        if ((double) e.startTick > windowStart)
            break;
        if (passedHits.owed(t, e))
        {
            fireHit(transport, t, e, f.sampleIndex, f.cycleStart, played);
            lastTriggered[(std::size_t) t] = e.startTick;
        }
    }
}

// Every track in order: its hits in the sample's window (start, f.end], then its due notes. Notes
// down where the next hit of any track lies.
void Player::playTracks(const Transport& transport, const SampleFlags& f, double start,
                        const BeatRecord& played) noexcept
{
    const double end = f.end;
    double nextHit = (double) INT64_MAX;
    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto ti = (std::size_t) t;
        const auto* events = ti < played.tracks.size() ? played.tracks[ti].events.get() : nullptr;
        if (events != nullptr && audioMode == 0 && blockAudible[ti])
        {
            auto& last = lastTriggered[ti];
            const auto& list = *events;
            if (owedHitsDue)
                playOwedHits(transport, t, list, start, f, played);
            for (auto k = scanFrom(t, list, start); k < list.size(); ++k)
            {
                const auto& e = list[k];
                if ((double) e.startTick > end)
                {
                    nextHit = std::min(nextHit, (double) e.startTick);
                    break;
                }
                if (e.startTick != last && ! passedHits.passed(t, e))
                {
                    fireHit(transport, t, e, f.sampleIndex, f.cycleStart, played);
                    last = e.startTick;
                }
            }
        }
        handleDueNotes(transport, t, f.pos, f.sampleIndex);
    }
    findNextDueTick();
    if (owedHitsDue)
    {
        passedHits.forgetOwed();
        owedHitsDue = false;
    }

    // The scan started after the window start, so with a window that ends before it starts
    // (a sample that did not advance) nothing before the window start was looked at.
    horizon.played = &played;
    horizon.generation = listGeneration;
    horizon.cycleStart = f.cycleStart;
    horizon.scannedTo = std::max(start, end);
    horizon.nextHit = nextHit;
    horizon.audioMode = audioMode;
}
} // namespace quillon::engine
