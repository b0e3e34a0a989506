#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/csound/Csound.h"
#include "engine/csound/EngineStarter.h"
#include "support/CapturedOutput.h"
#include "support/HostileFiles.h"

namespace quillon::test
{
namespace
{
// The client around a reload: its reading half reads `fifo` when asked to, and its hand-over
// records that it ran; both capture only what they share.
struct ReloadClient : EngineStarter::Client
{
    juce::File stuckSample;
    const std::shared_ptr<std::atomic<bool>> handedOver = std::make_shared<std::atomic<bool>>(false);

    double hostSampleRate() const override { return 44100.0; }
    void engineStopping() override {}
    void reloadTrackSamples() override {}
    void pushEngineCommand(EngineCommand&) override {}
    void onEngineReady() override {}
    void onEngineReadyAfterReload() override {}

    SampleRead collectTrackSamples() override
    {
        return [file = stuckSample, handed = handedOver]() -> SampleHandOver {
            if (file != juce::File())
                file.loadFileAsString();
            return [handed] { handed->store(true); };
        };
    }
};

enum class StuckIn
{
    orchestraRead, // the template's read
    compile, // the orchestra includes the FIFO
    sampleRead, // the reading half of the sample reload
};
} // namespace

// A reload stuck in a read on a stalled disk (a FIFO here): the owner's teardown waits for it at
// most its time-out, and once let go the reload ends alone on the engine it shares, never reaching
// the destroyed starter or client.
TEST(EngineReloadLeftAlone, TheStarterAndItsClientGoWithinTheTimeOutAndTheReloadEndsAlone)
{
    const auto folder = juce::File::createTempFile("reload");
    ASSERT_TRUE(folder.createDirectory());
    CapturedOutput quiet;

    for (const auto where : { StuckIn::orchestraRead, StuckIn::compile, StuckIn::sampleRead })
    {
        SCOPED_TRACE((int) where);
        const auto fifo = folder.getChildFile("stalled " + juce::String((int) where));
        ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));

        auto engine = std::make_shared<Csound>();
        const std::weak_ptr<Csound> shared = engine;
        auto client = std::make_unique<ReloadClient>();
        if (where == StuckIn::sampleRead)
            client->stuckSample = fifo;
        const auto handedOver = client->handedOver;
        const auto loader = [where, fifo] {
            if (where == StuckIn::orchestraRead)
                return fifo.loadFileAsString();
            const auto orchestra = EngineStarter::loadEmbeddedTemplate();
            if (where == StuckIn::compile)
                return orchestra.replace("<CsInstruments>",
                                         "<CsInstruments>\n#include \"" + fifo.getFullPathName() + "\"\n");
            return orchestra;
        };
        auto starter = std::make_unique<EngineStarter>(std::move(engine), *client, loader);

        ASSERT_TRUE(starter->reloadMachineEngine());
        juce::Thread::sleep(300);
        EXPECT_TRUE(starter->isReloading()) << "the reload was not stuck";

        EXPECT_TRUE(returnsWithin(EngineStarter::leftAloneTimeoutMs + 2000,
                                  [&] {
                                      starter.reset();
                                      client.reset();
                                  },
                                  { fifo }))
            << "the teardown waited past its time-out";
        EXPECT_FALSE(shared.expired()) << "the stuck reload does not share the engine";

        // Let go, the reload ends alone; the engine goes with it, and nothing reaches the client.
        for (int i = 0; i < 2000 && ! shared.expired(); ++i)
        {
            releaseFifoReader(fifo);
            juce::Thread::sleep(5);
        }
        EXPECT_TRUE(shared.expired()) << "the reload never ended";
        EXPECT_FALSE(handedOver->load()) << "the reload handed its samples to a destroyed client";
    }
    folder.deleteRecursively();
}

// A host releasing its resources, or preparing to play, while a reload compiles an orchestra that
// waits on a stalled disk: the stop or start waits for the reload at most the time-out and leaves
// the engine to it; the reload then ends alone, and a later stop resets the engine as ever.
TEST(EngineReloadLeftAlone, AStopOrStartWaitsForAReloadStuckInItsCompileAtMostTheTimeOut)
{
    const auto folder = juce::File::createTempFile("reload");
    ASSERT_TRUE(folder.createDirectory());
    CapturedOutput quiet;

    const struct
    {
        const char* name;
        bool (EngineStarter::*call)();
    } cases[] = { { "stop", &EngineStarter::stopEngine }, { "start", &EngineStarter::startEngine } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto fifo = folder.getChildFile(juce::String("stalled include ") + c.name);
        ASSERT_TRUE(makeHostileFile(HostileKind::fifo, fifo));

        ReloadClient client;
        EngineStarter starter(std::make_shared<Csound>(), client, [fifo] {
            return EngineStarter::loadEmbeddedTemplate().replace(
                "<CsInstruments>", "<CsInstruments>\n#include \"" + fifo.getFullPathName() + "\"\n");
        });
        ASSERT_TRUE(starter.reloadMachineEngine());
        juce::Thread::sleep(300);
        ASSERT_TRUE(starter.isReloading()) << "the reload was not stuck";

        bool done = true;
        EXPECT_TRUE(
            returnsWithin(EngineStarter::leftAloneTimeoutMs + 2000, [&] { done = (starter.*c.call)(); }, { fifo }))
            << "the call waited past its time-out";
        EXPECT_FALSE(done) << "the call went on with the engine under a reload still compiling";

        for (int i = 0; i < 2000 && starter.isReloading(); ++i)
        {
            releaseFifoReader(fifo);
            juce::Thread::sleep(5);
        }
        ASSERT_FALSE(starter.isReloading()) << "the reload never ended";
        EXPECT_TRUE(client.handedOver->load()) << "the reload left alone by the call did not finish";
        EXPECT_TRUE(starter.stopEngine());
    }
    folder.deleteRecursively();
}
} // namespace quillon::test
