#pragma once

#include <memory>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ProcessorPlayback.h"
#include "support/TestWavFiles.h"
#include "ui/instrument/InstrumentContainerView.h"
#include "ui/shell/theme/CustomLookAndFeel.h"

namespace quillon::test
{
// An instrument area on a running processor, inside a stand-in root view that hosts its popups,
// at the pad strip's place. Sample files are real WAVs in the temporary user folder.
struct InstrumentAreaRig
{
    InstrumentAreaRig()
    {
        samples.createDirectory();
        root.setSize(1074, 563);
        build();
    }

    void build()
    {
        area = std::make_unique<InstrumentContainerView>(processor, project, look, [this] { ++refusals; });
        area->popupHost = &root;
        root.addAndMakeVisible(*area);
        area->setBounds(588, 78, 452, 344);
    }

    // A short mono sine WAV at `rate` in the samples folder.
    juce::File wav(const juce::String& name, double rate = 44100.0, int channels = 1, double seconds = 0.1)
    {
        const auto file = samples.getChildFile(name);
        writeSineWav(file, rate, channels, (int) (rate * seconds), 440.0);
        return file;
    }

    // Gives the track `count` factory samples of its own, named "<track> <n>".
    void giveFactorySamples(int track, int count)
    {
        auto& list = processor.trackSamples.factorySamples[(size_t) track];
        list.clear();
        for (int i = 1; i <= count; ++i)
            list.add(wav(juce::String(track) + " " + juce::String(i) + ".wav"));
        processor.trackSamples.factorySampleCount[(size_t) track] = count;
    }

    // The file the track's current sample layer holds; empty when it plays nothing.
    juce::String playingFile(int track)
    {
        const std::lock_guard<RecursivePriorityMutex> lock(processor.trackSamples.layerPathLock);
        return processor.trackSamples
            .layerPaths[(size_t) track][(size_t) processor.trackSamples.trackLayer[(size_t) track]];
    }

    PlayingHost playing;
    QuillonAudioProcessor& processor = playing.processor;
    ProjectStateService& project = *processor.projectState;
    const juce::File samples = playing.userFolder.root().getChildFile("Test Samples");
    CustomLookAndFeel look;
    juce::Component root;
    int refusals = 0;
    std::unique_ptr<InstrumentContainerView> area;
};
} // namespace quillon::test
