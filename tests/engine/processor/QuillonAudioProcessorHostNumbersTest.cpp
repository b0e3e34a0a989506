// A host's tempo and position as a careless or broken host reports them: numbers the sequencer
// cannot play are no position at all, so the beat goes on from the last good one, every block does
// its usual work without allocating, and the beat plays on when sane numbers return.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/AllocationCounter.h"
#include "support/EventBuilders.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
constexpr double rate = 44100.0;
constexpr int hostBlockSize = 512;
constexpr double bpm = 120.0;
constexpr double quartersPerBlock = hostBlockSize / rate * bpm / 60.0;
constexpr int hostNoteOnCh10 = 0x99;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// What the host reports in the blocks it gets wrong; the real transport goes on at 120 BPM.
struct BadNumbers
{
    const char* name;
    double bpm = bpm;
    std::optional<double> ppq; // none: the real position
    bool looping = false;
    double loopStart = 0.0, loopEnd = 0.0;
};
} // namespace

TEST(QuillonAudioProcessorHostNumbers, TempiAndPositionsTheSequencerCannotPlayAreNoPositionForTheirBlock)
{
    // Every step of a one-bar pad on a MIDI track and on an engine track, so that a hit fired where
    // none is due shows as a note and as an allocation in the engine.
    PlayingHost fixture(rate, hostBlockSize);
    auto& processor = fixture.processor;
    auto& host = fixture.host;
    processor.onDidChangeTrackMidiRouting(0, 1);
    processor.onDidChangeTrackMidiChannel(0, 10);
    fillPad(processor, 0, 0, stepRange(0, 15));
    fillPad(processor, 0, 2, stepRange(0, 15));
    startPlayingPad(fixture, 0);

    const BadNumbers cases[] = {
        { "tempo NaN", nan },
        { "tempo +inf", inf },
        { "tempo -inf", -inf },
        { "tempo 1e7", 1e7 },
        { "tempo 1e30", 1e30 },
        { "tempo 0", 0.0 },
        { "tempo -120", -120.0 },
        { "tempo 1e-30", 1e-30 },
        { "tempo 1000", 1000.0 },
        { "position NaN", bpm, nan },
        { "position +inf", bpm, inf },
        { "position -inf", bpm, -inf },
        { "position 1e30", bpm, 1e30 },
        { "position -1e30", bpm, -1e30 },
        { "loop from -inf", bpm, {}, true, -inf, 1.0 },
        { "loop to NaN", bpm, {}, true, 0.0, nan },
    };

    juce::AudioBuffer<float> buffer(2, hostBlockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(64 * 1024);
    auto& reported = host.transport();
    double ppq = 0.0;
    juce::int64 block = 0;
    std::vector<juce::int64> noteOns;
    // One block as the host reports it: sane, or with the case's numbers. Every other block comes
    // without a position, as some hosts send them, so the plug-in carries the position on itself.
    auto play = [&](const BadNumbers* bad) {
        reported.reportsPosition = block % 2 == 0;
        reported.bpm = bad != nullptr ? bad->bpm : bpm;
        reported.ppqPosition = bad != nullptr && bad->ppq.has_value() ? *bad->ppq : ppq;
        reported.looping = bad != nullptr && bad->looping;
        reported.loopStartPpq = bad != nullptr ? bad->loopStart : 0.0;
        reported.loopEndPpq = bad != nullptr ? bad->loopEnd : 0.0;
        midi.clear();
        int allocations = 0;
        {
            ScopedAllocationCount count;
            const juce::ScopedLock lock(processor.getCallbackLock());
            processor.processBlock(buffer, midi);
            allocations = count.count();
        }
        for (const auto metadata : midi)
            if (metadata.getMessage().getRawData()[0] == hostNoteOnCh10)
                noteOns.push_back(block * hostBlockSize + metadata.samplePosition);
        ++block;
        ppq += quartersPerBlock;
        return allocations;
    };

    // Warm-up: the first hits and the engine's first use of its tables.
    while (block * hostBlockSize < 2 * samplesPerBarAt120)
        play(nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Half a bar of the case's numbers, then half a bar of sane ones.
        const auto notesBefore = noteOns.size();
        for (int b = 0; b < 86; ++b)
        {
            ASSERT_EQ(play(&c), 0) << "block " << b;
            ASSERT_LE(noteOns.size() - notesBefore, 9u) << "more hits than half a bar holds, block " << b;
        }
        for (int b = 0; b < 86; ++b)
            ASSERT_EQ(play(nullptr), 0) << "sane block " << b;
    }

    // Every step played once at its sample, through the bad numbers and after them, as if the host
    // had never reported them.
    std::vector<juce::int64> due;
    for (int step = 0; firstSampleOfStep(step) < block * hostBlockSize; ++step)
        due.push_back(firstSampleOfStep(step));
    EXPECT_EQ(noteOns, due);
    EXPECT_TRUE(processor.isPlaying.load());
    EXPECT_FLOAT_EQ((float) engineChannel(processor, "tempo"), 120.0f);
}
} // namespace quillon::test
