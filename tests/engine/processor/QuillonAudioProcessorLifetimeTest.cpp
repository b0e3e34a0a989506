// Instances made and destroyed one after another and side by side in one process, and destroyed on
// a host thread while a message thread of their own runs their timers, as an LV2 host does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/processor/CreateProcessor.h"
#include "engine/processor/QuillonAudioProcessor.h"
#include "support/CapturedOutput.h"
#include "support/FilledProject.h"
#include "support/HeadlessHost.h"
#include "support/MessageLoop.h"
#include "support/OutputChecks.h"
#include "support/ProcessorPlayback.h"
#include "support/RealtimeAudioThread.h"
#include "support/RepeatedOnsets.h"
#include "support/TemporaryUserFolder.h"

namespace quillon::test
{
namespace
{
constexpr int samplesPerQuarter = 22050; // 120 BPM at 44.1 kHz
constexpr int quarters = 4;

std::unique_ptr<HeadlessHost> makeKickHost()
{
    auto host = std::make_unique<HeadlessHost>(44100.0, 512);
    fillPad(host->processor(), 0, 0, { 0, 4, 8, 12 });
    cuePad(host->processor(), 0);
    host->processBlock(512);
    host->clearOutput();
    host->transport().playing = true;
    return host;
}

std::vector<int> kickOnsets(const HeadlessHost& host)
{
    return repeatedOnsets(host.channel(0), samplesPerQuarter, quarters);
}

// True when a call posted now still runs on the message thread.
bool messageThreadRunsPostedCalls()
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([ran] { ran->store(true); });
    return runMessageLoopUntil([ran] { return ran->load(); }, 3000);
}
} // namespace

TEST(QuillonAudioProcessorLifetime, InstancesOneAfterAnotherAndSideBySidePlayAlike)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;

    std::vector<std::vector<int>> heard;
    for (int round = 0; round < 3; ++round)
    {
        auto host = makeKickHost();
        host->render(quarters * samplesPerQuarter);
        heard.push_back(kickOnsets(*host));
        host.reset();
        drainMessages();
    }

    std::vector<std::unique_ptr<HeadlessHost>> sideBySide;
    for (int i = 0; i < 3; ++i)
        sideBySide.push_back(makeKickHost());
    for (int block = 0; block < quarters * samplesPerQuarter / 512 + 1; ++block)
    {
        for (auto& host : sideBySide)
            host->processBlock(512);
        if (block % 8 == 0)
            drainMessages();
    }
    for (auto& host : sideBySide)
        heard.push_back(kickOnsets(*host));
    sideBySide.clear();
    drainMessages();
    quiet.finish();

    ASSERT_EQ(heard.front().size(), (size_t) quarters);
    EXPECT_GE(heard.front().front(), 0) << "the kicks are heard";
    for (size_t i = 1; i < heard.size(); ++i)
        EXPECT_EQ(heard[i], heard.front()) << "instance " << i;
}

// A host builds the instance on its own thread while the message thread runs timers: none runs
// until the instance is whole (the parameter state's timer, started while it is built, read its
// half-built parameter table). A 1 ms timer stands for every timer the message thread runs.
TEST(QuillonAudioProcessorLifetime, BuiltOnAHostThreadNoTimerRunsUntilTheInstanceIsWhole)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;

    struct Ticker : juce::Timer
    {
        std::atomic<int> ticks { 0 };
        void timerCallback() override { ++ticks; }
    } ticker;
    ticker.startTimer(1);

    std::unique_ptr<juce::AudioProcessor> plugin;
    int ticksWhileBuilding = 0;
    double buildMs = 0.0;
    runOnHostThread([&] {
        const int before = ticker.ticks.load();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        plugin = createProcessor();
        buildMs = juce::Time::getMillisecondCounterHiRes() - start;
        ticksWhileBuilding = ticker.ticks.load() - before;
    });
    ticker.stopTimer();
    quiet.finish();
    ASSERT_NE(plugin, nullptr);
    // A few may run before the message thread reaches the pause; unpaused, hundreds ran.
    EXPECT_LE(ticksWhileBuilding, 10) << "timers ran during " << buildMs << " ms of building";
    EXPECT_TRUE(messageThreadRunsPostedCalls());
}

TEST(QuillonAudioProcessorLifetime, DestroyedOnAHostThreadWhileTheMessageThreadRunsItsTimers)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;

    constexpr int cycles = 100;
    std::atomic<int> finished { 0 }, flushesSeen { 0 }, unfinite { 0 };

    // The host thread makes, plays and destroys the instances.
    runOnHostThread([&] {
        std::mt19937 random(20261216);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int cycle = 0; cycle < cycles; ++cycle)
        {
            const int blockSize = 64 << (cycle % 4);
            auto host = std::make_unique<HeadlessHost>(cycle % 2 == 0 ? 44100.0 : 48000.0, blockSize);
            auto& processor = host->processor();
            const auto& parameters = processor.getParameters();
            host->transport().playing = true;
            const auto moveSomeParameters = [&] {
                for (int i = 0; i < 8; ++i)
                    parameters[(int) (unit(random) * (float) (parameters.size() - 1))]->setValueNotifyingHost(
                        unit(random));
            };

            // The message thread takes this instance's moved parameters into its tree.
            host->processBlock(blockSize);
            moveSomeParameters();
            const auto waitUntil = juce::Time::getMillisecondCounter() + 2000;
            while (! processor.channelsDirty.load() && juce::Time::getMillisecondCounter() < waitUntil)
                std::this_thread::yield();
            if (processor.channelsDirty.load())
                ++flushesSeen;

            const int blocks = 1 + (int) (unit(random) * 40.0f);
            for (int b = 0; b < blocks; ++b)
            {
                moveSomeParameters();
                host->processBlock(blockSize);
                if (b == blocks / 2 && cycle % 3 == 0)
                    host->prepare(host->sampleRate() == 44100.0 ? 96000.0 : 44100.0, blockSize);
            }
            if (! allFinite(*host))
                ++unfinite;
            // Every parameter moved makes the next flush long; the instance goes at a random
            // point of the flush interval, often while the message thread is inside it.
            for (auto* parameter : parameters)
                parameter->setValueNotifyingHost(unit(random));
            std::this_thread::sleep_for(std::chrono::milliseconds((int) (unit(random) * 100.0f)));
            host.reset();
            ++finished;
        }
    });
    quiet.finish();

    EXPECT_EQ(finished.load(), cycles);
    EXPECT_EQ(flushesSeen.load(), cycles) << "the message thread ran each instance's parameter flush";
    EXPECT_EQ(unfinite.load(), 0);
}

// A host loads and saves on a thread of its own while its audio thread plays and the message
// thread runs the instance's timers and posted calls, with the host's automation moving the Swing,
// the pad and other parameters: every load and save must leave the project whole.
TEST(QuillonAudioProcessorLifetime, ProjectsLoadedAndSavedOnAHostThreadWhileTheMessageThreadRunsItsTimers)
{
    TemporaryUserFolder userFolder;
    CapturedOutput quiet;
    HeadlessHost host(48000.0, 256);
    auto& processor = host.processor();

    const auto defaultProject = savedText(processor);
    fillWholeProject(processor);
    const auto filledProject = savedText(processor);
    ASSERT_NE(defaultProject, filledProject);

    RealtimeAudioThread audio(processor, 48000.0, 256);
    audio.setPlaying(true);
    audio.start();

    constexpr int loads = 1000;
    std::atomic<int> finished { 0 }, emptySaves { 0 };
    runOnHostThread([&] {
        std::mt19937 random(62);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const auto& parameters = processor.getParameters();
        for (int load = 0; load < loads; ++load)
        {
            loadText(processor, load % 2 == 0 ? filledProject : defaultProject);
            processor.parameters.swing->setValueNotifyingHost(unit(random));
            processor.parameters.pad->setValueNotifyingHost(unit(random));
            for (int i = 0; i < 4; ++i)
                parameters[(int) (unit(random) * (float) (parameters.size() - 1))]->setValueNotifyingHost(unit(random));
            if (load % 5 == 0 && savedText(processor).isEmpty())
                ++emptySaves;
            ++finished;
        }
    });
    audio.stop();
    quiet.finish();

    EXPECT_EQ(finished.load(), loads);
    EXPECT_EQ(emptySaves.load(), 0);
    EXPECT_TRUE(messageThreadRunsPostedCalls()) << "the message thread still runs";

    // The last project loaded from the host thread is the one the instance holds and saves.
    runOnHostThread([&] { loadText(processor, filledProject); });
    EXPECT_EQ(savedText(processor), filledProject);
}
} // namespace quillon::test
