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

int channelStatus(int base, int channel) noexcept
{
    return channel < 1 ? base : base + juce::jlimit(0, 15, channel - 1);
}

float moveToward(float value, float target, float step) noexcept
{
    return value < target ? juce::jmin(target, value + step) : juce::jmax(target, value - step);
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
} // namespace

void QuillonAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto& liveEngine = engineHost.liveEngine;
    juce::ScopedNoDenormals noDenormals;
    blockMidiOut.clear();
    currentMidiOut = &blockMidiOut;
    endNotesLeftAtRelease();

    // The plug-in has no inputs: every output channel starts silent.
    buffer.clear();

    followPadParameter();
    readMidiInput(midi);

    engineHost.applyCommands(blockMidiOut);
    // Before the layers are chosen and the sequencer runs: a note due at the block's first sample
    // must find the tables queued with a load or an engine start.
    liveEngine.sendWaitingScoreStrings();

    for (int t = 0; t < quillon::kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        const int wanted = trackSamples.trackLayer[ti].load(std::memory_order_acquire);
        if (liveEngine.takenScoreStrings() >= trackSamples.trackLayerReadyAt[ti].load(std::memory_order_acquire))
            playableLayer[ti] = wanted;
        trackSettings.trackLayer[ti] = playableLayer[ti];
        trackSettings.chokeGroup[ti] = parameters.choke[ti] != nullptr ? parameters.choke[ti]->getIndex() : 0;
        // What the message thread (or a host's load) last set; a region being rewritten right now
        // keeps its last whole value for this block.
        trackSettings.trackPitch[ti] = engineMirror.trackPitch[ti].load(std::memory_order_relaxed);
        trackSettings.trackMidiRouting[ti] = engineMirror.trackMidiRouting[ti].load(std::memory_order_relaxed);
        trackSettings.trackMidiChannel[ti] = engineMirror.trackMidiChannel[ti].load(std::memory_order_relaxed);
        engineMirror.publishedRegions[ti].tryRead(trackSettings.sampleRegions[ti]);
    }

    // The host's swing plays from this block on, whether or not the message thread has run since.
    if (parameters.swing != nullptr)
    {
        const double swing = parameters.swing->get();
        trackSettings.swingAmount = std::isfinite(swing) ? juce::jlimit(0.0, 1.0, swing) : 0.0;
    }

    // A restart on another thread resets the engine and rewrites its channels, shape, output and
    // resampler: the block uses them only inside its mark, which the restart waits for.
    const bool engineRuns = liveEngine.enterBlock();
    if (engineRuns)
        sendChangedChannels();

    advanceTransport(buffer.getNumSamples());
    cuePadRequestsAtBlockStart();

    player.processBlockStart(transport, engineRuns, padAudio.slotAudioMode.load(std::memory_order_relaxed));
    renderSamples(buffer, engineRuns);
    if (engineRuns)
        liveEngine.leaveBlock();

    reportSwitchedBeat();
    padAudio.selectPadAudio();
    padAudio.mixPadAudio(buffer);

    // Incoming MIDI is consumed; the host gets what the block produced.
    midi.clear();
    midi.addEvents(blockMidiOut, 0, -1, 0);

    runMasterBus(buffer);
    // The meters never show what the host will not get.
    silenceNonFinite(buffer);
    measureOutputLevel(buffer);
    previewPlayer.mixPreviews(buffer, padAudio.slotHostRate);
    silenceNonFinite(buffer);

    transport.finishBlock();
    currentMidiOut = nullptr;
}

//==================================================================================================
// Pads and MIDI input

void QuillonAudioProcessor::requestPad(int pad, bool snap) noexcept
{
    player.pendingAudio = padAudio.requestPadAudio(pad);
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
    const juce::uint8 bytes[] = { (juce::uint8) status, (juce::uint8)(data1 & 0x7F), (juce::uint8)(data2 & 0x7F) };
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
                const int channel =
                    engineMirror.trackMidiChannel[(size_t) (listen - 0x100)].load(std::memory_order_relaxed);
                addMidiBytes(channelStatus(0x90, channel), note, juce::jmin(velocity, 127), s);
                echoedNote = note;
                echoedChannel = channel;
            }

            if (midiMode.load(std::memory_order_relaxed) && listen == 0)
                for (int k = quillon::kNumPads - 1; k >= 0; --k)
                    if (engineMirror.padNotes[(size_t) k].load(std::memory_order_relaxed) == note)
                    {
                        padRequests[(size_t) juce::jmin(padRequestCount, maxPadRequests - 1)] = { k, s };
                        padRequestCount = juce::jmin(padRequestCount + 1, maxPadRequests);
                        break;
                    }
        }
        else if (status == 0x80 || status == 0x90)
        {
            int released = note;
            lastNoteOn.compare_exchange_strong(released, -1, std::memory_order_relaxed);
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
        padAudio.selectPadAudio();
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
    auto& liveEngine = engineHost.liveEngine;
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
    quillon::CsoundChannelSetter live { engineHost.liveEngine };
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

    // Read into a copy: a block whose numbers the sequencer cannot play keeps `position` as the
    // last good one moved on, as in a block without a position.
    auto read = position;
    double bpm = 0.0;
    if (const auto given = info->getBpm(); given.hasValue())
    {
        if (! quillon::engine::isPlayableTempo(*given))
            return false;
        bpm = *given;
    }
    read.bpm = bpm > 0.0 ? bpm : internalTempo.load();
    if (const auto ppq = info->getPpqPosition(); ppq.hasValue())
        read.ppq = *ppq;
    else if (const auto seconds = info->getTimeInSeconds(); seconds.hasValue())
        read.ppq = *seconds * read.bpm / 60.0;
    if (! quillon::engine::isPlayablePosition(read.ppq))
        return false;
    if (const auto loop = info->getLoopPoints(); loop.hasValue())
    {
        read.loopStartPpq = loop->ppqStart;
        read.loopEndPpq = loop->ppqEnd;
    }
    read.playing = info->getIsPlaying();
    read.looping = info->getIsLooping();
    quillon::engine::dropUnplayableLoop(read);

    position = read;
    hostBpm = bpm;
    return true;
}

void QuillonAudioProcessor::advanceTransport(int numSamples) noexcept
{
    transport.numSamples = (uint32_t) juce::jmax(0, numSamples);
    transport.sampleRate = padAudio.slotHostRate > 0.0 ? padAudio.slotHostRate : 44100.0;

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
    auto& liveEngine = engineHost.liveEngine;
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
                i = sequencing ? interpolateWithinPeriod<true>(period, state, step, playerGain, gainTarget, outLeft,
                                                               outRight, i, end)
                               : interpolateWithinPeriod<false>(period, state, step, playerGain, gainTarget, outLeft,
                                                                outRight, i, end);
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
                write(i, periodSample(left, frame, periodLength) * gain,
                      periodSample(right, frame, periodLength) * gain);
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
    engineHost.playerEventQueue.tryEnqueue(event);
    player.switchReport = -1;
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
