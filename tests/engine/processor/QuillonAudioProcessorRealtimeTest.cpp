#include <gtest/gtest.h>

#include <cmath>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/HeadlessHost.h"
#include "support/ProcessorPlayback.h"
#include "support/RealtimeAudioThread.h"
#include "support/RealtimeHostLife.h"
#include "support/TemporaryUserFolder.h"
#include "support/TestWavFiles.h"

namespace quillon::test
{
namespace
{
// The first sample louder than -40 dBFS, or -1.
int firstOnset(const std::vector<float>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) > 0.01f)
            return (int) i;
    return -1;
}

std::vector<int> everyStep() { return { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }; }
} // namespace

// A host's life with the plug-in at 48 kHz / 256 frames: activation, the engine reloaded while
// playing, then every factory preset loaded while playing, the message loop running throughout.
// The audio thread must never allocate or open a file (the figures of its block times come from
// the realtime benchmark).
TEST(QuillonAudioProcessorRealtime, NoBlockAllocatesOrOpensAFileFromActivationThroughReloadAndEveryFactoryPreset)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host(48000.0, 256, HeadlessHost::Preparation::none);
    auto& processor = host.processor();
    RealtimeAudioThread audio(processor, 48000.0, 256);
    const auto life = playHostLife(host, audio, 48000.0, 256);
    quiet.finish();
    ASSERT_TRUE(life.reloaded);
    ASSERT_EQ(life.presetsLoaded, PresetService::numFactoryPresets);

    int failures = 0, soundingPresetBlocks = 0;
    for (int b = 0; b < audio.blocksPlayed(); ++b)
    {
        const auto& block = audio.blocks()[(size_t) b];
        if ((block.allocations > 0 || block.fileOpens > 0) && ++failures <= 10)
            ADD_FAILURE() << "block " << b << " (" << realtimePhaseName(block.phase) << "): " << block.allocations
                          << " allocations, " << block.fileOpens << " file opens";
        if (block.phase == RealtimePhase::presetLoads && block.peak > 0.001f)
            ++soundingPresetBlocks;
    }
    EXPECT_EQ(failures, 0);
    // The engine really ran before and after the reload, and the presets were heard.
    EXPECT_GT(life.performedBeforeReload, 0);
    EXPECT_GT(life.performedAfterReload, life.performedBeforeReload);
    EXPECT_GT(soundingPresetBlocks, 13 * 10);
}

TEST(QuillonAudioProcessorRealtime, TheFirstHitDueOnceTheEngineIsReadySoundsAtItsFrame)
{
    // Where the step-0 hit sounds when the engine has long been running.
    PlayingHost warm;
    fillPad(warm.processor, 0, 0, { 0, 4 });
    startPlayingPad(warm, 0);
    warm.host.render(firstSampleOfStep(2));
    const int expected = firstOnset(warm.host.channel(0));
    ASSERT_GE(expected, 0);
    ASSERT_LT(expected, firstSampleOfStep(1));

    // The same with the transport playing from the first block after activation, when the engine
    // and its samples have only just been handed over.
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost fresh(44100.0, 512, HeadlessHost::Preparation::none);
    fresh.processor().masterBusBypassed.store(true);
    fillPad(fresh.processor(), 0, 0, { 0, 4 });
    cuePad(fresh.processor(), 0);
    fresh.transport().playing = true;
    fresh.prepare(44100.0, 512);
    quiet.finish();
    fresh.render(firstSampleOfStep(2));
    EXPECT_EQ(firstOnset(fresh.channel(0)), expected);
}

TEST(QuillonAudioProcessorRealtime, AProjectLoadedWhilePlayingSoundsFromTheNextStepWithItsOwnSamples)
{
    PlayingHost playing;
    const auto tone = playing.userFolder.root().getChildFile("tone.wav");
    ASSERT_TRUE(writeSineWav(tone, 44100.0, 2, 4410, 440.0));

    // The project to load: track 1 plays a 440 Hz tone of its own on every step.
    juce::MemoryBlock project;
    {
        HeadlessHost other(44100.0, 512, HeadlessHost::Preparation::none);
        auto& processor = other.processor();
        processor.trackSamples.customKitOption[0] = 0;
        processor.trackSamples.customKitPath[0] = tone.getFullPathName();
        fillPad(processor, 0, 0, everyStep());
        processor.getStateInformation(project);
    }

    // Playing the factory kick on every step; the load comes half-way through step 5.
    fillPad(playing.processor, 0, 0, everyStep());
    startPlayingPad(playing, 0);
    int rendered = 0; // samples since the transport started
    auto renderTo = [&](int sample) {
        playing.host.render(sample - rendered);
        rendered = sample;
    };
    auto frequencyAtStep = [&](int step) {
        renderTo(firstSampleOfStep(step));
        playing.host.clearOutput();
        renderTo(firstSampleOfStep(step) + 2000);
        return measuredFrequency(playing.host);
    };

    const double before = frequencyAtStep(5);
    renderTo((firstSampleOfStep(5) + firstSampleOfStep(6)) / 2);
    playing.processor.setStateInformation(project.getData(), (int) project.getSize());
    const double next = frequencyAtStep(6), later = frequencyAtStep(7);

    EXPECT_GT(std::abs(before - 440.0), 50.0) << "the kick played before the load";
    EXPECT_NEAR(next, 440.0, 5.0);
    EXPECT_NEAR(later, 440.0, 5.0);
}
} // namespace quillon::test
