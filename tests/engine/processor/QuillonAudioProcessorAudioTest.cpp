// The audio callback end to end through a headless host: the sequencer's hits at their samples on
// the host's transport and the internal clock, the engine's output at every host rate, the
// sequence gain, hosts that report their position only in some blocks, and MIDI in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/DenseProject.h"
#include "support/EventBuilders.h"
#include "support/ProcessorPlayback.h"
#include "support/RepeatedOnsets.h"
#include "support/TemporaryUserFolder.h"
#include "support/CapturedOutput.h"

namespace quillon::test
{
namespace
{
constexpr int noteOnCh10 = 0x99;
constexpr int noteOffCh10 = 0x89;

// At 120 BPM and 44.1 kHz a tick lasts 147/640 of a sample; a hit fires at the first sample
// whose position reaches it, a MIDI note-off one sample before its tick is reached.
juce::int64 firstSampleAt(juce::int64 tick) { return (tick * 147 + 639) / 640; }

// Hits on steps 0, 1, 3 and 5 of a one-bar loop, sent to MIDI channel 10.
const std::vector<int> loopSteps { 0, 1, 3, 5 };
constexpr juce::int64 barSamples = 88200;
constexpr int renderedSamples = 100000;

std::vector<juce::int64> expectedNoteOns()
{
    std::vector<juce::int64> samples;
    for (juce::int64 bar = 0; bar < 2; ++bar)
        for (const int step : loopSteps)
            if (const auto s = bar * barSamples + firstSampleAt(step * 24000LL); s < renderedSamples)
                samples.push_back(s);
    return samples;
}

std::vector<juce::int64> expectedNoteOffs()
{
    std::vector<juce::int64> samples;
    for (juce::int64 bar = 0; bar < 2; ++bar)
        for (size_t k = 0; k < loopSteps.size(); ++k)
        {
            const int next = k + 1 < loopSteps.size() ? loopSteps[k + 1] : 16;
            if (const auto s = bar * barSamples + firstSampleAt(next * 24000LL - 250) - 1; s < renderedSamples)
                samples.push_back(s);
        }
    return samples;
}

void routeTrackToMidi(QuillonAudioProcessor& processor, int track, int channel)
{
    processor.onDidChangeTrackMidiRouting(track, 1);
    processor.onDidChangeTrackMidiChannel(track, channel);
}

void prepareMidiLoop(PlayingHost& fixture)
{
    routeTrackToMidi(fixture.processor, 0, 10);
    fillPad(fixture.processor, 0, 0, loopSteps);
    cuePad(fixture.processor, 0);
}

// Gives the pad silent rendered audio of that many frames at 44.1 kHz, through the queue.
// Rendered audio of `pad` that holds `level` in every sample, at 44.1 kHz.
void installPadAudio(QuillonAudioProcessor& processor, int pad, int frames, float level)
{
    auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
    command.slot = pad;
    command.slotAudio = new juce::AudioBuffer<float>(2, frames);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill(command.slotAudio->getWritePointer(ch), level, frames);
    command.slotAudioRate = 44100.0;
    processor.pushCommand(command);
}

void installSilentPadAudio(QuillonAudioProcessor& processor, int pad, int frames)
{
    installPadAudio(processor, pad, frames, 0.0f);
}

juce::MidiBuffer oneMessageAt(const juce::MidiMessage& message, int sample)
{
    juce::MidiBuffer buffer;
    buffer.addEvent(message, sample);
    return buffer;
}
} // namespace

TEST(QuillonAudioProcessorAudio, AFilledPadFiresItsHitsAtTheirSamplesOnTheHostAndTheInternalClock)
{
    struct Case
    {
        const char* name;
        bool hostTransport;
        int blockSize;
    };
    const Case cases[] = {
        { "host transport", true, 512 },
        { "host transport, odd blocks", true, 333 },
        { "internal clock", false, 512 },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture(44100.0, c.blockSize);
        prepareMidiLoop(fixture);
        if (c.hostTransport)
        {
            fixture.host.transport().playing = true;
        }
        else
        {
            fixture.processor.setSyncEnabled(false);
            fixture.processor.isPlaying.store(true);
        }

        fixture.host.render(renderedSamples);

        EXPECT_EQ(midiSamples(fixture.host, noteOnCh10), expectedNoteOns()) << c.name;
        EXPECT_EQ(midiSamples(fixture.host, noteOffCh10), expectedNoteOffs()) << c.name;
        for (const auto& m : fixture.host.midiOutput())
            EXPECT_EQ(m.message.getNoteNumber(), 36) << c.name;
        EXPECT_EQ(fixture.processor.player.playingBeat.load(), 0);
    }
}

TEST(QuillonAudioProcessorAudio, MidiRoutedTracksUseTheirPitchAndAClampedChannel)
{
    struct Case
    {
        int channel;
        int pitch;
        int noteOn;
        int noteOff;
        int note;
    };
    const Case cases[] = {
        { 1, 40, 0x90, 0x80, 40 },   { 16, 127, 0x9F, 0x8F, 127 }, { 99, 60, 0x9F, 0x8F, 60 },
        { 0, 200, 0x90, 0x80, 127 }, { -5, -3, 0x90, 0x80, 0 },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture;
        routeTrackToMidi(fixture.processor, 4, c.channel);
        fixture.processor.onDidChangeTrackPitch(4, c.pitch);
        fillPad(fixture.processor, 0, 4, { 0, 8 });
        cuePad(fixture.processor, 0);
        fixture.host.transport().playing = true;
        fixture.host.render(50000);

        const auto ons = midiSamples(fixture.host, c.noteOn);
        const auto offs = midiSamples(fixture.host, c.noteOff);
        EXPECT_EQ(ons, (std::vector<juce::int64> { 0, 44100 })) << c.channel;
        EXPECT_EQ(offs, (std::vector<juce::int64> { firstSampleAt(8 * 24000 - 250) - 1 })) << c.channel;
        for (const auto& m : fixture.host.midiOutput())
            EXPECT_EQ(m.message.getNoteNumber(), c.note) << c.channel;

        // Stopping sends the note-off that is still due.
        fixture.host.transport().playing = false;
        fixture.host.render(512);
        EXPECT_EQ(midiSamples(fixture.host, c.noteOff).size(), 2u) << c.channel;
    }
}

TEST(QuillonAudioProcessorAudio, EngineHitsStartWithinAControlPeriodOfTheirSample)
{
    PlayingHost fixture(44100.0, 256);
    auto& processor = fixture.processor;
    // A short constant sample: silence around each hit makes its start plain to see.
    loadTrackTable(processor, 1, 1024, "-7 1 1024 1");
    fillPad(processor, 0, 1, { 0, 4, 9 });
    cuePad(processor, 0);
    fixture.host.render(256);
    fixture.host.clearOutput();
    fixture.host.transport().playing = true;
    fixture.host.render(60000);

    const auto& left = fixture.host.channel(0);
    for (const int step : { 0, 4, 9 })
    {
        const auto hitSample = firstSampleAt(step * 24000LL);
        juce::int64 onset = -1;
        for (auto i = juce::jmax<juce::int64>(0, hitSample - 2000); i < hitSample + 2000; ++i)
            if (std::abs(left[(size_t) i]) > 1e-5f)
            {
                onset = i;
                break;
            }
        EXPECT_GE(onset, hitSample) << "step " << step;
        EXPECT_LT(onset, hitSample + 64) << "step " << step;
    }
    EXPECT_EQ(midiSamples(fixture.host, 0x90).size(), 0u) << "an engine track sends no MIDI";
}

TEST(QuillonAudioProcessorAudio, TheEngineKeepsItsSpeedAtEveryHostRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 32000.0 })
    {
        PlayingHost fixture(rate, 512);
        auto& processor = fixture.processor;
        // 441 cycles in a table of 44,100 frames: 441 Hz when the engine plays one frame per
        // 1/44,100 s.
        loadTrackTable(processor, 2, 44100, "9 441 1 0");
        playLoopingNote(processor, 2, 30.0);
        fixture.host.renderSeconds(0.1);
        fixture.host.clearOutput();

        const auto framesBefore = processor.engineHost.liveEngine.framesPerformed.load();
        fixture.host.renderSeconds(1.0);
        const auto frames = processor.engineHost.liveEngine.framesPerformed.load() - framesBefore;

        EXPECT_NEAR(measuredFrequency(fixture.host), 441.0, 0.5) << rate;
        EXPECT_GT(fixture.host.peak(), 0.05f) << rate;
        EXPECT_NEAR((double) frames, 44100.0, 64.0) << rate;
        EXPECT_EQ(processor.engineHost.liveEngine.resampler.resampling, rate != 44100.0) << rate;
    }
}

TEST(QuillonAudioProcessorAudio, ThePadSwitchRampsTheSequenceGainBy1Over128PerSample)
{
    struct Case
    {
        const char* name;
        bool padHasRenderedAudio;
        float from;
        float to;
    };
    const Case cases[] = {
        { "a sequenced pad fades in", false, 0.0f, 1.0f },
        { "a pad with rendered audio fades the sequence out", true, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture(44100.0, 256);
        auto& processor = fixture.processor;
        loadTrackTable(processor, 0, 1024, "-7 1 1024 1");
        playLoopingNote(processor, 0, 100.0);
        if (c.padHasRenderedAudio)
            installSilentPadAudio(processor, 4, 1000);
        fixture.host.render(1024);
        const float steady = fixture.host.channel(0).back();
        ASSERT_GT(std::abs(steady), 0.01f) << c.name;

        // The host picks pad 5 while stopped: the sequencer switches at once, and its gain
        // moves only once the transport plays.
        fixture.host.setParameter(*processor.parameters.pad, 5.0f);
        fixture.host.clearOutput();
        fixture.host.render(256);
        EXPECT_EQ(processor.player.playingBeat.load(), 4) << c.name;
        EXPECT_NEAR(fixture.host.channel(0).back(), steady, 1e-4f) << c.name;

        fixture.host.transport().playing = true;
        fixture.host.clearOutput();
        fixture.host.render(256);
        const auto& left = fixture.host.channel(0);
        for (int i = 0; i < 256; ++i)
        {
            const float ramp = juce::jlimit(0.0f, 1.0f, (float) (i + 1) / 128.0f);
            const float gain = c.from + (c.to - c.from) * ramp;
            ASSERT_NEAR(left[(size_t) i], steady * gain, 1e-4f) << c.name << " sample " << i;
        }
    }
}

// The pad the window cued switched without a pad request; the host's later request for a pad with
// rendered audio takes effect at its own bar line, not at the end of the block it came in.
TEST(QuillonAudioProcessorAudio, ARequestedPadsRenderedAudioStartsAtItsBarLineAfterAWindowCue)
{
    PlayingHost fixture(44100.0, 512);
    auto& processor = fixture.processor;
    installPadAudio(processor, 1, 44100, 0.5f);
    cuePad(processor, 0); // pad 1 holds nothing: the sequence is silent
    fixture.host.processBlock(512);
    ASSERT_EQ(processor.player.playingBeat.load(), 0);

    fixture.host.transport().playing = true;
    fixture.host.render(samplesPerBarAt120 / 2);
    fixture.host.clearOutput();
    fixture.host.setParameter(*processor.parameters.pad, 2.0f);
    fixture.host.render(samplesPerBarAt120);

    // The pad's audio is mixed from the start of the block that holds the switch.
    const auto& left = fixture.host.channel(0);
    const int blockOfTheSwitch = samplesPerBarAt120 / 2 / 512 * 512;
    float beforeTheBarLine = 0.0f;
    for (int i = 0; i < blockOfTheSwitch; ++i)
        beforeTheBarLine = std::max(beforeTheBarLine, std::abs(left[(size_t) i]));
    EXPECT_EQ(beforeTheBarLine, 0.0f) << "the pad's audio waits for the bar line";
    EXPECT_EQ(processor.player.playingBeat.load(), 1);
    EXPECT_NEAR(left.back(), 0.5f, 1e-4f) << "the pad's audio plays after it";
}

TEST(QuillonAudioProcessorAudio, HostsThatReportAPositionOnlySometimesPlayAsIfTheyAlwaysDid)
{
    struct Case
    {
        const char* name;
        int reportEvery;
    };
    const Case cases[] = {
        { "every block", 1 },
        { "only the first block", 1000000 },
        { "every third block", 3 },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture(44100.0, 500);
        prepareMidiLoop(fixture);
        auto& host = fixture.host;
        host.transport().playing = true;

        for (int block = 0; block * 500 < renderedSamples; ++block)
        {
            host.transport().reportsPosition = block % c.reportEvery == 0;
            host.processBlock(juce::jmin(500, renderedSamples - block * 500));
        }
        EXPECT_EQ(midiSamples(host, noteOnCh10), expectedNoteOns()) << c.name;
        EXPECT_EQ(midiSamples(host, noteOffCh10), expectedNoteOffs()) << c.name;
        EXPECT_TRUE(fixture.processor.isPlaying.load()) << c.name;

        // A stop the host reports holds through the blocks without a position.
        host.transport().reportsPosition = true;
        host.transport().playing = false;
        host.processBlock(500);
        host.transport().reportsPosition = false;
        host.clearOutput();
        host.render(50000);
        EXPECT_TRUE(midiSamples(host, noteOnCh10).empty()) << c.name;
        EXPECT_FALSE(fixture.processor.isPlaying.load()) << c.name;
    }
}

TEST(QuillonAudioProcessorAudio, AHostThatGaveOnePositionKeepsEveryHitOnItsFrameForHalfAnHour)
{
    // A hit on every step at 174.3 BPM and 44.1 kHz: step k is due at frame 315,000 k / 83, so
    // every 83rd step lies exactly on a frame and the others at least 1/83 frame from one.
    constexpr int blockSize = 4096;
    constexpr juce::int64 blocks = 30 * 60 * 44100 / blockSize;
    PlayingHost fixture(44100.0, blockSize);
    routeTrackToMidi(fixture.processor, 0, 10);
    fillPad(fixture.processor, 0, 0, stepRange(0, 15));
    startPlayingPad(fixture, 0);
    auto& host = fixture.host;
    host.transport().bpm = 174.3;

    std::vector<juce::int64> noteOns;
    for (juce::int64 block = 0; block < blocks; ++block)
    {
        host.transport().reportsPosition = block == 0;
        for (const auto metadata : host.processBlock(blockSize))
            if (metadata.getMessage().isNoteOn())
                noteOns.push_back(block * blockSize + metadata.samplePosition);
        host.clearOutput();
    }

    std::vector<juce::int64> due;
    for (juce::int64 step = 0; (step * 315000 + 82) / 83 < blocks * blockSize; ++step)
        due.push_back((step * 315000 + 82) / 83);
    ASSERT_EQ(noteOns.size(), due.size());
    size_t misplaced = 0, first = 0;
    for (size_t k = noteOns.size(); k-- > 0;)
        if (noteOns[k] != due[k])
        {
            ++misplaced;
            first = k;
        }
    EXPECT_EQ(misplaced, 0u) << "first at step " << first << ": frame " << noteOns[first] << ", due " << due[first];
}

TEST(QuillonAudioProcessorAudio, ATempoDropToLessThanHalfInsideABlockPlaysEachHitOnceAndCutsNoNote)
{
    // The host plays a block at the new tempo but reported the old one for it, so its next
    // position is behind the last sample the plug-in played. A MIDI hit on every step; the drop
    // comes right after a block in which a hit played that the slower host has not reached yet.
    constexpr int blockSize = 512;
    constexpr double rate = 44100.0;
    constexpr double ticksPerQuarter = 96000.0;
    for (const double slower : { 80.0, 40.0 })
    {
        SCOPED_TRACE(testing::Message() << "174 to " << slower << " BPM");
        PlayingHost fixture(rate, blockSize);
        routeTrackToMidi(fixture.processor, 0, 10);
        fillPad(fixture.processor, 0, 0, stepRange(0, 15));
        startPlayingPad(fixture, 0);
        auto& host = fixture.host;
        auto& transport = host.transport();
        transport.bpm = 174.0;

        auto ticksPerSample = [&](double bpm) { return bpm / (60.0 * rate) * ticksPerQuarter; };
        double dropTicks = 0.0, slowerStart = 0.0;
        juce::int64 dropFrame = 0;
        for (int block = 0; dropFrame == 0; ++block)
        {
            ASSERT_LT(block, 200);
            const double start = transport.ppqPosition * ticksPerQuarter;
            host.processBlock(blockSize);
            const double lastPlayed = start + (blockSize - 1) * ticksPerSample(174.0);
            const double slowerEnd = start + blockSize * ticksPerSample(slower);
            const double lastHit = std::floor(lastPlayed / 24000.0) * 24000.0;
            if (lastHit > slowerEnd && lastHit > start)
            {
                dropTicks = lastHit;
                dropFrame = (block + 1) * (juce::int64) blockSize;
                slowerStart = slowerEnd;
                transport.bpm = slower;
                transport.ppqPosition = slowerEnd / ticksPerQuarter;
            }
        }
        const auto onsBefore = midiSamples(host, noteOnCh10).size();
        ASSERT_EQ(onsBefore, (size_t) (dropTicks / 24000.0) + 1);
        ASSERT_EQ(midiSamples(host, noteOffCh10).size(), onsBefore - 1) << "the last hit's note is held";

        host.render(40 * blockSize);
        const double lastPlayed = transport.ppqPosition * ticksPerQuarter - ticksPerSample(slower);
        EXPECT_EQ(midiSamples(host, noteOnCh10).size(), (size_t) (lastPlayed / 24000.0) + 1) << "each hit once";
        // The held note ends at its own note-off tick, 250 ticks before the next step.
        const auto offs = midiSamples(host, noteOffCh10);
        ASSERT_GE(offs.size(), onsBefore);
        const double offDue = dropFrame + std::ceil((dropTicks + 23750.0 - slowerStart) / ticksPerSample(slower)) - 1;
        EXPECT_NEAR((double) offs[onsBefore - 1], offDue, 1.0) << "the held note is not cut at the drop";
    }
}

TEST(QuillonAudioProcessorAudio, MidiInputSelectsPadsAndEchoesNotesWhileAPitchIsPicked)
{
    struct Case
    {
        const char* name;
        bool midiMode;
        int pitchListen;
        juce::MidiMessage in;
        int expectedBeat; // playing after the block
        std::vector<juce::uint8> out; // bytes sent, in order, all at sample 17
        int lastNoteOn;
    };
    const Case cases[] = {
        { "a pad's note on any channel cues it",
          true,
          0,
          juce::MidiMessage::noteOn(7, 38, (juce::uint8) 100),
          2,
          {},
          38 },
        { "two pads on one note: the higher", true, 0, juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 9, {}, 60 },
        { "velocity 0 is a note-off", true, 0, juce::MidiMessage::noteOn(1, 38, (juce::uint8) 0), 0, {}, -1 },
        { "not in MIDI mode", false, 0, juce::MidiMessage::noteOn(1, 38, (juce::uint8) 100), 0, {}, 38 },
        { "picking a pitch for track 3 echoes on its channel",
          true,
          0x103,
          juce::MidiMessage::noteOn(1, 38, (juce::uint8) 99),
          0,
          { 0x89, 40, 0, 0x99, 38, 99 },
          38 },
        { "busy: no echo, no pad", true, 1, juce::MidiMessage::noteOn(1, 38, (juce::uint8) 99), 0, {}, 38 },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture(44100.0, 64);
        auto& processor = fixture.processor;
        processor.midiMode.store(c.midiMode);
        processor.setBeatMidiPitch(3, 60);
        processor.setBeatMidiPitch(9, 60);
        processor.onDidChangeTrackMidiChannel(3, 10);
        processor.pitchListen = c.pitchListen;
        processor.echoedNote = 40;
        processor.echoedChannel = 10;
        processor.lastNoteOn = 38;
        cuePad(processor, 0);
        fixture.host.processBlock(64);
        fixture.host.clearOutput();

        fixture.host.processBlock(64, oneMessageAt(c.in, 17));

        EXPECT_EQ(processor.player.playingBeat.load(), c.expectedBeat) << c.name;
        EXPECT_EQ(processor.lastNoteOn.load(), c.lastNoteOn) << c.name;
        std::vector<juce::uint8> sent;
        for (const auto& m : fixture.host.midiOutput())
        {
            EXPECT_EQ(m.samplePosition, 17) << c.name;
            sent.insert(sent.end(), m.message.getRawData(), m.message.getRawData() + m.message.getRawDataSize());
        }
        EXPECT_EQ(sent, c.out) << c.name;
    }
}

TEST(QuillonAudioProcessorAudio, MidiPadNotesSwitchAtTheSameBarLinesWhateverTheBlockSize)
{
    // Pads 0, 1 and 2 play tracks 0, 1 and 2 on channels 10, 11 and 12, one hit on every bar line.
    // A pad note switches at the first bar line after it, however the host cuts time into blocks:
    // with 4096 samples a block holds both the second bar line and the notes 20 ms either side. A
    // pad with rendered audio plays it from its own switch, and the pad after it its steps again.
    constexpr int noteOnCh11 = 0x9A, noteOnCh12 = 0x9B;
    constexpr juce::int64 bar = samplesPerBarAt120, ms20 = 882;
    using Samples = std::vector<juce::int64>;
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, juce::int64>> notes; // pad, sample
        bool pad1HasAudio;
        Samples ch10, ch11, ch12;
    };
    const Case cases[] = {
        { "20 ms after a bar line", { { 1, bar + ms20 } }, false, { 0, bar }, { 2 * bar, 3 * bar }, {} },
        { "two pads either side of a bar line",
          { { 1, bar - ms20 }, { 2, bar + ms20 } },
          false,
          { 0 },
          { bar },
          { 2 * bar, 3 * bar } },
        { "the first of them with rendered audio",
          { { 1, bar - ms20 }, { 2, bar + ms20 } },
          true,
          { 0 },
          {},
          { 2 * bar, 3 * bar } },
    };
    for (const auto& c : cases)
        for (const int blockSize : { 64, 333, 1024, 4096 })
        {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockSize));
            PlayingHost fixture(44100.0, blockSize);
            auto& processor = fixture.processor;
            for (int pad = 0; pad < 3; ++pad)
            {
                routeTrackToMidi(processor, pad, 10 + pad);
                fillPad(processor, pad, pad, { 0 });
            }
            if (c.pad1HasAudio)
                installSilentPadAudio(processor, 1, 1000);
            // Pad 0 by its note while stopped, then the host plays from the start.
            processor.midiMode.store(true);
            fixture.host.processBlock(blockSize, oneMessageAt(juce::MidiMessage::noteOn(1, 36, (juce::uint8) 100), 0));
            ASSERT_EQ(processor.player.playingBeat.load(), 0);
            fixture.host.clearOutput();
            fixture.host.transport().playing = true;

            juce::MidiBuffer notes;
            for (const auto& [pad, sample] : c.notes)
                notes.addEvent(juce::MidiMessage::noteOn(1, 36 + pad, (juce::uint8) 100), (int) sample);
            fixture.host.render((int) bar + 5000, notes);
            EXPECT_EQ(processor.padAudio.slotAudioMode.load(), c.pad1HasAudio ? 1 : 0) << "after the second bar line";
            fixture.host.render(2 * (int) bar);

            EXPECT_EQ(midiSamples(fixture.host, noteOnCh10), c.ch10);
            EXPECT_EQ(midiSamples(fixture.host, noteOnCh11), c.ch11);
            EXPECT_EQ(midiSamples(fixture.host, noteOnCh12), c.ch12);
            EXPECT_EQ(processor.padAudio.slotAudioMode.load(), 0) << "the last pad plays its steps";
        }
}

TEST(QuillonAudioProcessorAudio, AnEchoedNoteEndsWithItsNoteOff)
{
    PlayingHost fixture(44100.0, 64);
    auto& processor = fixture.processor;
    processor.onDidChangeTrackMidiChannel(5, 3);
    processor.pitchListen = 0x105;

    fixture.host.processBlock(64, oneMessageAt(juce::MidiMessage::noteOn(1, 61, (juce::uint8) 80), 5));
    fixture.host.processBlock(64, oneMessageAt(juce::MidiMessage::noteOff(1, 61), 9));

    ASSERT_EQ(fixture.host.midiOutput().size(), 2u);
    EXPECT_TRUE(fixture.host.midiOutput()[0].message.isNoteOn());
    EXPECT_EQ(fixture.host.midiOutput()[0].message.getChannel(), 3);
    EXPECT_EQ(fixture.host.midiOutput()[1].samplePosition, 64 + 9);
    EXPECT_TRUE(fixture.host.midiOutput()[1].message.isNoteOff());
    EXPECT_EQ(fixture.host.midiOutput()[1].message.getChannel(), 3);
    EXPECT_EQ(processor.echoedNote, -1);
    EXPECT_EQ(processor.lastNoteOn.load(), -1);
}

TEST(QuillonAudioProcessorAudio, NotesHeldAtReleaseEndAtTheFirstBlockAfterTheNextPrepare)
{
    // A host deactivates the plug-in in the middle of a sequenced note (channel 10) and of a note
    // echoed while a track's pitch is picked (channel 3), then activates it again, at the same or
    // another rate, its transport going on where it was.
    for (const double rateAfter : { 44100.0, 48000.0 })
    {
        PlayingHost fixture(44100.0, 512);
        auto& processor = fixture.processor;
        auto& host = fixture.host;
        routeTrackToMidi(processor, 0, 10);
        fillPad(processor, 0, 0, { 0 }); // one hit, held until just before the bar's end
        startPlayingPad(fixture, 0);
        processor.onDidChangeTrackMidiChannel(5, 3);
        processor.pitchListen = 0x105;
        host.processBlock(512, oneMessageAt(juce::MidiMessage::noteOn(1, 61, (juce::uint8) 80), 5));
        host.render(10000);
        ASSERT_EQ(midiSamples(host, noteOnCh10).size(), 1u);
        ASSERT_EQ(midiSamples(host, 0x92).size(), 1u);

        {
            CapturedOutput quiet;
            processor.releaseResources();
            host.prepare(rateAfter, 512);
        }
        host.clearOutput();
        host.processBlock(512);

        EXPECT_EQ(midiSamples(host, noteOffCh10), std::vector<juce::int64> { 0 }) << rateAfter;
        EXPECT_EQ(midiSamples(host, 0x82), std::vector<juce::int64> { 0 }) << rateAfter;

        // Ended once: neither the key's own note-off nor the note's own time, just before the next
        // bar, ends it again.
        host.processBlock(512, oneMessageAt(juce::MidiMessage::noteOff(1, 61), 0));
        while (host.transport().ppqPosition < 3.9995)
        {
            const auto left = (3.9995 - host.transport().ppqPosition) * rateAfter * 60.0 / host.transport().bpm;
            host.processBlock(juce::jlimit(1, 512, (int) std::ceil(left)));
        }
        EXPECT_EQ(midiSamples(host, noteOffCh10).size(), 1u) << rateAfter;
        EXPECT_EQ(midiSamples(host, 0x82).size(), 1u) << rateAfter;
        EXPECT_EQ(midiSamples(host, noteOnCh10).size(), 0u) << rateAfter;
    }
}

TEST(QuillonAudioProcessorAudio, SamplesThatAreNotFiniteNeverReachTheHost)
{
    PlayingHost fixture(44100.0, 256);
    auto& processor = fixture.processor;
    auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
    command.slot = 3;
    command.slotAudio = new juce::AudioBuffer<float>(1, 1000);
    for (int i = 0; i < 1000; ++i)
        command.slotAudio->setSample(0, i, 0.5f);
    command.slotAudio->setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
    command.slotAudio->setSample(0, 500, std::numeric_limits<float>::infinity());
    command.slotAudioRate = 44100.0;
    processor.pushCommand(command);
    fixture.host.render(256);

    // Pad 4 plays its rendered audio.
    fixture.host.setParameter(*processor.parameters.pad, 4.0f);
    fixture.host.render(256);
    ASSERT_EQ(processor.padAudio.slotAudioMode, 1);
    fixture.host.transport().playing = true;
    fixture.host.clearOutput();
    fixture.host.render(4096);

    float loudest = 0.0f;
    int silenced = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (const float s : fixture.host.channel(ch))
        {
            ASSERT_TRUE(std::isfinite(s));
            loudest = juce::jmax(loudest, std::abs(s));
            silenced += s == 0.0f ? 1 : 0;
        }
    EXPECT_GT(silenced, 0) << "the samples read from the bad ones are silenced";
    EXPECT_GT(loudest, 0.1f) << "the finite part of the audio still plays";
    EXPECT_TRUE(std::isfinite(processor.outputLevel[0].load()));
}
} // namespace quillon::test

namespace quillon::test
{
namespace
{
void installConstantPadAudio(QuillonAudioProcessor& processor, int pad, float value)
{
    auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
    command.slot = pad;
    command.slotAudio = new juce::AudioBuffer<float>(1, 2000);
    for (int i = 0; i < 2000; ++i)
        command.slotAudio->setSample(0, i, value);
    command.slotAudioRate = 44100.0;
    processor.pushCommand(command);
}
} // namespace

TEST(QuillonAudioProcessorAudio, RenderedPadAudioFadesInAndCrossfadesToTheNextPad)
{
    struct Case
    {
        const char* name;
        int nextPad;
        std::function<float(int)> expected;
    };
    const Case cases[] = {
        { "to another pad with rendered audio: in over 128 samples, out over 512", 2,
          [](int i) {
              return 0.5f * juce::jmin(1.0f, (i + 1) / 128.0f) + 0.25f * juce::jmax(0.0f, 1.0f - (i + 1) / 512.0f);
          } },
        { "to a sequenced pad: the rendered audio stops at once", 5, [](int) { return 0.0f; } },
    };
    for (const auto& c : cases)
    {
        PlayingHost fixture(44100.0, 512);
        auto& processor = fixture.processor;
        auto& host = fixture.host;
        installConstantPadAudio(processor, 1, 0.25f);
        installConstantPadAudio(processor, 2, 0.5f);
        host.render(512);

        host.setParameter(*processor.parameters.pad, 2.0f);
        host.render(512);
        ASSERT_EQ(processor.padAudio.slotAudioMode, 1) << c.name;
        ASSERT_EQ(processor.padAudio.audioSlot, 1) << c.name;

        // Starting fades the selected pad's audio in over 256 samples.
        host.transport().playing = true;
        host.clearOutput();
        host.render(512);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR(host.channel(1)[(size_t) i], 0.25f * juce::jmin(1.0f, (i + 1) / 256.0f), 1e-5f)
                << c.name << " " << i;

        // Just after the bar line the new pad takes over in the same block.
        host.setParameter(*processor.parameters.pad, (float) c.nextPad + 1.0f);
        host.clearOutput();
        host.render(512);
        EXPECT_EQ(processor.player.playingBeat.load(), c.nextPad) << c.name;
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR(host.channel(0)[(size_t) i], c.expected(i), 1e-5f) << c.name << " " << i;
    }
}
} // namespace quillon::test

namespace quillon::test
{
namespace
{
// Renders `total` samples in blocks that cycle through `sizes`, empty blocks included.
void renderInBlocks(HeadlessHost& host, int total, const std::vector<int>& sizes)
{
    for (size_t k = 0; total > 0; k = (k + 1) % sizes.size())
    {
        const int n = juce::jmin(sizes[k], total);
        host.processBlock(n);
        total -= n;
    }
}

int largest(const std::vector<int>& sizes) { return juce::jmax(1, *std::max_element(sizes.begin(), sizes.end())); }

// Pad 2's rendered audio: a loud mono tone, so the saturation shows.
void installTonePadAudio(QuillonAudioProcessor& processor)
{
    auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
    command.slot = 1;
    command.slotAudio = new juce::AudioBuffer<float>(1, 4410);
    for (int i = 0; i < 4410; ++i)
        command.slotAudio->setSample(
            0, i, 0.9f * (float) std::sin(2.0 * juce::MathConstants<double>::pi * 300.0 * i / 44100.0));
    command.slotAudioRate = 44100.0;
    processor.pushCommand(command);
}

struct MasterValues
{
    float low, mid, high, punch, volume;
};

// The same pad audio through two hosts fed the same blocks: one with the master bus bypassed
// (the bus's input) and one with it on (its output). Gains settle over `warmUp` silent samples
// before the transport starts.
struct MasterRun
{
    std::vector<float> input[2];
    std::vector<float> output[2];
};

MasterRun renderThroughTheMasterBus(double rate, const std::vector<int>& sizes, const MasterValues& values, int warmUp,
                                    int length)
{
    MasterRun run;
    for (const bool bypassed : { true, false })
    {
        PlayingHost fixture(rate, largest(sizes));
        auto& processor = fixture.processor;
        auto& host = fixture.host;
        processor.masterBusBypassed.store(bypassed);
        host.setParameter(*processor.parameters.masterLow, values.low);
        host.setParameter(*processor.parameters.masterMid, values.mid);
        host.setParameter(*processor.parameters.masterHigh, values.high);
        host.setParameter(*processor.parameters.masterPunch, values.punch);
        host.setParameter(*processor.parameters.masterVolume, values.volume);
        installTonePadAudio(processor);
        host.setParameter(*processor.parameters.pad, 2.0f);
        renderInBlocks(host, warmUp, sizes);
        EXPECT_EQ(processor.padAudio.slotAudioMode, 1);
        EXPECT_EQ(host.peak(), 0.0f) << "silent until the transport starts";

        host.clearOutput();
        host.transport().playing = true;
        renderInBlocks(host, length, sizes);
        for (int ch = 0; ch < 2; ++ch)
            (bypassed ? run.input : run.output)[ch] = host.channel(ch);
    }
    return run;
}
} // namespace

TEST(QuillonAudioProcessorAudio, AnEmptyBlockStillAppliesTheQueuedCommandsAndSendsTheChannels)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        PlayingHost fixture(rate, 4096);
        auto& processor = fixture.processor;
        installSilentPadAudio(processor, 6, 100);
        cuePad(processor, 3);
        processor.channelsDirty.store(true);
        const auto framesBefore = processor.engineHost.liveEngine.framesPerformed.load();

        const auto midi = fixture.host.processBlock(0);

        EXPECT_EQ(processor.engineHost.commandQueue.sizeApprox(), 0u) << rate;
        EXPECT_NE(processor.padAudio.slotAudio[6], nullptr) << rate;
        EXPECT_EQ(processor.player.playingBeat.load(), 3) << rate;
        EXPECT_FALSE(processor.channelsDirty.load()) << rate << ": the channels went out";
        EXPECT_EQ(processor.engineHost.liveEngine.framesPerformed.load(), framesBefore) << rate << ": no time passed";
        EXPECT_TRUE(midi.isEmpty());
        EXPECT_EQ(fixture.host.numCollected(), 0);
    }
}

TEST(QuillonAudioProcessorAudio, TrackAutomationLandsInTheBlockItArrivesInWhileTheMessageLoopNeverTurns)
{
    // An offline bounce: the host's thread moves the parameters between the blocks it renders, and
    // the message thread never gets to run the parameter tree's listener.
    PlayingHost fixture(44100.0, 512);
    auto& processor = fixture.processor;
    auto& p = processor.parameters;
    loadTrackTable(processor, 0, 1024, "-7 1 1024 1");
    playLoopingNote(processor, 0, 60.0);
    fixture.host.render(2048);

    // The pan is a bus value: panned hard right, the left side fades out within the same block.
    fixture.host.clearOutput();
    fixture.host.setParameter(*p.pan[0], 1.0f);
    fixture.host.processBlock(512);
    const auto& left = fixture.host.channel(0);
    ASSERT_EQ(left.size(), 512u);
    EXPECT_GT(std::abs(left.front()), 0.9f) << "the note sounds as the block starts";
    float tail = 0.0f;
    for (auto s = left.end() - 64; s != left.end(); ++s)
        tail = std::max(tail, std::abs(*s));
    EXPECT_LT(tail, 0.3f) << "the pan reached the engine at the block's start";

    // Every family of per-track value, one per block, held by the engine right after its block.
    struct Case
    {
        juce::RangedAudioParameter* parameter;
        float value;
        const char* channel;
    };
    const Case cases[] = {
        { p.volume[3], -6.0f, "volume4" },         { p.send3[0], 0.5f, "delay1" },
        { p.drive[5], 0.25f, "pitch6" },           { p.send2[2], 0.75f, "macroB3" },
        { p.pitch[11], -0.5f, "macroC12" },        { p.djFilter[7], -0.3f, "djfilter8" },
        { p.driveMode[1], 2.0f, "driveMode2" },    { p.bellQ[9], 2.0f, "bellq10" },
        { p.eqBands[2].gain[4], 3.0f, "hsgain5" }, { p.eqBands[3].q[0], 4.0f, "phq1" },
    };
    for (const auto& c : cases)
    {
        fixture.host.setParameter(*c.parameter, c.value);
        fixture.host.processBlock(64);
        EXPECT_FLOAT_EQ((float) engineChannel(processor, c.channel),
                        c.parameter->convertFrom0to1(c.parameter->getValue()))
            << c.channel;
    }

    // A long bounce: a volume that moves every block is never behind.
    for (int block = 0; block < 400; ++block)
    {
        const float decibels = -24.0f + (float) (block % 30);
        fixture.host.setParameter(*p.volume[6], decibels);
        fixture.host.processBlock(block % 2 == 0 ? 512 : 37);
        ASSERT_FLOAT_EQ((float) engineChannel(processor, "volume7"), p.volume[6]->get()) << "block " << block;
    }
}

TEST(QuillonAudioProcessorAudio, SwingAutomationLandsInTheBlockItArrivesInWhileTheMessageLoopNeverTurns)
{
    // An offline bounce of a MIDI hit on every step: the host moves Swing to 0.5 just before step 8
    // and no message-loop turn follows. Odd steps from step 9 on come 6,000 ticks (a quarter of a
    // step) late, and every step plays once.
    PlayingHost fixture(44100.0, 512);
    auto& processor = fixture.processor;
    // Through the project, which the engine's copy is made from again when the swing reaches it.
    processor.projectState->setTrackMidiRouted(0, true);
    processor.projectState->setTrackMidiChannel(0, 10);
    fillPad(processor, 0, 0, stepRange(0, 15));
    startPlayingPad(fixture, 0);

    const int changeAt = 86 * 512;
    ASSERT_LT(changeAt, firstSampleAt(8 * 24000LL));
    fixture.host.render(changeAt);
    fixture.host.setParameter(*processor.parameters.swing, 0.5f);
    fixture.host.render(2 * (int) barSamples - changeAt);

    auto due = [](juce::int64 steps) {
        std::vector<juce::int64> samples;
        for (juce::int64 step = 0; step < steps; ++step)
            samples.push_back(firstSampleAt(step * 24000 + (step >= 8 && step % 2 != 0 ? 6000 : 0)));
        return samples;
    };
    EXPECT_EQ(midiSamples(fixture.host, noteOnCh10), due(32));

    // The message thread's copy catches up later and changes nothing that plays.
    processor.timerCallback();
    fixture.host.render((int) barSamples);
    EXPECT_EQ(midiSamples(fixture.host, noteOnCh10), due(48));
}

TEST(QuillonAudioProcessorAudio, AtZeroDecibelsAndNoPunchTheMasterBusIsTheDelayedSaturationTimesTheVolume)
{
    struct Case
    {
        double rate;
        std::vector<int> sizes;
        float volume;
    };
    const Case cases[] = {
        { 44100.0, { 512 }, 0.0f },
        { 44100.0, { 1 }, -6.0f },
        { 48000.0, { 333, 0, 64 }, 6.0f },
        { 48000.0, { 4096, 0 }, -20.0f },
        { 96000.0, { 4096, 1, 0, 777 }, 0.0f },
        { 96000.0, { 128 }, -70.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first block " << c.sizes.front() << ", " << c.volume
                                        << " dB");
        const auto run = renderThroughTheMasterBus(c.rate, c.sizes, { 0.0f, 0.0f, 0.0f, 0.0f, c.volume }, 2000, 8000);
        const float gain = std::pow(10.0f, c.volume / 20.0f);
        float loudest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            ASSERT_EQ(run.output[ch].size(), 8000u);
            for (size_t i = 0; i < 8000; ++i)
            {
                const float in = i >= 63 ? run.input[ch][i - 63] : 0.0f;
                const float expected = std::tanh(1.5f * in) / 1.5f * gain;
                ASSERT_NEAR(run.output[ch][i], expected, 1e-6f) << ch << ":" << i;
                loudest = juce::jmax(loudest, std::abs(run.input[ch][i]));
            }
        }
        EXPECT_GT(loudest, 0.8f) << "the tone played, loud enough to saturate";
    }
}

TEST(QuillonAudioProcessorAudio, TheOfflineMasterPassIsTheLivePassShiftedBackByItsLatency)
{
    struct Case
    {
        double rate;
        std::vector<int> sizes;
        MasterValues values;
    };
    const Case cases[] = {
        { 44100.0, { 256 }, { 6.0f, -3.0f, 2.0f, 0.75f, 0.0f } },
        { 48000.0, { 4096, 0, 31 }, { -9.0f, 4.0f, 9.0f, 1.0f, -3.0f } },
        { 96000.0, { 1, 0, 1000 }, { 2.5f, 0.0f, -6.0f, 0.3f, 4.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first block " << c.sizes.front());
        // Long enough at every rate for the equaliser's gains to reach their targets in silence.
        const int warmUp = (int) (c.rate * 0.5);
        constexpr int length = 6000;
        const auto run = renderThroughTheMasterBus(c.rate, c.sizes, c.values, warmUp, length);

        auto left = run.input[0];
        auto right = run.input[1];
        MasterBus::applyMasterToBuffer(left.data(), right.data(), length, c.values.low, c.values.mid, c.values.high,
                                       c.values.punch, c.values.volume, c.rate);
        const auto latency = QuillonAudioProcessor::latencySamples;
        float loudest = 0.0f;
        for (int i = 0; i + latency < length; ++i)
        {
            ASSERT_NEAR(left[(size_t) i], run.output[0][(size_t) (i + latency)], 1e-5f) << i;
            ASSERT_NEAR(right[(size_t) i], run.output[1][(size_t) (i + latency)], 1e-5f) << i;
            loudest = juce::jmax(loudest, std::abs(left[(size_t) i]));
        }
        EXPECT_GT(loudest, 0.1f);
    }
}

TEST(QuillonAudioProcessorAudio, SamplesThatAreNotFiniteBecomeSilenceAtEveryRateAndBlockSize)
{
    struct Case
    {
        double rate;
        std::vector<int> sizes;
        bool masterBypassed;
    };
    const Case cases[] = {
        { 44100.0, { 4096, 0 }, false }, { 48000.0, { 1 }, true },       { 48000.0, { 333, 0, 17 }, false },
        { 96000.0, { 64 }, false },      { 96000.0, { 2048, 0 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, first block " << c.sizes.front());
        PlayingHost fixture(c.rate, largest(c.sizes));
        auto& processor = fixture.processor;
        processor.masterBusBypassed.store(c.masterBypassed);
        auto command = EngineCommand::make(EngineCommand::SetSlotAudio);
        command.slot = 3;
        command.slotAudio = new juce::AudioBuffer<float>(2, 1000);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 1000; ++i)
                command.slotAudio->setSample(ch, i,
                                             i % 97 == 5 ? std::numeric_limits<float>::quiet_NaN()
                                             : i % 89 == 7
                                                 ? (ch == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity()
                                                 : 0.5f);
        command.slotAudioRate = 44100.0;
        processor.pushCommand(command);
        fixture.host.setParameter(*processor.parameters.pad, 4.0f);
        renderInBlocks(fixture.host, 4096, c.sizes);
        fixture.host.transport().playing = true;
        fixture.host.clearOutput();
        renderInBlocks(fixture.host, 8192, c.sizes);

        int silenced = 0;
        float loudest = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (const float s : fixture.host.channel(ch))
            {
                ASSERT_TRUE(std::isfinite(s));
                loudest = juce::jmax(loudest, std::abs(s));
                silenced += s == 0.0f ? 1 : 0;
            }
        EXPECT_GT(loudest, 0.1f) << "the finite part plays";
        if (c.masterBypassed)
            EXPECT_GT(silenced, 0) << "the samples read from the bad ones are silenced";
        EXPECT_TRUE(std::isfinite(processor.outputLevel[0].load()));
        EXPECT_TRUE(std::isfinite(processor.outputLevel[1].load()));
    }
}
} // namespace quillon::test

namespace quillon::test
{
TEST(QuillonAudioProcessorAudio, KicksOnEveryQuarterSoundAtTheirFramesPlusTheMasterLatencyAt48kHz)
{
    constexpr double rate = 48000.0;
    constexpr int samplesPerQuarter = 24000; // 120 BPM
    PlayingHost fixture(rate, 480);
    auto& processor = fixture.processor;
    auto& host = fixture.host;
    processor.masterBusBypassed.store(false);
    // The factory kit, as a new instance loads it: track 1 is the kick.
    fillPad(processor, 0, 0, { 0, 4, 8, 12 });
    cuePad(processor, 0);
    host.render(4800);
    host.clearOutput();
    host.transport().playing = true;
    host.render(8 * samplesPerQuarter);

    // A hit starts with the engine's next control period of 32 frames at 44.1 kHz (up to 35 host
    // samples after its frame); reading between two engine frames, the voice's 0.5 ms de-click
    // rise and the sample's first rising frames add a few samples more before the onset shows.
    const int period = (int) std::ceil(32.0 * rate / 44100.0);
    constexpr int reading = 8;
    int earliest = INT_MAX, latest = INT_MIN;
    const auto onsets = repeatedOnsets(host.channel(0), samplesPerQuarter, 8);
    for (int quarter = 0; quarter < (int) onsets.size(); ++quarter)
    {
        const int due = quarter * samplesPerQuarter + QuillonAudioProcessor::latencySamples;
        EXPECT_GE(onsets[(size_t) quarter], due) << "quarter " << quarter;
        EXPECT_LE(onsets[(size_t) quarter], due + period + reading) << "quarter " << quarter;
        earliest = juce::jmin(earliest, onsets[(size_t) quarter] - due);
        latest = juce::jmax(latest, onsets[(size_t) quarter] - due);
    }
    ASSERT_EQ(onsets.size(), 8u);
    EXPECT_LE(latest - earliest, period + 1) << "the kicks spread over no more than one control period";
    EXPECT_GT(host.peak(), 0.1f) << "the kick is heard";
}

TEST(QuillonAudioProcessorAudio, AStateLoadedRightBeforeTheTransportStartsPlaysItsFirstHit)
{
    // A host that opens a project and bounces it at once starts its transport in the very first
    // block after the load: with the engine already running, and with the engine started by the
    // prepare that follows the load.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int samplesPerQuarter = 24000; // 120 BPM
    TemporaryUserFolder userFolder;
    juce::MemoryBlock state;
    {
        CapturedOutput quiet;
        HeadlessHost maker(rate, blockSize);
        fillPad(maker.processor(), 0, 0, { 0, 4, 8, 12 });
        maker.processor().getStateInformation(state);
    }

    const int period = (int) std::ceil(32.0 * rate / 44100.0);
    constexpr int reading = 8;
    for (const bool preparedBeforeTheLoad : { true, false })
    {
        SCOPED_TRACE(preparedBeforeTheLoad ? "engine running at the load" : "engine started after the load");
        CapturedOutput quiet;
        HeadlessHost host(rate, blockSize,
                          preparedBeforeTheLoad ? HeadlessHost::Preparation::prepared
                                                : HeadlessHost::Preparation::none);
        if (preparedBeforeTheLoad)
            host.processBlock(blockSize);
        host.processor().setStateInformation(state.getData(), (int) state.getSize());
        if (! preparedBeforeTheLoad)
            host.prepare(rate, blockSize);
        host.clearOutput();
        host.transport().playing = true;
        host.render(8 * samplesPerQuarter);
        quiet.finish();

        const auto onsets = repeatedOnsets(host.channel(0), samplesPerQuarter, 8);
        ASSERT_EQ(onsets.size(), 8u) << "the first kick is heard";
        for (int quarter = 0; quarter < 8; ++quarter)
        {
            const int due = quarter * samplesPerQuarter + QuillonAudioProcessor::latencySamples;
            EXPECT_GE(onsets[(size_t) quarter], due) << "quarter " << quarter;
            EXPECT_LE(onsets[(size_t) quarter], due + period + reading) << "quarter " << quarter;
        }
    }
}

TEST(QuillonAudioProcessorAudio, AfterWarmUpTheCallbackAllocatesNothingWhileADenseProjectPlays)
{
    struct Case
    {
        double rate;
        int blockSize;
        bool hostTransport;
    };
    const Case cases[] = {
        { 44100.0, 128, true },
        { 48000.0, 512, false },
        { 96000.0, 4096, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, blocks of " << c.blockSize);
        PlayingHost fixture(c.rate, c.blockSize);
        auto& processor = fixture.processor;
        auto& host = fixture.host;
        processor.masterBusBypassed.store(false);
        // Half the tracks go out as MIDI.
        for (int t = 0; t < kNumTracks; t += 2)
            routeTrackToMidi(processor, t, 1 + t);
        fillDenseProject(processor);
        if (c.hostTransport)
            host.transport().playing = true;
        else
        {
            processor.setSyncEnabled(false);
            processor.isPlaying.store(true);
        }

        // Warm-up: the commands, the first hits and the engine's first use of every table.
        host.renderSeconds(2.0);
        ASSERT_GT(host.peak(), 0.01f);

        juce::AudioBuffer<float> buffer(2, c.blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize(64 * 1024);
        auto preview = std::make_unique<preview::Clip>();
        preview->left.assign(20000, 0.1f);
        preview->right.assign(20000, 0.1f);
        processor.playPreviewClip(preview);

        int allocations = 0;
        int midiEvents = 0;
        const int blocks = (int) (6.0 * c.rate / c.blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            if (b % 50 == 25)
                midi.addEvent(juce::MidiMessage::noteOn(1, 40, (juce::uint8) 90), 3);
            if (b == blocks / 2)
                processor.previewPlayer.previewStopCount.fetch_add(1);
            processor.parameters.send1[3]->setValueNotifyingHost((float) (b % 7) / 7.0f);
            {
                ScopedAllocationCount count;
                const juce::ScopedLock lock(processor.getCallbackLock());
                processor.processBlock(buffer, midi);
                allocations += count.count();
            }
            midiEvents += midi.getNumEvents();
            auto& transport = host.transport();
            transport.ppqPosition += c.blockSize / c.rate * transport.bpm / 60.0;
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_GT(midiEvents, 100) << "the MIDI tracks played";
        processor.freeRetiredPreviewClips();
    }
}

TEST(QuillonAudioProcessorAudio, TheCallbackNeverWaitsForTheEngineOrSettingsLockOfAnotherThread)
{
    // Another thread holds the engine's lock (score strings, engine starts) and the settings lock
    // while a dense project with sends, LFOs, MIDI and the master plays a second: every block must
    // finish before that thread gives them up. It gives them up after 20 s at the latest, so a
    // callback that waited shows as blocks finished only after the release.
    PlayingHost fixture(48000.0, 256);
    auto& processor = fixture.processor;
    processor.masterBusBypassed.store(false);
    for (int t = 0; t < kNumTracks; t += 3)
        routeTrackToMidi(processor, t, 1 + t);
    fillDenseProject(processor);
    processor.setSyncEnabled(false);
    processor.isPlaying.store(true);
    fixture.host.renderSeconds(1.0);
    ASSERT_GT(fixture.host.peak(), 0.01f);

    std::atomic<bool> held { false }, blocksDone { false }, released { false };
    std::thread holder([&] {
        {
            const juce::ScopedLock engineLock(processor.engineHost.liveEngine.engineMutex);
            processor.settings.withUserSettings([&](quillon::SettingsFile&) {
                held = true;
                for (int i = 0; i < 20000 && ! blocksDone; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                released = true;
            });
        }
    });
    while (! held)
        std::this_thread::yield();

    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize(64 * 1024);
    float peak = 0.0f;
    for (int b = 0; b < 48000 / 256; ++b)
    {
        midi.clear();
        processor.processBlock(buffer, midi);
        peak = std::max(peak, buffer.getMagnitude(0, 256));
    }
    const bool finishedWhileHeld = ! released;
    blocksDone = true;
    holder.join();
    EXPECT_TRUE(finishedWhileHeld);
    EXPECT_GT(peak, 0.01f) << "the project played on";
}
} // namespace quillon::test
