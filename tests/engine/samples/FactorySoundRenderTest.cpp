// The factory sounds through the real engine and the audio callback: every track's hit is heard,
// starts within one engine control period of its step and never goes past full scale, before and
// after the master bus.
#include <gtest/gtest.h>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/EventBuilders.h"
#include "support/OutputChecks.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
constexpr int controlPeriod = 32;
// -40 dBFS: a hit quieter than this is lost in a mix.
constexpr float audibleLevel = 0.01f;

// Track t plays once, at full velocity, on step t of a one-bar loop of pad 0.
void fillEveryTrackOnce(QuillonAudioProcessor& processor)
{
    setPadLoopBars(processor, 0, 0, 0);
    for (int t = 0; t < kNumTracks; ++t)
        editPadTrack(processor, 0, t, { hit(t, 127) });
}

// Plays the bar once from the start and lets its sounds ring out.
void renderOneBarAndTail(PlayingHost& fixture)
{
    startPlayingPad(fixture, 0);
    fixture.host.render(samplesPerBarAt120);
    fixture.host.transport().playing = false;
    fixture.host.renderSeconds(3.0);
}

// Waits, stopped, until the engine is silent, so the next render starts from silence.
bool ringOut(PlayingHost& fixture)
{
    fixture.host.transport().playing = false;
    for (int i = 0; i < 40; ++i)
    {
        fixture.host.clearOutput();
        fixture.host.renderSeconds(0.25);
        if (fixture.host.peak() == 0.0f)
            return true;
    }
    return false;
}

void soloThroughTheProject(QuillonAudioProcessor& processor, int solo)
{
    for (int t = 0; t < kNumTracks; ++t)
        processor.projectState->setTrackMute(t, t != solo);
}

// Where the hit of `track` must first sound: its step, plus the silence at the head of its
// sample, plus a fixed delay; the engine may start it anywhere inside the control period.
struct Window
{
    int from;
    int to;
};
Window onsetWindow(QuillonAudioProcessor& processor, int track, int step, int delay)
{
    const int lead =
        firstSoundingFrame(processor.formatManager, juce::File(processor.trackSamples.layerPaths[(size_t) track][0]));
    const int from = firstSampleOfStep(step) + delay + lead;
    return { from, from + controlPeriod };
}
} // namespace

TEST(FactorySoundRender, EveryTrackIsHeardOnItsStepWithinAControlPeriodAndNoSampleGoesPastFullScale)
{
    PlayingHost fixture;
    auto& processor = fixture.processor;
    ASSERT_TRUE(factorySoundsLoaded(processor));
    fillEveryTrackOnce(processor);

    for (int t = 0; t < kNumTracks; ++t)
    {
        SCOPED_TRACE("track " + std::to_string(t + 1) + ", "
                     + processor.trackSamples.layerPaths[(size_t) t][0].toStdString());
        ASSERT_TRUE(ringOut(fixture));
        soloThroughTheProject(processor, t);
        renderOneBarAndTail(fixture);

        const auto expected = onsetWindow(processor, t, t, 0);
        const int onset = firstSampleAbove(fixture.host, 0.0f, 0, fixture.host.numCollected());
        EXPECT_GE(onset, expected.from);
        EXPECT_LT(onset, expected.to);
        EXPECT_GT(fixture.host.peak(), audibleLevel) << "not heard";
        // The engine scales every sample to full scale; a full-velocity hit reaches it, no more.
        EXPECT_LE(fixture.host.peak(), 1.0f);
        EXPECT_TRUE(allFinite(fixture.host));
    }
}

TEST(FactorySoundRender, AfterTheMasterBusTheMixComesOneLatencyLaterBelowFullScale)
{
    PlayingHost fixture;
    auto& processor = fixture.processor;
    processor.masterBusBypassed.store(false);
    ASSERT_TRUE(factorySoundsLoaded(processor));
    fillEveryTrackOnce(processor);
    ASSERT_TRUE(ringOut(fixture));

    renderOneBarAndTail(fixture);
    ASSERT_TRUE(allFinite(fixture.host));
    EXPECT_LT(fixture.host.peak(), 1.0f);
    const auto expected = onsetWindow(processor, 0, 0, QuillonAudioProcessor::latencySamples);
    const int onset = firstSampleAbove(fixture.host, 0.0f, 0, fixture.host.numCollected());
    EXPECT_GE(onset, expected.from);
    EXPECT_LT(onset, expected.to);
}
} // namespace quillon::test
