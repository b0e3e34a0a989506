#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "engine/processor/QuillonAudioProcessor.h"
#include "model/Keys.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/ListeningFolder.h"
#include "support/MessageLoop.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

// Generate on pad 1, then play it through the host with the real engine and the factory sounds,
// and keep what it sounded like as a WAV per genre (in build/listening/generated pads/).
//
// Disabled until the processor plays pads (engine sync, sequencer in the audio callback and track
// samples); run it with --gtest_also_run_disabled_tests --gtest_filter='GenerateAndPlay.*'.
namespace quillon::test
{
namespace
{
bool engineIsReady(QuillonAudioProcessor& processor)
{
    const std::lock_guard<RecursivePriorityMutex> lock(processor.engineHost.engineReadyLock);
    return processor.engineHost.engineReady;
}

void writeWav(const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    ASSERT_TRUE(writeAudioFile(file, audio, rate, 16));
}

double barRms(const juce::AudioBuffer<float>& audio, int bar, int samplesPerBar)
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = bar * samplesPerBar; i < (bar + 1) * samplesPerBar; ++i)
            sum += (double) audio.getSample(ch, i) * audio.getSample(ch, i);
    return std::sqrt(sum / (2.0 * samplesPerBar));
}
} // namespace

TEST(GenerateAndPlay, EveryGenreRendersAnAudiblePadWithTheFactorySounds)
{
    const auto folder = listeningFolder("generated pads");
    constexpr double rate = 44100.0;
    constexpr double bpm = 120.0;
    const int samplesPerBar = (int) std::lround(rate * 60.0 / bpm * 4.0);

    for (const auto* genre : { "Hip-Hop", "Techno", "Drum'n'Bass", "Random", "Mixed" })
    {
        SCOPED_TRACE(genre);
        TemporaryUserFolder userFolder;
        std::unique_ptr<HeadlessHost> started;
        {
            CapturedOutput quiet; // the engine prints its whole score when it starts
            started = std::make_unique<HeadlessHost>(rate, 512);
        }
        auto& host = *started;
        auto& processor = host.processor();
        auto& project = *processor.projectState;
        ASSERT_TRUE(runMessageLoopUntil([&] { return engineIsReady(processor); }, 20000));

        project.getPrompt(project.getSelectedPrompt()).setProperty(keys::PromptGenre, genre, nullptr);
        project.setSelectedBeat(1);
        ASSERT_TRUE(processor.beatGeneration.requestGenerate());
        ASSERT_TRUE(
            runMessageLoopUntil([&] { return ! processor.beatGeneration.generator->isGenerationPending(); }, 10000));
        drainMessages();
        processor.syncSelectedBeat();

        auto& transport = host.transport();
        transport.bpm = bpm;
        transport.ppqPosition = 0.0;
        transport.playing = true;
        host.render(8 * samplesPerBar);

        const auto audio = host.output();
        const auto name =
            juce::String("Generate_")
            + juce::String(genre).retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-");
        writeWav(folder.getChildFile(name + ".wav"), audio, rate);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_TRUE(std::isfinite(audio.getSample(ch, i)));
        EXPECT_GT(host.peak(), 0.05f);
        EXPECT_LT(host.peak(), 1.0f) << "the beat clips";
        // Every bar of a generated beat plays something.
        for (int bar = 0; bar < 8; ++bar)
            EXPECT_GT(barRms(audio, bar, samplesPerBar), 1.0e-3) << "bar " << bar;
    }
}
} // namespace quillon::test
