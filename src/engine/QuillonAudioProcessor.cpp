/*
 * Presents the plug-in to the host as a processor with a stereo output, no saved state and a
 * generic parameter editor. Construction opens the per-user settings under settingsLock, and
 * createEditor later reads the stored window bounds through the same lock. prepareToPlay records
 * the host rate and reports the latency; each processBlock call then leaves silence and an empty
 * MIDI buffer.
 */
#include "engine/QuillonAudioProcessor.h"

#include "engine/EditorSizing.h"
#include "engine/SettingsStore.h"

#include <string>

// parameters must be built from layout before the initialiser of parameterState moves from it; the
// order of the members in the class decides this, not the order written here.
QuillonAudioProcessor::QuillonAudioProcessor(juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(layout),
      parameterState(*this, nullptr, "parameterState", std::move(layout)),
      trackChannelNames(quillon::makeTrackChannelNames())
{
    {
        const juce::ScopedLock lock(settingsLock);
        quillon::openSettingsStore(settings);
    }

    std::fputs("Starting Quillon\n", stderr);
    std::fflush(stderr);
}

QuillonAudioProcessor::~QuillonAudioProcessor() = default;

void QuillonAudioProcessor::prepareToPlay(double sampleRate, int)
{
    const auto line = "The sample rate is " + std::to_string(sampleRate) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);

    // A rate of zero or below becomes 44100, so getHostSampleRate stays positive: 48000 is kept, 0
    // gives 44100.
    hostSampleRate = sampleRate > 0.0 ? sampleRate : 44100.0;
    setLatencySamples(latencySamples);
}

void QuillonAudioProcessor::releaseResources() {}

bool QuillonAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Only the output matters: a host that offers an input gets it ignored, not refused.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void QuillonAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // The buffer can arrive holding input or old samples, which would otherwise be heard.
    buffer.clear();
    midi.clear();
}

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    namespace sizing = quillon::editorsizing;
    auto editor = std::make_unique<juce::GenericAudioProcessorEditor>(*this);
    editor->setResizable(true, true);
    editor->setResizeLimits(sizing::kMinWidth, sizing::kMinHeight, sizing::kMaxWidth, sizing::kMaxHeight);
    // The constrainer can be null, and the editor then has no fixed aspect ratio.
    if (auto* constrainer = editor->getConstrainer())
        constrainer->setFixedAspectRatio(sizing::kAspectRatio);
    const auto bounds = sizing::storedEditorBounds(settings, settingsLock);
    editor->setSize(bounds.getWidth(), bounds.getHeight());
    // Ownership passes to the caller here; until then an exception would still delete the editor.
    return editor.release();
}

void QuillonAudioProcessor::getStateInformation(juce::MemoryBlock&) {}

void QuillonAudioProcessor::setStateInformation(const void*, int) {}

// The plug-in formats create the processor through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillonAudioProcessor();
}
