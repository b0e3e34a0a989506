// A stopped, silent engine rests: it leaves its control periods out and the output is exact
// silence, until something reaches it; what it plays then is what it would have played had it
// performed every period.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/processor/QuillonAudioProcessor.h"
#include "support/ProcessorPlayback.h"

namespace quillon::test
{
namespace
{
// Longer than the engine must stay idle before it rests.
constexpr double secondsToFallIdle = 2.5;

float peakOf(const std::vector<float>& samples, size_t from, size_t to)
{
    float peak = 0.0f;
    for (auto i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

int64_t performed(QuillonAudioProcessor& processor) { return processor.engineHost.liveEngine.periodsPerformed.load(); }

// Runs `scenario` on a playing host with the engine's rest allowed or not, and returns its output
// (both channels, one after the other).
std::vector<float> runWithRest(bool rest, double rate, int blockSize, const std::function<void(PlayingHost&)>& scenario)
{
    PlayingHost fixture(rate, blockSize);
    fixture.processor.engineHost.liveEngine.restWhenIdle.store(rest);
    scenario(fixture);
    auto out = fixture.host.channel(0);
    const auto& right = fixture.host.channel(1);
    out.insert(out.end(), right.begin(), right.end());
    return out;
}
} // namespace

TEST(IdleEngine, StoppedAndSilentItPerformsNoPeriodAndOutputsExactSilence)
{
    struct Case
    {
        double rate;
        int blockSize;
        // Some hosts (LV2 ones) move the position on while their transport stands.
        bool positionMovesWhileStopped;
    };
    const Case cases[] = {
        { 44100.0, 512, false }, { 48000.0, 64, false }, { 96000.0, 256, false },
        { 22050.0, 100, false }, { 48000.0, 256, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(c.positionMovesWhileStopped);
        PlayingHost fixture(c.rate, c.blockSize);
        auto& engine = fixture.processor.engineHost.liveEngine;
        const auto play = [&](double seconds) {
            for (int b = 0; b < (int) (seconds * c.rate / c.blockSize); ++b)
            {
                if (c.positionMovesWhileStopped)
                    fixture.host.transport().ppqPosition += c.blockSize / c.rate * 2.0;
                fixture.host.processBlock(c.blockSize);
            }
        };

        play(secondsToFallIdle);
        const auto periods = performed(fixture.processor);
        const auto frames = engine.framesPerformed.load();
        fixture.host.clearOutput();

        play(3.0);
        EXPECT_EQ(performed(fixture.processor), periods);
        EXPECT_EQ(fixture.host.peak(), 0.0f);
        // The frame count goes on as if the periods were performed: reservations of sample layers
        // still run out while the engine rests.
        EXPECT_NEAR((double) (engine.framesPerformed.load() - frames), 3.0 * Csound::engineRate, 2.0 * c.blockSize);
    }
}

// Whatever reaches the resting engine is performed in the block it arrives in, exactly as by an
// engine that performed every period: a note (the audition, or the transport), a tail after a stop,
// a setting changed before a note.
TEST(IdleEngine, WhatFollowsARestSoundsAsIfEveryPeriodHadBeenPerformed)
{
    const auto sendOnTrack0 = [](PlayingHost& f) {
        f.host.setParameter(*f.processor.parameters.send1[0], f.processor.parameters.send1[0]->range.end);
    };
    struct Case
    {
        const char* name;
        double rate;
        int blockSize;
        std::function<void(PlayingHost&)> scenario;
        // Where the sound must start, in seconds: it is heard at once, not after the rest's stretch.
        double soundsBy;
    };
    const Case cases[] = {
        { "an audition after idling", 48000.0, 256,
          [](PlayingHost& f) {
              f.host.renderSeconds(secondsToFallIdle);
              f.processor.auditionTrack(0);
              f.host.renderSeconds(1.0);
          },
          secondsToFallIdle + 0.02 },
        { "the transport after idling", 44100.0, 512,
          [](PlayingHost& f) {
              fillPad(f.processor, 0, 0, { 0, 4, 8, 12 });
              f.host.renderSeconds(secondsToFallIdle);
              startPlayingPad(f, 0);
              f.host.renderSeconds(1.0);
          },
          0.02 },
        { "the transport after idling, resampled", 48000.0, 1024,
          [](PlayingHost& f) {
              fillPad(f.processor, 0, 0, { 0, 3, 8, 13 });
              f.host.renderSeconds(secondsToFallIdle);
              startPlayingPad(f, 0);
              f.host.renderSeconds(4.0);
          },
          0.02 },
        { "a reverb tail after a stop, then idling and an audition", 48000.0, 128,
          [&](PlayingHost& f) {
              sendOnTrack0(f);
              fillPad(f.processor, 0, 0, { 0, 4, 8, 12 });
              startPlayingPad(f, 0);
              f.host.renderSeconds(1.0);
              f.host.transport().playing = false;
              f.host.renderSeconds(8.0);
              f.processor.auditionTrack(0);
              f.host.renderSeconds(1.0);
          },
          0.02 },
        { "a setting changed while resting, then an audition", 44100.0, 64,
          [&](PlayingHost& f) {
              f.host.renderSeconds(secondsToFallIdle);
              sendOnTrack0(f);
              f.host.renderSeconds(0.5);
              f.processor.auditionTrack(0);
              f.host.renderSeconds(2.0);
          },
          secondsToFallIdle + 0.52 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto rested = runWithRest(true, c.rate, c.blockSize, c.scenario);
        const auto performedAll = runWithRest(false, c.rate, c.blockSize, c.scenario);
        ASSERT_EQ(rested.size(), performedAll.size());
        const auto firstDifference = std::mismatch(rested.begin(), rested.end(), performedAll.begin()).first;
        EXPECT_EQ(firstDifference, rested.end())
            << "differs from sample " << (firstDifference - rested.begin()) << " of " << rested.size();

        const auto by = (size_t) (c.soundsBy * c.rate);
        EXPECT_GT(peakOf(rested, 0, by), 0.01f) << "nothing sounded";
    }
}

// The tail after a stop rings out: the engine does not rest while the reverb still sounds.
TEST(IdleEngine, ATailAfterAStopKeepsSoundingUntilItIsSilent)
{
    PlayingHost fixture(48000.0, 256);
    auto& processor = fixture.processor;
    fixture.host.setParameter(*processor.parameters.send1[0], processor.parameters.send1[0]->range.end);
    fillPad(processor, 0, 0, { 0, 4, 8, 12 });
    startPlayingPad(fixture, 0);
    fixture.host.renderSeconds(1.0);
    fixture.host.transport().playing = false;
    fixture.host.clearOutput();

    // Block by block after the stop: the engine performs while anything sounds, and rests only
    // after a silent stretch.
    const int blocks = (int) (10.0 * 48000.0 / 256);
    int lastSounding = -1, firstResting = -1;
    for (int b = 0; b < blocks; ++b)
    {
        const auto before = performed(processor);
        fixture.host.processBlock(256);
        const auto start = (size_t) b * 256;
        if (peakOf(fixture.host.channel(0), start, start + 256) > 0.0f
            || peakOf(fixture.host.channel(1), start, start + 256) > 0.0f)
        {
            lastSounding = b;
            EXPECT_GT(performed(processor), before) << "a sounding block without the engine, block " << b;
        }
        else if (firstResting < 0 && performed(processor) == before)
        {
            firstResting = b;
        }
    }
    EXPECT_GT(lastSounding, (int) (0.3 * 48000.0 / 256)) << "the tail was cut";
    ASSERT_GE(firstResting, 0) << "the engine never rested";
    EXPECT_GT(firstResting, lastSounding);
}

// A resting instance does no work per block: no control period, no parameter read for the engine's
// channels, no channel written, no master bus work on its silence.
TEST(IdleEngine, ARestingInstanceReadsNoParameterWritesNoChannelAndRunsNoMasterBus)
{
    PlayingHost fixture(48000.0, 256);
    auto& processor = fixture.processor;
    auto& engine = processor.engineHost.liveEngine;
    processor.masterBusBypassed.store(false);
    fixture.host.renderSeconds(secondsToFallIdle);

    const auto periods = performed(processor);
    const auto pushes = processor.trackChannels.pushes;
    const auto writes = engine.channelWrites;
    const auto rested = processor.masterBus.blocksRested;
    constexpr int blocks = 200;
    for (int b = 0; b < blocks; ++b)
    {
        // An LV2 host's position moves on while its transport stands.
        fixture.host.transport().ppqPosition += 256.0 / 48000.0 * 2.0;
        fixture.host.processBlock(256);
    }
    EXPECT_EQ(performed(processor), periods);
    EXPECT_EQ(processor.trackChannels.pushes, pushes);
    EXPECT_EQ(engine.channelWrites, writes);
    EXPECT_EQ(processor.masterBus.blocksRested - rested, blocks);
    EXPECT_EQ(fixture.host.peak(), 0.0f);
}

// A parameter moved while the instance rests reaches the engine in the next block, however it was
// moved and whatever else happened since; so does every channel after the engine starts again.
TEST(IdleEngine, AParameterMovedWhileRestingReachesTheEngineInTheNextBlock)
{
    using Pick = std::function<juce::RangedAudioParameter&(Parameters&)>;
    struct Case
    {
        const char* name;
        Pick parameter;
        const char* channel;
    };
    const Case cases[] = {
        { "a track's volume", [](Parameters& p) -> juce::RangedAudioParameter& { return *p.volume[3]; }, "volume4" },
        { "a track's equaliser", [](Parameters& p) -> juce::RangedAudioParameter& { return *p.eqBands[2].gain[11]; },
          "hsgain12" },
        { "a send bus's volume", [](Parameters& p) -> juce::RangedAudioParameter& { return *p.sendVolume[1]; },
          "sendvol2" },
        { "an LFO's depth", [](Parameters& p) -> juce::RangedAudioParameter& { return *p.lfoDepth[0]; }, "lfoDepth1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PlayingHost fixture(48000.0, 256);
        auto& processor = fixture.processor;
        auto& parameter = c.parameter(processor.parameters);
        fixture.host.renderSeconds(secondsToFallIdle);
        const auto periods = performed(processor);
        fixture.host.processBlock(256);
        ASSERT_EQ(performed(processor), periods) << "not resting";

        const double before = engineChannel(processor, c.channel);
        const auto& range = parameter.getNormalisableRange();
        const float moved = parameter.convertFrom0to1(parameter.getValue()) == range.end ? range.start : range.end;
        fixture.host.setParameter(parameter, moved);
        fixture.host.processBlock(256);
        EXPECT_NE(engineChannel(processor, c.channel), before) << "the change was missed";
        EXPECT_GT(performed(processor), periods) << "the change did not wake the engine";

        // Rested again, then started anew at another rate: the orchestra's own values are replaced
        // by the parameters' without any of them moving.
        const double sent = engineChannel(processor, c.channel);
        fixture.host.renderSeconds(secondsToFallIdle);
        {
            CapturedOutput quiet;
            fixture.host.prepare(44100.0, 512);
        }
        fixture.host.processBlock(512);
        EXPECT_EQ(engineChannel(processor, c.channel), sent) << "not sent after the new start";
    }
}
} // namespace quillon::test
