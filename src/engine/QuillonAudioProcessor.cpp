#include "engine/QuillonAudioProcessor.h"

QuillonAudioProcessor::QuillonAudioProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
    std::fputs("Starting Quillon\n", stderr);
    std::fflush(stderr);
}

QuillonAudioProcessor::~QuillonAudioProcessor() = default;

void QuillonAudioProcessor::prepareToPlay(double sampleRate, int)
{
    hostSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    setLatencySamples(latencySamples);
}

void QuillonAudioProcessor::releaseResources() {}

bool QuillonAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return layouts.inputBuses.isEmpty() && layouts.outputBuses.size() == 1
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void QuillonAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}

void QuillonAudioProcessor::getStateInformation(juce::MemoryBlock&) {}

void QuillonAudioProcessor::setStateInformation(const void*, int) {}

// The plug-in formats create the processor through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillonAudioProcessor();
}
