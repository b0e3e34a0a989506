// The host's audio callback: one call renders one block of stereo output and MIDI output on the
// host's real-time thread. Nothing here allocates, locks or waits.
#include "engine/processor/QuillonAudioProcessor.h"

#include "engine/csound/CsoundChannelSetter.h"
#include "engine/mix/RmsLevel.h"

#include <climits>
#include <cmath>

namespace
{
constexpr float gainStep = 1.0f / 128.0f;
constexpr double padFadeStep = 1.0 / 256.0;
constexpr double crossfadeInStep = 1.0 / 128.0;
constexpr double crossfadeOutStep = 1.0 / 512.0;

using ProjectService = quillon::ProjectStateService;

int channelStatus(int base, int channel) noexcept
{
    return channel < 1 ? base : base + juce::jlimit(0, 15, channel - 1);
}

float moveToward(float value, float target, float step) noexcept
{
    return value < target ? juce::jmin(target, value + step) : juce::jmax(target, value - step);
}

double moveToward(double value, double target, double step) noexcept
{
    return value < target ? juce::jmin(target, value + step) : juce::jmax(target, value - step);
}

// Linear interpolation between sample i0 and the next one, which wraps to the first at the end.
float readInterpolated(const juce::AudioBuffer<float>& audio, int outputChannel, double position) noexcept
{
    const int length = audio.getNumSamples();
    const int channel = audio.getNumChannels() == 1 ? 0 : juce::jmin(outputChannel, audio.getNumChannels() - 1);
    const int i0 = (int) position;
    const int i1 = i0 + 1 < length ? i0 + 1 : 0;
    const auto* samples = audio.getReadPointer(channel);
    const float frac = (float) (position - i0);
    return samples[i0] + frac * (samples[i1] - samples[i0]);
}

double startPosition(const juce::AudioBuffer<float>& audio, float progress) noexcept
{
    return juce::jlimit(0.0, (double) juce::jmax(0, audio.getNumSamples() - 1), (double) progress * audio.getNumSamples());
}

void silenceNonFinite(juce::AudioBuffer<float>& buffer) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer(ch);
        const int n = buffer.getNumSamples();
        // Every sample written back, so that the loop runs several samples at a time.
        for (int i = 0; i < n; ++i)
            samples[i] = std::isfinite(samples[i]) ? samples[i] : 0.0f;
    }
}

// Frame `f` of one side of the engine's last period; frames past the period are silent.
inline float periodSample(const float* output, int f, int periodLength) noexcept
{
    return f >= 0 && f < periodLength ? output[f] : 0.0f;
}

// The engine's last period and how the output moves through it at the host's rate.
struct PeriodFrames
{
    const float* left;
    const float* right;
    int periodLength;
    bool mono;
};

struct Interpolation
{
    float previousLeft, previousRight, currentLeft, currentRight;
    double frac;
    int frame;
    bool needFrame;
};

// Output samples from `i` up to `end` while the engine's period lasts, both sides, for a step
// below one engine frame (so at most one new frame per output sample); with `ramp` the player's
// gain moves toward its target each sample. Returns the next sample. Out of line, with its state
// in locals, so that the loop keeps it all in registers.
template <bool ramp>
__attribute__((noinline)) int interpolateWithinPeriod(const PeriodFrames& period, Interpolation& state, double step,
                                                      float& playerGain, float gainTarget, float* outLeft,
                                                      float* outRight, int i, int end) noexcept
{
    // Left and right side by side: each lane takes the steps of one side.
    using Sides = float __attribute__((vector_size(8)));
    Sides previous { state.previousLeft, state.previousRight };
    Sides current { state.currentLeft, state.currentRight };
    double frac = state.frac;
    int frame = state.frame;
    bool needFrame = state.needFrame;
    float g = playerGain;
    const int periodLength = period.periodLength;
    for (; i < end && ! needFrame; ++i)
    {
        float gain = 1.0f;
        if (ramp)
        {
            g = moveToward(g, gainTarget, gainStep);
            gain = g;
        }
        const auto f = (float) frac;
        const Sides out = (previous + f * (current - previous)) * gain;
        outLeft[i] = out[0];
        outRight[i] = out[1];
        frac += step;
        if (frac >= 1.0)
        {
            frac -= 1.0;
            previous = current;
            const float l = periodSample(period.left, frame, periodLength);
            current = Sides { l, period.mono ? l : periodSample(period.right, frame, periodLength) };
            if (frame + 1 >= periodLength)
                needFrame = true;
            else
                ++frame;
        }
    }
    state = { previous[0], previous[1], current[0], current[1], frac, frame, needFrame };
    playerGain = g;
    return i;
}

double positionStep(double audioRate, double hostRate) noexcept
{
    return audioRate > 0.0 && hostRate > 0.0 ? audioRate / hostRate : 1.0;
}
} // namespace

void QuillonAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    blockMidiOut.clear();
    currentMidiOut = &blockMidiOut;
    endNotesLeftAtRelease();

    // The plug-in has no inputs: every output channel starts silent.
    buffer.clear();

    followPadParameter();
    readMidiInput(midi);

    retirer.retryStash();
    dispatcher.drain(commandQueue, blockMidiOut);
    // Before the layers are chosen and the sequencer runs: a note due at the block's first sample
    // must find the tables queued with a load or an engine start.
    liveEngine.sendWaitingScoreStrings();

    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        const int wanted = trackLayer[ti].load(std::memory_order_acquire);
        if (liveEngine.takenScoreStrings() >= trackLayerReadyAt[ti].load(std::memory_order_acquire))
            playableLayer[ti] = wanted;
        trackSettings.trackLayer[ti] = playableLayer[ti];
        trackSettings.chokeGroup[ti] = parameters.choke[ti] != nullptr ? parameters.choke[ti]->getIndex() : 0;
        // What the message thread (or a host's load) last set; a region being rewritten right now
        // keeps its last whole value for this block.
        trackSettings.trackPitch[ti] = trackPitch[ti].load(std::memory_order_relaxed);
        trackSettings.trackMidiRouting[ti] = trackMidiRouting[ti].load(std::memory_order_relaxed);
        trackSettings.trackMidiChannel[ti] = trackMidiChannel[ti].load(std::memory_order_relaxed);
        publishedRegions[ti].tryRead(trackSettings.sampleRegions[ti]);
    }

    // A restart on another thread resets the engine and rewrites its channels, shape, output and
    // resampler: the block uses them only inside its mark, which the restart waits for.
    const bool engineRuns = liveEngine.enterBlock();
    if (engineRuns)
        sendChangedChannels();

    advanceTransport(buffer.getNumSamples());
    cuePadRequestsAtBlockStart();

    player.processBlockStart(transport, engineRuns, slotAudioMode.load(std::memory_order_relaxed));
    renderSamples(buffer, engineRuns);
    if (engineRuns)
        liveEngine.leaveBlock();

    reportSwitchedBeat();
    selectPadAudio();
    mixPadAudio(buffer);

    // Incoming MIDI is consumed; the host gets what the block produced.
    midi.clear();
    midi.addEvents(blockMidiOut, 0, -1, 0);

    runMasterBus(buffer);
    // The meters never show what the host will not get.
    silenceNonFinite(buffer);
    measureOutputLevel(buffer);
    mixPreviews(buffer);
    silenceNonFinite(buffer);

    transport.finishBlock();
    currentMidiOut = nullptr;
}

//==================================================================================================
// Pads and MIDI input

bool QuillonAudioProcessor::slotHasAudio(int slot) const noexcept
{
    return ProjectService::isPad(slot) && slotAudio[(size_t) slot] != nullptr
        && slotAudio[(size_t) slot]->getNumSamples() > 0 && slotAudio[(size_t) slot]->getNumChannels() > 0;
}

void QuillonAudioProcessor::requestPad(int pad, bool snap) noexcept
{
    if (slotHasAudio(pad))
    {
        requestedSlot = pad;
        requestedAudio = 1;
    }
    else
    {
        requestedSlot = -1;
        requestedAudio = 0;
    }
    player.pendingAudio = requestedAudio;
    player.cueBeat(pad, snap);
}

void QuillonAudioProcessor::followPadParameter() noexcept
{
    if (parameters.pad == nullptr)
        return;

    // The host shows pads from 1.
    const int p = parameters.pad->get() - 1;
    if (lastPadIndex < 0)
    {
        // The first block cues the pad "Pad" names, which the window shows selected: Play, the
        // host's or our own, plays it at once. As a cue from the window: no fade of the sequence.
        lastPadIndex = p;
        player.cueBeat(p, false);
        return;
    }
    if (p == lastPadIndex)
        return;

    lastPadIndex = p;
    // A change the timer made to follow the sequencer is not a request.
    if (expectedPadIndex.exchange(-1) != p)
        requestPad(p, true);
}

void QuillonAudioProcessor::addMidiBytes(int status, int data1, int data2, int samplePosition) noexcept
{
    if (currentMidiOut == nullptr)
        return;
    const juce::uint8 bytes[] = { (juce::uint8) status, (juce::uint8) (data1 & 0x7F), (juce::uint8) (data2 & 0x7F) };
    currentMidiOut->addEvent(bytes, 3, samplePosition);
}

void QuillonAudioProcessor::renderMidiEvent(const quillon::engine::Transport&, const Ostrel::MIDIEvent& event) noexcept
{
    if (currentMidiOut == nullptr)
        return;
    const juce::uint8 bytes[] = { event.status, event.data1, event.data2 };
    currentMidiOut->addEvent(bytes, 3, (int) event.samplePosition);
}

void QuillonAudioProcessor::endNotesLeftAtRelease() noexcept
{
    if (! notesOwedAfterRelease.exchange(false))
        return;
    // At the block's first sample, before anything this block starts.
    player.flushPendingNotes(transport, 0);
    if (echoedNote >= 0)
    {
        addMidiBytes(channelStatus(0x80, echoedChannel), echoedNote, 0, 0);
        echoedNote = -1;
    }
}

void QuillonAudioProcessor::readMidiInput(const juce::MidiBuffer& midi) noexcept
{
    padRequestCount = 0;
    nextPadRequest = 0;
    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3)
            continue;
        const auto* data = metadata.data;
        const int status = data[0] & 0xF0;
        const int note = data[1] & 0x7F;
        const int velocity = data[2] & 0x7F;
        const int s = metadata.samplePosition;

        if (status == 0x90 && velocity > 0)
        {
            lastNoteOn.store(note, std::memory_order_relaxed);
            const int listen = pitchListen.load();
            if (listen >= 0x100 && listen < 0x100 + quillon::kNumTracks)
            {
                if (echoedNote >= 0)
                    addMidiBytes(channelStatus(0x80, echoedChannel), echoedNote, 0, s);
                const int channel = trackMidiChannel[(size_t) (listen - 0x100)].load(std::memory_order_relaxed);
                addMidiBytes(channelStatus(0x90, channel), note, juce::jmin(velocity, 127), s);
                echoedNote = note;
                echoedChannel = channel;
            }

            if (midiMode.load(std::memory_order_relaxed) && listen == 0)
                for (int k = quillon::kNumPads - 1; k >= 0; --k)
                    if (padNotes[(size_t) k].load(std::memory_order_relaxed) == note)
                    {
                        padRequests[(size_t) juce::jmin(padRequestCount, maxPadRequests - 1)] = { k, s };
                        padRequestCount = juce::jmin(padRequestCount + 1, maxPadRequests);
                        break;
                    }
        }
        else if (status == 0x80 || status == 0x90)
        {
            int held = note;
            lastNoteOn.compare_exchange_strong(held, -1, std::memory_order_relaxed);
            if (echoedNote == note && currentMidiOut != nullptr)
            {
                addMidiBytes(channelStatus(0x80, echoedChannel), echoedNote, 0, s);
                echoedNote = -1;
            }
        }
    }
}

// While the transport plays, a MIDI pad note is cued at its own sample, so that the bar line it
// switches at does not depend on the host's block size. Otherwise the block's last note is cued
// as the block starts, where the player switches at once.
void QuillonAudioProcessor::cuePadRequestsAtBlockStart() noexcept
{
    if (transport.state == quillon::engine::Transport::Playing && transport.numSamples > 0)
        return;
    for (; nextPadRequest < padRequestCount; ++nextPadRequest)
        requestPad(padRequests[(size_t) nextPadRequest].pad, false);
}

// The pad notes due by `sampleIndex` (with `all`, every one left), taken by the player there in
// turn. A switch earlier in the block first takes the pad audio its own request chose.
void QuillonAudioProcessor::takePadRequests(int sampleIndex, bool all) noexcept
{
    for (; nextPadRequest < padRequestCount; ++nextPadRequest)
    {
        const auto& request = padRequests[(size_t) nextPadRequest];
        if (! all && request.frame > sampleIndex)
            return;
        selectPadAudio();
        requestPad(request.pad, false);
        player.takeCue(transport, sampleIndex);
    }
}

int QuillonAudioProcessor::nextPadRequestFrame() const noexcept
{
    return nextPadRequest < padRequestCount ? padRequests[(size_t) nextPadRequest].frame : INT_MAX;
}

//==================================================================================================
// Engine channels

void QuillonAudioProcessor::sendChangedChannels() noexcept
{
    liveEngine.setControlChannel("eqtap", liveEngine.eqTapTrack.load(std::memory_order_relaxed) + 1);
    liveEngine.setControlChannel("eqbypass", liveEngine.eqBypassTrack.load(std::memory_order_relaxed) + 1);
    // Host automation of the track parameters lands in this block, whether or not the message
    // thread has run since.
    quillon::CsoundChannelSetter live { liveEngine };
    trackChannels.push(parameters, live, channelsDirty.exchange(false));
    liveEngine.setControlChannel("tempo", tempoValue.load(std::memory_order_relaxed));
    pushSendAndLfoChannels();
}

void QuillonAudioProcessor::pushSendAndLfoChannels() noexcept
{
    quillon::CsoundChannelSetter live { liveEngine };
    liveChannels.pushSendChannels(parameters, live);
    liveChannels.pushLfoChannels(parameters, live);
    liveChannels.pushLfoTransport(isPlaying.load(std::memory_order_relaxed),
                                  player.beatPosition.load(std::memory_order_relaxed),
                                  player.loopBeats.load(std::memory_order_relaxed), live);
}

//==================================================================================================
// Transport

bool QuillonAudioProcessor::readHostPosition(quillon::engine::HostPosition& position, double& hostBpm) noexcept
{
    hostBpm = 0.0;
    auto* head = getPlayHead();
    if (head == nullptr)
        return false;

    const auto info = head->getPosition();
    if (! info.hasValue())
        return false;

    if (const auto bpm = info->getBpm(); bpm.hasValue() && *bpm > 0.0)
        hostBpm = *bpm;
    position.bpm = hostBpm > 0.0 ? hostBpm : internalTempo.load();
    if (const auto ppq = info->getPpqPosition(); ppq.hasValue())
        position.ppq = *ppq;
    else if (const auto seconds = info->getTimeInSeconds(); seconds.hasValue())
        position.ppq = *seconds * position.bpm / 60.0;
    if (const auto loop = info->getLoopPoints(); loop.hasValue())
    {
        position.loopStartPpq = loop->ppqStart;
        position.loopEndPpq = loop->ppqEnd;
    }
    position.playing = info->getIsPlaying();
    position.looping = info->getIsLooping();
    return true;
}

void QuillonAudioProcessor::advanceTransport(int numSamples) noexcept
{
    transport.numSamples = (uint32_t) juce::jmax(0, numSamples);
    transport.sampleRate = slotHostRate > 0.0 ? slotHostRate : 44100.0;

    // The position the host would report now, when it reports none.
    auto position = hostPositions.current(transport.sampleRate);
    double hostBpm = 0.0;
    const bool hostGavePosition = readHostPosition(position, hostBpm);
    const bool hasPosition = hostGavePosition || position.known;
    if (hostBpm <= 0.0 && position.known && ! hostGavePosition)
        hostBpm = position.bpm;

    if (! syncEnabled.load(std::memory_order_relaxed))
    {
        transport.bpm = hostBpm > 0.0 ? hostBpm : internalTempo.load();
        tempoValue.store((float) transport.bpm, std::memory_order_relaxed);
        transport.update(isPlaying.load(std::memory_order_relaxed), false, false);
    }
    else
    {
        // The bar overview's jumps belong to the internal clock.
        player.requestNextBar(-1);

        if (hasPosition)
        {
            transport.positionPpq = position.ppq;
            transport.loopStartPpq = position.loopStartPpq;
            transport.loopEndPpq = position.loopEndPpq;
            transport.bpm = position.bpm;
            tempoValue.store((float) transport.bpm, std::memory_order_relaxed);
            transport.update(position.playing, position.looping, true);
        }
        else
        {
            transport.bpm = internalTempo.load();
            transport.positionPpq = transport.loopStartPpq = transport.loopEndPpq = 0.0;
            transport.update(false, false, true);
        }
        isPlaying.store(transport.state == quillon::engine::Transport::Starting
                            || transport.state == quillon::engine::Transport::Playing,
                        std::memory_order_relaxed);
    }

    if (hasPosition)
        hostPositions.played(position, hostGavePosition, transport.numSamples);
}

//==================================================================================================
// The sample loop: the sequencer's work of each sample, the engine's control periods and its
// output at the host's rate.

void QuillonAudioProcessor::renderSamples(juce::AudioBuffer<float>& buffer, bool engineRuns) noexcept
{
    const int numSamples = buffer.getNumSamples();
    bool engineOn = engineRuns;
    const int channels = engineOn ? juce::jmin(liveEngine.nchnls, buffer.getNumChannels(), 2) : 0;
    const int periodLength = engineOn ? juce::jlimit(1, Csound::maxPeriodFrames, (int) liveEngine.ksmps) : 1;
    const bool sequencing = player.runsSamples(transport);
    auto& resampler = liveEngine.resampler;
    const bool resampling = engineOn && resampler.resampling;
    const bool mono = liveEngine.nchnls == 1;
    int frame = liveEngine.frameInPeriod.load(std::memory_order_relaxed);
    // Where the frame stands in its period: a period is due at 0.
    int phase = frame % periodLength;

    // The engine's last period, read in place (frames past the period are silent), and the
    // resampler's state, kept here for the loop and handed back at its end.
    const float* const left = liveEngine.periodOutputOf(0);
    const float* const right = liveEngine.periodOutputOf(1);
    float* const outLeft = channels > 0 ? buffer.getWritePointer(0) : nullptr;
    float* const outRight = channels > 1 ? buffer.getWritePointer(1) : nullptr;
    float previousLeft = resampler.previousFrame[0], previousRight = resampler.previousFrame[1];
    float currentLeft = resampler.currentFrame[0], currentRight = resampler.currentFrame[1];
    double frac = resampler.frac;
    const double step = resampler.step;
    bool needFrame = resampler.needFrame;

    // One control period; false when the engine cannot go on in this block.
    auto performPeriod = [&]() noexcept {
        // A restart on another thread takes the engine away between two periods.
        if (! liveEngine.running.load(std::memory_order_acquire) || liveEngine.performControlCycle() != 0)
            return false;
        frame = 0;
        phase = 0;
        return true;
    };

    // The engine's output from sample `i` up to `end`, with no sequencer work among them; the
    // player's gain, while the sequencer runs, kept here for the stretch. Returns the next sample;
    // when the engine cannot go on, the one after the sample where it stopped.
    auto runEngine = [&](int i, int end, auto bothSides) noexcept {
        float playerGain = player.gain;
        const float gainTarget = player.gainTarget;
        if (resampling && step < 1.0 && bothSides)
        {
            // The usual case above 44.1 kHz: a period, then the stretch of output it feeds.
            const PeriodFrames period { left, right, periodLength, mono };
            while (i < end)
            {
                if (needFrame)
                {
                    if (! performPeriod())
                    {
                        engineOn = false;
                        ++i;
                        break;
                    }
                    needFrame = false;
                }
                Interpolation state { previousLeft, previousRight, currentLeft, currentRight, frac, frame, needFrame };
                i = sequencing ? interpolateWithinPeriod<true>(period, state, step, playerGain, gainTarget, outLeft, outRight, i, end)
                               : interpolateWithinPeriod<false>(period, state, step, playerGain, gainTarget, outLeft, outRight, i, end);
                previousLeft = state.previousLeft;
                previousRight = state.previousRight;
                currentLeft = state.currentLeft;
                currentRight = state.currentRight;
                frac = state.frac;
                frame = state.frame;
                needFrame = state.needFrame;
            }
            if (sequencing)
                player.gain = playerGain;
            return i;
        }

        auto write = [&](int at, float l, float r) noexcept {
            if (bothSides || outLeft != nullptr)
                outLeft[at] = l;
            if (bothSides || outRight != nullptr)
                outRight[at] = r;
        };
        for (; i < end; ++i)
        {
            if (resampling ? needFrame : phase == 0)
            {
                if (! performPeriod())
                {
                    engineOn = false;
                    ++i;
                    break;
                }
                needFrame = false;
            }

            float gain = 1.0f;
            if (sequencing)
            {
                playerGain = moveToward(playerGain, gainTarget, gainStep);
                gain = playerGain;
            }

            if (! resampling)
            {
                write(i, periodSample(left, frame, periodLength) * gain, periodSample(right, frame, periodLength) * gain);
                ++frame;
                if (++phase == periodLength)
                    phase = 0;
                continue;
            }

            const auto f = (float) frac;
            write(i, (previousLeft + f * (currentLeft - previousLeft)) * gain,
                  (previousRight + f * (currentRight - previousRight)) * gain);

            // Below 44.1 kHz the engine moves on by more than one frame per output sample; a period
            // is performed first when the last one is used up.
            frac += step;
            bool stopped = false;
            while (frac >= 1.0)
            {
                frac -= 1.0;
                if (needFrame)
                {
                    if (! performPeriod())
                    {
                        stopped = true;
                        break;
                    }
                    needFrame = false;
                }
                previousLeft = currentLeft;
                previousRight = currentRight;
                currentLeft = periodSample(left, frame, periodLength);
                currentRight = mono ? currentLeft : periodSample(right, frame, periodLength);
                if (frame + 1 >= periodLength)
                    needFrame = true;
                else
                    ++frame;
            }
            if (stopped)
            {
                engineOn = false;
                ++i;
                break;
            }
        }
        if (sequencing)
            player.gain = playerGain;
        return i;
    };

    // Samples before this one need nothing of the sequencer but the position it already took.
    int sequencedTo = 0;

    for (int i = 0; i < numSamples;)
    {
        if (sequencing && i >= sequencedTo)
        {
            takePadRequests(i, i + 1 == numSamples);
            player.processSample(transport, i);
            sequencedTo = i + 1 + player.skipQuietSamples(i, nextPadRequestFrame());
        }
        const int end = sequencing ? juce::jmin(numSamples, sequencedTo) : numSamples;
        if (! engineOn)
            i = end;
        else if (outLeft != nullptr && outRight != nullptr)
            i = runEngine(i, end, std::true_type {});
        else
            i = runEngine(i, end, std::false_type {});
    }

    resampler.previousFrame[0] = previousLeft;
    resampler.previousFrame[1] = previousRight;
    resampler.currentFrame[0] = currentLeft;
    resampler.currentFrame[1] = currentRight;
    resampler.frac = frac;
    resampler.needFrame = needFrame;
    if (engineOn)
        liveEngine.frameInPeriod.store(resampling || frame < periodLength ? frame : 0, std::memory_order_relaxed);
}

//==================================================================================================
// After the sample loop

void QuillonAudioProcessor::reportSwitchedBeat() noexcept
{
    if (player.switchReport == -1)
        return;

    quillon::PlayerEvent event;
    event.kind = quillon::PlayerEvent::SwitchedBeat;
    event.beat = player.switchReport;
    playerEventQueue.tryEnqueue(event);
    player.switchReport = -1;
}

void QuillonAudioProcessor::selectPadAudio() noexcept
{
    const int b = player.switchedBeat;
    if (b == -1)
        return;
    // A switch no pad request asked for (a cue from the window) is used up where it happened: kept,
    // it would take the next request's audio choice at the end of that request's block, before the
    // request's own switch at its bar line.
    if (requestedAudio == -1)
    {
        player.switchedBeat = -1;
        return;
    }

    // A sequenced pad that was switched to by its note or cue plays its rendered audio if it has some.
    if (requestedAudio == 0 && requestedSlot < 0 && slotHasAudio(b))
    {
        requestedSlot = b;
        requestedAudio = 1;
    }
    if (requestedSlot >= 0)
        audioSlot.store(requestedSlot, std::memory_order_relaxed);
    slotAudioMode.store(requestedAudio, std::memory_order_relaxed);

    requestedSlot = -1;
    requestedAudio = -1;
    player.switchedBeat = -1;
    player.pendingAudio = -1;
}

void QuillonAudioProcessor::mixPadAudio(juce::AudioBuffer<float>& buffer) noexcept
{
    auto stopPadAudio = [this](int slot, int mode) noexcept {
        fadeGain = fadeTarget = 0.0;
        soundingSlot = slot;
        soundingMode = mode;
        crossfading = false;
        crossfadeSlot = -1;
        crossfadeInGain = 0.0;
        crossfadeOutGain = 1.0;
    };
    auto playable = [this](int slot, int mode) noexcept { return mode == 1 && slotHasAudio(slot); };

    if (! isPlaying.load(std::memory_order_relaxed))
    {
        stopPadAudio(-1, -1);
        return;
    }

    const float progress = player.blockStartProgress.load(std::memory_order_relaxed);
    const int s = audioSlot.load(std::memory_order_relaxed);
    const int m = slotAudioMode.load(std::memory_order_relaxed);

    if (s != soundingSlot || m != soundingMode)
    {
        if (fadeGain > 0.0 && slotHasAudio(soundingSlot))
        {
            crossfading = true;
            crossfadeSlot = soundingSlot;
            crossfadeInGain = 0.0;
            crossfadeOutGain = 1.0;
            crossfadePosition = startPosition(*slotAudio[(size_t) crossfadeSlot], progress);
            soundingSlot = s;
            soundingMode = m;
        }
        else
        {
            fadeTarget = 0.0;
        }
    }

    const bool selectionPlayable = playable(s, m);
    if (! selectionPlayable && ! playable(soundingSlot, soundingMode) && ! crossfading && fadeGain == 0.0)
    {
        stopPadAudio(s, m);
        return;
    }
    if (selectionPlayable && fadeGain == 0.0 && fadeTarget == 0.0)
    {
        fadeTarget = 1.0;
        soundingSlot = s;
        soundingMode = m;
    }

    double position = playable(soundingSlot, soundingMode) ? startPosition(*slotAudio[(size_t) soundingSlot], progress) : 0.0;
    const int channels = juce::jmin(2, buffer.getNumChannels());

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        fadeGain = moveToward(fadeGain, fadeTarget, padFadeStep);
        if (fadeGain == 0.0 && (s != soundingSlot || m != soundingMode))
        {
            soundingSlot = s;
            soundingMode = m;
            if (selectionPlayable)
            {
                fadeTarget = 1.0;
                position = startPosition(*slotAudio[(size_t) s], progress);
            }
        }

        if (crossfading)
        {
            crossfadeInGain = juce::jmin(1.0, crossfadeInGain + crossfadeInStep);
            crossfadeOutGain = juce::jmax(0.0, crossfadeOutGain - crossfadeOutStep);
        }

        if (! playable(soundingSlot, soundingMode))
            continue;

        const auto& audio = *slotAudio[(size_t) soundingSlot];
        const bool fromSource = crossfading && slotHasAudio(crossfadeSlot);
        // Each pad's audio keeps its own trim while the two overlap.
        const float gain = slotGain[(size_t) soundingSlot].load(std::memory_order_relaxed) * (float) fadeGain * (crossfading ? (float) crossfadeInGain : 1.0f);
        for (int c = 0; c < channels; ++c)
        {
            float value = gain * readInterpolated(audio, c, position);
            if (fromSource)
                value += slotGain[(size_t) crossfadeSlot].load(std::memory_order_relaxed) * (float) (fadeGain * crossfadeOutGain)
                       * readInterpolated(*slotAudio[(size_t) crossfadeSlot], c, crossfadePosition);
            buffer.addSample(c, i, value);
        }

        position += positionStep(slotAudioRate[(size_t) soundingSlot], slotHostRate);
        if (position >= audio.getNumSamples())
            position -= audio.getNumSamples();
        if (fromSource)
        {
            const auto& source = *slotAudio[(size_t) crossfadeSlot];
            crossfadePosition += positionStep(slotAudioRate[(size_t) crossfadeSlot], slotHostRate);
            if (crossfadePosition >= source.getNumSamples())
                crossfadePosition -= source.getNumSamples();
        }

        if (crossfading && crossfadeOutGain <= 0.0)
        {
            crossfading = false;
            crossfadeSlot = -1;
            crossfadeInGain = 0.0;
            crossfadeOutGain = 1.0;
        }
    }
}

void QuillonAudioProcessor::runMasterBus(juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() < 2 || masterBusBypassed.load(std::memory_order_relaxed))
        return;
    masterBus.process(buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples(),
                      parameters.masterLow->get(), parameters.masterMid->get(), parameters.masterHigh->get(),
                      parameters.masterPunch->get(), parameters.masterVolume->get());
}

void QuillonAudioProcessor::measureOutputLevel(const juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    for (int c = 0; c < 2; ++c)
    {
        float level = 0.0f;
        if (n > 0 && c < buffer.getNumChannels())
            level = quillon::rmsLevel(buffer.getReadPointer(c), n);
        outputLevel[(size_t) c].store(level, std::memory_order_relaxed);
    }
}

//==================================================================================================
// Browser previews

namespace
{
// Adds the clip from `position` on, `gainAt(i)` giving the gain of output sample i; false once the
// clip has ended. The neighbour of the last sample is itself.
template <typename GainAt>
bool addClip(const quillon::preview::Clip& clip, double& position, double hostRate, juce::AudioBuffer<float>& buffer,
             int numSamples, GainAt&& gainAt) noexcept
{
    const auto length = (int) juce::jmin(clip.left.size(), clip.right.size());
    const double step = positionStep(clip.sampleRate, hostRate);
    auto* left = buffer.getWritePointer(0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const int i0 = (int) position;
        if (i0 >= length)
            return false;
        const float gain = gainAt(i);
        const int i1 = juce::jmin(i0 + 1, length - 1);
        const auto frac = (float) (position - i0);
        left[i] += gain * (clip.left[(size_t) i0] + frac * (clip.left[(size_t) i1] - clip.left[(size_t) i0]));
        if (right != nullptr)
            right[i] += gain * (clip.right[(size_t) i0] + frac * (clip.right[(size_t) i1] - clip.right[(size_t) i0]));
        position += step;
    }
    return (int) position < length;
}
} // namespace

int QuillonAudioProcessor::previewStashRoom() const noexcept
{
    int room = 0;
    for (const auto& kept : previewStash)
        room += kept == nullptr ? 1 : 0;
    return room;
}

bool QuillonAudioProcessor::retirePreviewClip(std::unique_ptr<quillon::preview::Clip>& clip) noexcept
{
    if (clip == nullptr)
        return true;
    if (retiredClipQueue.tryEnqueue(clip.get()))
    {
        clip.release();
        return true;
    }
    // The return queue is full: the clip stays with the audio thread until there is room.
    for (auto& kept : previewStash)
        if (kept == nullptr)
        {
            kept = std::move(clip);
            return true;
        }
    return false;
}

void QuillonAudioProcessor::returnStashedPreviewClips() noexcept
{
    for (auto& kept : previewStash)
        if (kept != nullptr && retiredClipQueue.tryEnqueue(kept.get()))
            kept.release();
}

void QuillonAudioProcessor::mixPreviews(juce::AudioBuffer<float>& buffer) noexcept
{
    returnStashedPreviewClips();
    if (slotHostRate <= 0.0 || buffer.getNumChannels() < 1)
        return;

    const int fadeLength = juce::jmax(1, (int) (slotHostRate * 0.005));

    // A block can hand back every clip it takes but the last, the clip fading out, the one playing
    // and the new one: a clip is taken only while all of them could be kept when the return queue
    // is full. Clips left in the queue wait for a later block.
    std::unique_ptr<quillon::preview::Clip> arrived;
    quillon::preview::Clip* incoming = nullptr;
    while (previewStashRoom() >= (arrived != nullptr ? 4 : 3) && previewClipQueue.tryDequeue(incoming))
    {
        retirePreviewClip(arrived); // queued behind a newer one: never played
        arrived.reset(incoming);
    }

    const int stops = previewStopCount.load(std::memory_order_relaxed);
    const bool stopNow = stops != previewStopSeen && (arrived != nullptr || previewStashRoom() >= 3);
    if (stopNow)
        previewStopSeen = stops;

    if (arrived != nullptr || stopNow)
    {
        if (previewClip != nullptr)
        {
            retirePreviewClip(fadingClip);
            fadingClip = std::move(previewClip);
            fadingPosition = previewPosition;
            fadeSamplesLeft = fadeLength;
        }
        if (arrived != nullptr)
        {
            previewClip = std::move(arrived);
            previewPosition = 0.0;
            previewActive.store(true, std::memory_order_relaxed);
        }
    }

    const int n = buffer.getNumSamples();
    const bool playing = previewClip != nullptr
                      && addClip(*previewClip, previewPosition, slotHostRate, buffer, n, [this](int) noexcept { return previewGain.load(std::memory_order_relaxed); });
    if (! playing)
        retirePreviewClip(previewClip);

    bool fading = false;
    if (fadingClip != nullptr)
    {
        const int fadeStart = fadeSamplesLeft;
        const int fadeSamples = juce::jmin(n, fadeStart);
        fading = addClip(*fadingClip, fadingPosition, slotHostRate, buffer, fadeSamples, [&](int i) noexcept {
            return previewGain.load(std::memory_order_relaxed) * (float) (fadeStart - i) / (float) fadeLength;
        });
        fadeSamplesLeft = fadeStart - fadeSamples;
        fading = fading && fadeSamplesLeft > 0;
        if (! fading)
        {
            fadeSamplesLeft = 0;
            retirePreviewClip(fadingClip);
        }
    }

    if (! playing && ! fading && previewClipQueue.peek() == nullptr)
        previewActive.store(false, std::memory_order_relaxed);
}
