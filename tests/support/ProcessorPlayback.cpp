/*
 * Makes a headless processor play known material and measures what comes out. A PlayingHost has
 * already run one block, so its engine is live; the helpers then change pads, push commands or
 * queue score events, and the sound appears in blocks processed afterwards. fillPad and
 * setPadLoopBars write to the project and send the pad themselves, while editPadTrack only calls
 * the project's editing method. loadTrackTable and playLoopingNote both use tableOf, so the note
 * plays the table that was loaded.
 */
#include "support/ProcessorPlayback.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"

namespace quillon::test
{
namespace
{
constexpr int testLayer = 7;

// Each track owns kNumSampleLayers consecutive table numbers, counted from 1: track 0 gives table
// 8 and track 1 gives kNumSampleLayers + 8.
int tableOf(int track) { return track * kNumSampleLayers + testLayer + 1; }
} // namespace

// Members are built in declaration order, so the temporary user folder and the output capture
// exist before the host, and the host before the reference to its processor.
PlayingHost::PlayingHost(double sampleRate, int blockSize) : host(sampleRate, blockSize), processor(host.processor())
{
    // These tests measure the sequence itself; the master bus has tests of its own.
    processor.masterBusBypassed.store(true);
    host.processBlock(blockSize);
    jassert(processor.engineHost.liveEngine.running.load());
    // Drops the start-up block, so collected sample 0 is the first one a test asks for.
    host.clearOutput();
    // Only the start-up is kept quiet: test failures must still be seen.
    quiet.finish();
}

void fillPad(QuillonAudioProcessor& processor, int pad, int track, const std::vector<int>& steps, int startBar,
             int endBar)
{
    auto& project = *processor.projectState;
    auto& events = project.getBeatSlot(pad).tracks[(size_t) track];
    // Replaces this track's hits; the pad's other tracks keep theirs.
    events.clear();
    for (const int step : steps)
    {
        BeatEventV3 e;
        e.step = step;
        events.push_back(e);
    }
    project.getBeat(pad).setProperty(keys::StartBeatKey, startBar, nullptr);
    project.getBeat(pad).setProperty(keys::EndBeatKey, endBar, nullptr);
    // Sent last, so that the engine gets the hits and the loop range together.
    processor.sendBeatToEngine(pad);
}

bool factorySoundsLoaded(QuillonAudioProcessor& processor)
{
    for (int t = 0; t < kNumTracks; ++t)
        if (processor.trackSamples.trackLayer[(size_t) t] != 0
            || processor.engineHost.liveEngine.tableFrames[t][0] <= 0)
            return false;
    return true;
}

void setPadLoopBars(QuillonAudioProcessor& processor, int pad, int startBar, int endBar)
{
    auto& project = *processor.projectState;
    project.getBeat(pad).setProperty(keys::StartBeatKey, startBar, nullptr);
    project.getBeat(pad).setProperty(keys::EndBeatKey, endBar, nullptr);
    processor.sendBeatToEngine(pad);
}

void editPadTrack(QuillonAudioProcessor& processor, int pad, int track, const BeatEventList& events)
{
    auto& project = *processor.projectState;
    BeatTracks tracks;
    // Only this track is filled in, and the { track } list below names it as the one to change.
    tracks[(size_t) track] = events;
    project.setBeatTracks(pad, project.getBeatSlot(pad).beatCount, { track }, LegacyBeatTracks {}, tracks,
                          StepSelection {});
}

void startPlayingPad(PlayingHost& fixture, int pad)
{
    // The cue is processed in a block while the transport stands still, and that block's output is
    // thrown away. Collected sample 0 then falls on position 0 of the transport.
    cuePad(fixture.processor, pad);
    fixture.host.processBlock(fixture.host.blockSize());
    fixture.host.clearOutput();
    auto& transport = fixture.host.transport();
    transport.bpm = 120.0;
    transport.ppqPosition = 0.0;
    transport.playing = true;
}

// A step lasts 24000 * 147 / 640 = 5512.5 samples, and adding 639 rounds up: step 1 gives 5513,
// step 2 gives 11025 and step 16 gives 88200. The 64-bit product is needed because an int would
// overflow from step 609.
int firstSampleOfStep(int step) { return (int) (((juce::int64) step * 24000 * 147 + 639) / 640); }

void cuePad(QuillonAudioProcessor& processor, int pad)
{
    auto command = EngineCommand::make(EngineCommand::CueBeat);
    command.beat = pad;
    processor.pushCommand(command);
}

void loadTrackTable(QuillonAudioProcessor& processor, int track, int frames, const juce::String& gen)
{
    // For track 0 and 1000 frames this reads "f 8 0 1000 " followed by gen. The same frame count
    // must go into tableFrames below.
    const auto statement = "f " + juce::String(tableOf(track)) + " 0 " + juce::String(frames) + " " + gen;
    processor.engineHost.liveEngine.queueScoreEvent(statement.toRawUTF8());
    processor.engineHost.liveEngine.tableFrames[track][testLayer] = frames;
    processor.trackSamples.trackLayer[(size_t) track] = testLayer;
}

void playLoopingNote(QuillonAudioProcessor& processor, int track, double seconds)
{
    // Velocity 1, the whole table, looping; no locks.
    juce::String statement;
    // Track 0 plays on instrument 2. The loop below adds one zero for each lock parameter, so the
    // statement grows with kNumLockParameters.
    statement << "i " << (track + 2) << " 0 " << seconds << " 1 " << tableOf(track) << " 0 0 0 1 0";
    for (int lock = 0; lock < kNumLockParameters; ++lock)
        statement << " 0";
    processor.engineHost.liveEngine.queueScoreEvent(statement.toRawUTF8());
}

double engineChannel(QuillonAudioProcessor& processor, const char* name)
{
    int error = 0;
    return csoundGetControlChannel(processor.engineHost.liveEngine.instance(), name, &error);
}

std::vector<juce::int64> midiSamples(const HeadlessHost& host, int status)
{
    std::vector<juce::int64> samples;
    // Compares the whole status byte, channel included: 0x90 finds note-ons on channel 1 only.
    for (const auto& m : host.midiOutput())
        if (m.message.getRawDataSize() >= 1 && m.message.getRawData()[0] == status)
            samples.push_back(m.samplePosition);
    return samples;
}

double measuredFrequency(const HeadlessHost& host)
{
    const auto& left = host.channel(0);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < left.size(); ++i)
    {
        if (left[i - 1] < 0.0f && left[i] >= 0.0f)
        {
            // Interpolates between the two samples for a position finer than one sample: -0.25
            // followed by 0.75 crosses a quarter of the way along.
            const double at = (double) (i - 1) + left[i - 1] / (double) (left[i - 1] - left[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 cycles: crossings at 100, 200 and 300 at 44100 Hz give 2 * 44100 /
    // 200 = 441. With fewer than two there is no cycle to measure and the result is 0.
    return crossings > 1 ? (crossings - 1) * host.sampleRate() / (last - first) : 0.0;
}
} // namespace quillon::test
