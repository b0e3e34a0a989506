/*
 * Checks what a host sees of the processor before any audio block runs: the bus layouts it takes,
 * its fixed properties, its stderr messages, and what a prepare call does to latency and host
 * rate. Each test makes its temporary user folder before the processor, so the folder outlives it.
 * Stderr checks need their capture in place before the call that writes.
 */
#include <gtest/gtest.h>

#include "engine/QuillonAudioProcessor.h"
#include "support/StderrCapture.h"
#include "support/TemporaryUserFolder.h"

TEST(QuillonAudioProcessor, AcceptsOnlyOneStereoOutputAndNoInput)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    struct Case { juce::Array<Set> inputs, outputs; bool supported; };
    const Case cases[] = {
        { {}, { Set::stereo() }, true },
        { {}, { Set::mono() }, false },
        { {}, { Set::create5point1() }, false },
        { { Set::stereo() }, { Set::stereo() }, false },
        { {}, { Set::stereo(), Set::stereo() }, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        // JUCE compares the bus counts first and asks isBusesLayoutSupported only when they match.
        // The stereo input and the second stereo output therefore fail on count, mono and 5.1 on
        // their channel set.
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.supported);
    }

    EXPECT_EQ(processor.getBusCount(true), 0);
    // Must stop the test on failure, as the next line dereferences bus 0.
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_TRUE(processor.producesMidi());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
}

// Calls the processor's own check directly, without JUCE's count comparison. Stereo in with stereo
// out therefore passes here, although the test above sees the same layout refused.
TEST(QuillonAudioProcessor, OnlyTheMainOutputDecidesTheLayout)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    struct Case { juce::Array<Set> inputs; Set output; bool supported; };
    const Case cases[] = {
        { {}, Set::stereo(), true },
        { { Set::mono() }, Set::stereo(), true },
        { { Set::stereo() }, Set::stereo(), true },
        { {}, Set::mono(), false },
        { { Set::stereo() }, Set::mono(), false },
        { {}, Set::create5point1(), false },
        { {}, Set::disabled(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses.add(c.output);
        EXPECT_EQ(processor.isBusesLayoutSupported(layout), c.supported) << c.output.getDescription();
    }
}

TEST(QuillonAudioProcessor, ConstructionAnnouncesItselfAndReportsNoLatency)
{
    quillon::test::TemporaryUserFolder userFolder;
    quillon::test::StderrCapture capture;
    QuillonAudioProcessor processor;
    EXPECT_EQ(processor.getLatencySamples(), 0);
    EXPECT_TRUE(capture.text().contains("Starting Quillon\n"));
    EXPECT_EQ(processor.getName(), "Korvanta");
}

TEST(QuillonAudioProcessor, PrepareWritesTheSampleRateLine)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;

    struct Case { double rate; const char* line; };
    const Case cases[] = {
        { 44100.0, "The sample rate is 44100.000000\n" },
        { 88200.5, "The sample rate is 88200.500000\n" },
        { 0.0, "The sample rate is 0.000000\n" },
    };
    for (const auto& c : cases)
    {
        // A new capture for each case keeps earlier lines out, so equality shows that a prepare
        // writes this one line and nothing else. A rate of 0 is printed as given, not as the
        // fallback rate.
        quillon::test::StderrCapture capture;
        processor.prepareToPlay(c.rate, 128);
        EXPECT_EQ(capture.text(), c.line);
    }
}

TEST(QuillonAudioProcessor, PrepareReportsLatencyAndFallsBackTo44100)
{
    quillon::test::TemporaryUserFolder userFolder;
    QuillonAudioProcessor processor;
    EXPECT_EQ(processor.getLatencySamples(), 0);
    processor.prepareToPlay(48000.0, 256);
    EXPECT_EQ(processor.getLatencySamples(), 63);
    EXPECT_EQ(processor.getHostSampleRate(), 48000.0);
    // A rate of 0 must neither be stored nor leave the earlier 48000 in place.
    processor.prepareToPlay(0.0, 256);
    EXPECT_EQ(processor.getHostSampleRate(), 44100.0);
}
