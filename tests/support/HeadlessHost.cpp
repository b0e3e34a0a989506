/*
 * Drives the plug-in block by block as a host would and keeps what comes out. render cuts a length
 * into blocks for processBlock, which runs the plug-in under its callback lock, appends audio and
 * MIDI to the collected output and then moves the transport on. The play head reads that same
 * transport whenever the plug-in asks, so a test's edits to it take effect at the next query. A
 * block format must be set before any block is played, which the constructor does even when it
 * leaves prepareToPlay to the test.
 */
#include "support/HeadlessHost.h"

#include "engine/processor/CreateProcessor.h"
#include "engine/processor/QuillonAudioProcessor.h"

#include <cmath>

namespace quillon::test
{
// Holds a reference to the host's transport, not a copy, so it must not outlive the HeadlessHost
// that owns both.
class HeadlessHost::FakePlayHead : public juce::AudioPlayHead
{
public:
    explicit FakePlayHead(const HostTransport& t) : transport(t) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! transport.reportsPosition)
            return {};

        PositionInfo info;
        info.setBpm(transport.bpm);
        info.setTimeSignature(TimeSignature { transport.timeSigNumerator, transport.timeSigDenominator });
        info.setPpqPosition(transport.ppqPosition);
        // A bar's length in quarter notes: 3 for 3/4, 3.5 for 7/8. Bars are counted from position
        // 0, so in 3/4 a position of 4.5 has its bar start at 3.
        const auto quartersPerBar = 4.0 * transport.timeSigNumerator / transport.timeSigDenominator;
        info.setPpqPositionOfLastBarStart(std::floor(transport.ppqPosition / quartersPerBar) * quartersPerBar);
        info.setTimeInSamples(transport.timeInSamples);
        // Worked out from the musical position at the current tempo, so it jumps back on a loop
        // wrap while the sample count runs on. A tempo of 0 gives 0 instead of a division by zero.
        info.setTimeInSeconds(transport.bpm > 0.0 ? transport.ppqPosition * 60.0 / transport.bpm : 0.0);
        info.setIsPlaying(transport.playing);
        info.setIsRecording(false);
        info.setIsLooping(transport.looping);
        info.setLoopPoints(LoopPoints { transport.loopStartPpq, transport.loopEndPpq });
        return info;
    }

private:
    const HostTransport& transport;
};

// The initialisers run in member order: plugin must exist before the cast reads it. The play head
// is made before hostTransport is constructed, so its constructor may only bind the reference.
HeadlessHost::HeadlessHost(double sampleRate, int blockSize, Preparation preparation)
    : plugin(quillon::createProcessor()), quillonProcessor(dynamic_cast<QuillonAudioProcessor*>(plugin.get())),
      playHead(std::make_unique<FakePlayHead>(hostTransport))
{
    jassert(quillonProcessor != nullptr);
    plugin->setPlayHead(playHead.get());
    if (preparation == Preparation::prepared)
        prepare(sampleRate, blockSize);
    else
        setBlockFormat(sampleRate, blockSize);
}

HeadlessHost::~HeadlessHost()
{
    plugin->releaseResources();
    // The play head is declared after the plug-in and so is destroyed first; clearing the pointer
    // keeps the plug-in from holding a dangling one.
    plugin->setPlayHead(nullptr);
}

void HeadlessHost::prepare(double sampleRate, int blockSize)
{
    setBlockFormat(sampleRate, blockSize);
    // Sets what getSampleRate and getBlockSize return, so it comes before prepareToPlay, which may
    // read them.
    plugin->setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin->prepareToPlay(sampleRate, blockSize);
}

void HeadlessHost::setBlockFormat(double sampleRate, int blockSize)
{
    jassert(blockSize > 0);
    rate = sampleRate;
    maxBlock = blockSize;
    blockBuffer.setSize(juce::jmax(2, plugin->getTotalNumOutputChannels()), blockSize);
}

juce::MidiBuffer HeadlessHost::playNote(int note, bool on, int velocity)
{
    juce::MidiBuffer midi;
    midi.addEvent(on ? juce::MidiMessage::noteOn(1, note, (juce::uint8) velocity) : juce::MidiMessage::noteOff(1, note),
                  0);
    return processBlock(maxBlock, midi);
}

juce::MidiBuffer HeadlessHost::processBlock(int numSamples, const juce::MidiBuffer& midiIn)
{
    // Hosts may call with an empty block (to flush parameters, for instance).
    jassert(numSamples >= 0 && numSamples <= maxBlock);
    // The assertion does nothing in a release build, so the clamp is what keeps the block within
    // blockBuffer there.
    numSamples = juce::jlimit(0, maxBlock, numSamples);

    // Refers to blockBuffer's memory without allocating. It is cleared first, so the plug-in gets
    // silence as input and no remains of the last block.
    juce::AudioBuffer<float> block(blockBuffer.getArrayOfWritePointers(), blockBuffer.getNumChannels(), numSamples);
    block.clear();
    juce::MidiBuffer midi(midiIn);
    {
        const juce::ScopedLock lock(plugin->getCallbackLock());
        plugin->processBlock(block, midi);
    }

    // Taken before the audio is appended, so it is the block's first sample in the collected
    // output: with 512 samples collected, an event at 10 is stored at 522.
    const auto start = (juce::int64) numCollected();
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* samples = block.getReadPointer(juce::jmin(ch, block.getNumChannels() - 1));
        audioOut[ch].insert(audioOut[ch].end(), samples, samples + numSamples);
    }

    for (const auto event : midi)
        midiOut.push_back({ start + event.samplePosition, event.getMessage() });

    // Moved on only after the block, so the plug-in sees the position of the block's first sample.
    advanceTransport(numSamples);
    return midi;
}

void HeadlessHost::render(int numSamples, const juce::MidiBuffer& midiIn)
{
    for (int done = 0; done < numSamples;)
    {
        const auto n = juce::jmin(maxBlock, numSamples - done);
        juce::MidiBuffer blockMidi;
        // Takes the events from done up to done + n and shifts them to block positions: with
        // blocks of 512, an event at 600 lands at 88 in the second block. Events at or past
        // numSamples are not played.
        blockMidi.addEvents(midiIn, done, n, -done);
        processBlock(n, blockMidi);
        done += n;
    }
}

juce::AudioBuffer<float> HeadlessHost::output() const
{
    juce::AudioBuffer<float> buffer(2, numCollected());
    for (int ch = 0; ch < 2; ++ch)
        buffer.copyFrom(ch, 0, audioOut[ch].data(), numCollected());
    return buffer;
}

void HeadlessHost::clearOutput()
{
    for (auto& samples : audioOut)
        samples.clear();
    midiOut.clear();
}

float HeadlessHost::peak() const
{
    float peakValue = 0.0f;
    for (const auto& samples : audioOut)
        for (const auto s : samples)
            peakValue = juce::jmax(peakValue, std::abs(s));
    return peakValue;
}

void HeadlessHost::setParameter(juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost(parameter.convertTo0to1(plainValue));
}

void HeadlessHost::advanceTransport(int numSamples)
{
    auto& t = hostTransport;
    if (! t.playing)
        return;

    t.timeInSamples += numSamples;
    // Samples to seconds to quarter notes: 480 samples at 48 kHz and 150 bpm add 0.025.
    t.ppqPosition += numSamples / rate * t.bpm / 60.0;
    const auto loopLength = t.loopEndPpq - t.loopStartPpq;
    // The overshoot is kept, so a loop from 4 to 8 turns 9 into 5; fmod also copes with a block
    // longer than the loop. An empty or reversed loop is ignored, which keeps fmod from dividing
    // by zero.
    if (t.looping && loopLength > 0.0 && t.ppqPosition >= t.loopEndPpq)
        t.ppqPosition = t.loopStartPpq + std::fmod(t.ppqPosition - t.loopStartPpq, loopLength);
}
} // namespace quillon::test
