#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <vector>

class QuillonAudioProcessor;

namespace quillon::test
{
// The transport a fake host reports to the plug-in. While `playing`, the host moves the position
// on after every block by the block's length; with `looping` it wraps from the loop end to the loop
// start, as a host's cycle does.
struct HostTransport
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    bool playing = false;
    bool looping = false;
    double loopStartPpq = 0.0;
    double loopEndPpq = 16.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    juce::int64 timeInSamples = 0;
    // When false the play head reports no position at all, as some hosts do in some blocks.
    bool reportsPosition = true;
};

// A MIDI message the plug-in sent, at its sample position in the collected audio.
struct TimedMidi
{
    juce::int64 samplePosition;
    juce::MidiMessage message;
};

// A host without audio hardware: makes the processor through the plug-in entry point, prepares it
// at any rate and block size, feeds it MIDI and a transport, and keeps everything it outputs.
class HeadlessHost
{
public:
    // `Preparation::none` leaves prepareToPlay to the test, so it can play blocks before it.
    enum class Preparation
    {
        prepared,
        none
    };

    explicit HeadlessHost(double sampleRate = 44100.0, int blockSize = 512,
                          Preparation preparation = Preparation::prepared);
    ~HeadlessHost();

    QuillonAudioProcessor& processor() noexcept { return *quillonProcessor; }
    HostTransport& transport() noexcept { return hostTransport; }

    // Calls prepareToPlay again, as a host does when its rate or block size changes.
    void prepare(double sampleRate, int blockSize);

    double sampleRate() const noexcept { return rate; }
    int blockSize() const noexcept { return maxBlock; }

    // Renders one block of `numSamples` (0 to the block size) with `midiIn` at positions within
    // the block; returns the MIDI the plug-in produced in it.
    juce::MidiBuffer processBlock(int numSamples, const juce::MidiBuffer& midiIn = {});

    // Renders one block with a note-on (or note-off) of `note` on channel 1 at its start, as a MIDI
    // keyboard plays it.
    juce::MidiBuffer playNote(int note, bool on, int velocity = 100);

    // Renders `numSamples` in blocks of the block size. MIDI in `midiIn` is placed by its position
    // counted from the start of this call.
    void render(int numSamples, const juce::MidiBuffer& midiIn = {});
    void renderSeconds(double seconds) { render((int) std::lround(seconds * rate)); }

    // The audio collected so far (left 0, right 1), and every MIDI message sent with it.
    const std::vector<float>& channel(int ch) const { return audioOut[(size_t) juce::jlimit(0, 1, ch)]; }
    juce::AudioBuffer<float> output() const;
    const std::vector<TimedMidi>& midiOutput() const noexcept { return midiOut; }
    int numCollected() const noexcept { return (int) audioOut[0].size(); }

    // Forgets the collected audio and MIDI (the transport and the processor go on).
    void clearOutput();

    // Largest absolute sample of the collected audio, over both channels.
    float peak() const;

    // Sets a host parameter by its plain value, as a host's automation does.
    void setParameter(juce::RangedAudioParameter& parameter, float plainValue);

private:
    class FakePlayHead;

    void setBlockFormat(double sampleRate, int blockSize);
    void advanceTransport(int numSamples);

    std::unique_ptr<juce::AudioProcessor> plugin;
    QuillonAudioProcessor* quillonProcessor = nullptr;
    std::unique_ptr<FakePlayHead> playHead;
    HostTransport hostTransport;
    double rate = 44100.0;
    int maxBlock = 512;

    juce::AudioBuffer<float> blockBuffer;
    std::vector<float> audioOut[2];
    std::vector<TimedMidi> midiOut;
};
} // namespace quillon::test
