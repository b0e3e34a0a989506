#include <gtest/gtest.h>

#include "engine/QuillonAudioProcessor.h"

TEST(QuillonAudioProcessor, AcceptsOnlyOneStereoOutputAndNoInput)
{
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
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.supported);
    }

    EXPECT_EQ(processor.getBusCount(true), 0);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_TRUE(processor.producesMidi());
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
}

TEST(QuillonAudioProcessor, PrepareReportsLatencyAndFallsBackTo44100)
{
    QuillonAudioProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    EXPECT_EQ(processor.getLatencySamples(), 63);
    EXPECT_EQ(processor.getHostSampleRate(), 48000.0);
    processor.prepareToPlay(0.0, 256);
    EXPECT_EQ(processor.getHostSampleRate(), 44100.0);
}
