#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Parameters.h"
#include "engine/TrackChannelNames.h"

// The one processor object of a plug-in instance: it owns the services and the sound engine and
// is driven by the host.
class QuillonAudioProcessor : public juce::AudioProcessor
{
public:
    explicit QuillonAudioProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout = {});
    ~QuillonAudioProcessor() override;

    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Korvanta"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    double getHostSampleRate() const noexcept { return hostSampleRate; }

    static constexpr int latencySamples = 63;

    // The host parameters; built before parameterState, which then owns them.
    Parameters parameters;
    juce::AudioProcessorValueTreeState parameterState;

    const quillon::TrackChannelNames trackChannelNames;

    // The per-user settings file; every access takes settingsLock.
    juce::ApplicationProperties settings;
    juce::CriticalSection settingsLock;

private:
    double hostSampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuillonAudioProcessor)
};
