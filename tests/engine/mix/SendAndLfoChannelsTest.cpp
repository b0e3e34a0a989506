/*
 * Checks how send-bus settings, LFO settings and the transport become Csound control channels,
 * first as value tables and then as pushes. The tables call the two value functions directly,
 * while the push tests give host parameters to a SendAndLfoChannels and read what it wrote from a
 * recording setter. That object skips values it has already sent, so what a push writes depends on
 * the pushes before it, and the recorder is cleared wherever one step must be seen alone. The last
 * test sends the same pushes into a running Csound engine and compares the channels with the
 * recording.
 */
#include <gtest/gtest.h>

#include "engine/csound/CsoundChannelSetter.h"
#include "engine/csound/EngineStarter.h"
#include "engine/mix/SendAndLfoChannels.h"
#include "support/CapturedOutput.h"
#include "support/AllocationCounter.h"
#include "support/HostParameters.h"
#include "support/RecordingChannelSetter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using quillon::LfoSettings;
using quillon::SendBusSettings;
using quillon::test::HostParameters;
using quillon::test::RecordingChannelSetter;

namespace
{
// The defaults leave the slot off, both cuts open and the volumes at 0, so a row spells out
// arguments only up to the one it tests. They are positional: a high cut row has to pass the slot
// and low cut values too.
SendBusSettings bus(int effect, float a, float b, int slotEffect = 0, float slotA = 0.5f, float slotB = 0.5f,
                    float lowCut = 0.0f, float highCut = 1.0f, float volume = 0.0f, float slotVolume = 0.0f)
{
    return { effect, a, b, slotEffect, slotA, slotB, lowCut, highCut, volume, slotVolume };
}

using Written = RecordingChannelSetter::Written;

// One row of a channel-value table: settings in, every channel's value out.
template <typename Settings, typename Values>
struct ValueCase
{
    const char* what;
    Settings settings;
    // In the order of the base-name array given to expectChannelValues, because values,
    // expectations and names share one index.
    Values expected;
};

// Runs each row through compute. The tolerance is 1e-6 for magnitudes up to 1 and relative above
// that: an expected 4000 may be off by 0.004, an expected 0.1 by only 0.000001.
template <typename Case, size_t N, typename Compute, typename Names>
void expectChannelValues(const Case (&cases)[N], Compute compute, const Names& names)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto values = compute(c.settings);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-6 * std::max(1.0, std::abs(c.expected[i]))) << names[i];
    }
}
} // namespace

TEST(SendAndLfoChannelValues, SendBusChannelsFollowEffectSlotCutsAndVolumes)
{
    // Expected: sendtype, senda, sendb, sendtypeb, sendab, sendbb, sendkeepb, sendlc, sendhc, sendvol, sendvolb.
    using Case = ValueCase<SendBusSettings, quillon::SendBusChannelValues>;
    // The slot's list starts with Off, so Room is 1 there but 0 as a bus effect. Both fit 0.1 +
    // 0.85 * a: the bus knob 0.5882353 gives 0.6, the slot knob 0.5 gives 0.525. sendkeepb is 1
    // where the slot adds to the bus signal (Room, Resonator) and 0 where it replaces it or is
    // off. A cut of 0 means no filter, which is why a fully open high cut yields 0. Cuts come out
    // as whole numbers: 20 * 50^0.5 is 141.42 and 141 is expected.
    const Case cases[] = {
        { "bus 1 defaults", bus(0, 0.5882353f, 0.7f), { 0, 0.6, 0.7, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "slot Off writes zeros", bus(2, 0.5f, 0.3f, 0, 0.9f, 0.9f), { 2, 0.475, 1.0 / 3.0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "slot Room", bus(0, 0, 0, 1, 0.5f, 0.5f), { 0, 0.1, 0, 1, 0.525, 0.5, 1, 0, 0, 0, 0 } },
        { "slot Grit replaces", bus(0, 0, 0, 4, 0.3f, 0.5f), { 0, 0.1, 0, 4, 0.3, 4000, 0, 0, 0, 0, 0 } },
        { "slot Lo-fi replaces", bus(0, 0, 0, 7, 1.0f, 0.0f), { 0, 0.1, 0, 7, 1.0, 1000, 0, 0, 0, 0, 0 } },
        { "slot Resonator adds",
          bus(0, 0, 0, 8, 1.0f, 1.0f),
          { 0, 0.1, 0, 8, 523.2511306011972, 0.9986807104260429, 1, 0, 0, 0, 0 } },
        { "slot Ring mod replaces", bus(0, 0, 0, 16, 1.0f, 0.25f), { 0, 0.1, 0, 16, 5000, 0.25, 0, 0, 0, 0, 0 } },
        { "slot past the list is off", bus(0, 0, 0, 17, 1.0f, 0.25f), { 0, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "low cut just on", bus(0, 0, 0, 0, 0.5f, 0.5f, 0.001f), { 0, 0.1, 0, 0, 0, 0, 0, 20, 0, 0, 0 } },
        { "low cut off below 0.001", bus(0, 0, 0, 0, 0.5f, 0.5f, 0.0005f), { 0, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "low cut middle", bus(0, 0, 0, 0, 0.5f, 0.5f, 0.5f), { 0, 0.1, 0, 0, 0, 0, 0, 141, 0, 0, 0 } },
        { "low cut top", bus(0, 0, 0, 0, 0.5f, 0.5f, 1.0f), { 0, 0.1, 0, 0, 0, 0, 0, 1000, 0, 0, 0 } },
        { "low cut past the top", bus(0, 0, 0, 0, 0.5f, 0.5f, 3.0f), { 0, 0.1, 0, 0, 0, 0, 0, 1000, 0, 0, 0 } },
        { "high cut bottom", bus(0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.0f), { 0, 0.1, 0, 0, 0, 0, 0, 0, 1000, 0, 0 } },
        { "high cut middle", bus(0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.5f), { 0, 0.1, 0, 0, 0, 0, 0, 0, 4472, 0, 0 } },
        { "high cut just on", bus(0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.999f), { 0, 0.1, 0, 0, 0, 0, 0, 0, 19940, 0, 0 } },
        { "high cut off above 0.999",
          bus(0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 0.9995f),
          { 0, 0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "volumes pass through",
          bus(0, 0, 0, 0, 0.5f, 0.5f, 0.0f, 1.0f, -12.5f, 3.0f),
          { 0, 0.1, 0, 0, 0, 0, 0, 0, 0, -12.5, 3 } },
    };

    expectChannelValues(cases, quillon::sendBusChannelValues, quillon::kSendBusChannelBaseNames);
}

TEST(SendAndLfoChannelValues, LfoChannelsGiveShapePeriodDepthTrackAndTarget)
{
    // Expected: lfoShape, lfoRate, lfoDepth, lfoTrack, lfoTarget.
    using Case = ValueCase<LfoSettings, quillon::LfoChannelValues>;
    // The rate index becomes a period in quarter notes, 0.25 * 2^index: index 0 gives 0.25, 4
    // gives 4 and 7 gives 32. Out-of-range input is handled differently per field: rate 9 is held
    // at the last entry, 32, while tracks 13 and -1 fall back to 0, None.
    const Case cases[] = {
        { "defaults", { 0, 4, 0.5f, 0, 1 }, { 0, 4, 0.5, 0, 1 } },
        { "1/16 is a quarter of a quarter note", { 1, 0, 0.25f, 1, 0 }, { 1, 0.25, 0.25, 1, 0 } },
        { "1/8", { 2, 1, 1.0f, 12, 10 }, { 2, 0.5, 1, 12, 10 } },
        { "1/4", { 3, 2, 0.0f, 6, 3 }, { 3, 1, 0, 6, 3 } },
        { "1/2", { 4, 3, 0.75f, 2, 5 }, { 4, 2, 0.75, 2, 5 } },
        { "2 bars", { 0, 5, 0.5f, 0, 1 }, { 0, 8, 0.5, 0, 1 } },
        { "4 bars", { 0, 6, 0.5f, 0, 1 }, { 0, 16, 0.5, 0, 1 } },
        { "8 bars", { 0, 7, 0.5f, 0, 1 }, { 0, 32, 0.5, 0, 1 } },
        { "rate past the list", { 0, 9, 0.5f, 0, 1 }, { 0, 32, 0.5, 0, 1 } },
        { "track past the list is None", { 0, 4, 0.5f, 13, 1 }, { 0, 4, 0.5, 0, 1 } },
        { "negative track is None", { 0, 4, 0.5f, -1, 1 }, { 0, 4, 0.5, 0, 1 } },
    };

    expectChannelValues(cases, quillon::lfoChannelValues, quillon::kLfoChannelBaseNames);
}

TEST(SendAndLfoChannels, FirstPushWritesEveryChannelInOrderWithTheDefaults)
{
    HostParameters host;
    RecordingChannelSetter engine;
    quillon::SendAndLfoChannels channels;

    channels.pushSendChannels(host.parameters, engine);
    const auto sends = engine.names();
    // Three buses of 11 channels. This has to be an ASSERT, since the slice and the indexes below
    // would run past the end of a shorter list.
    ASSERT_EQ(sends.size(), 33u);
    const std::vector<std::string> bus1 { "sendtype1",  "senda1",  "sendb1",  "sendtypeb1", "sendab1",  "sendbb1",
                                          "sendkeepb1", "sendlc1", "sendhc1", "sendvol1",   "sendvolb1" };
    EXPECT_EQ(std::vector<std::string>(sends.begin(), sends.begin() + 11), bus1);
    // Bus by bus, not channel by channel: index 11 opens bus 2, and index 32, the last of 3 * 11,
    // closes bus 3.
    EXPECT_EQ(sends[11], "sendtype2");
    EXPECT_EQ(sends[32], "sendvolb3");

    // The default buses: Room, Reverb at 10 kHz, Delay at half a quarter note; cuts and slots off.
    const std::pair<const char*, double> defaults[] = {
        { "sendtype1", 0 },  { "senda1", 0.6 },  { "sendb1", 0.7 },  { "sendtypeb1", 0 },
        { "sendkeepb1", 0 }, { "sendlc1", 0 },   { "sendhc1", 0 },   { "sendvol1", 0 },
        { "sendvolb1", 0 },  { "sendtype2", 1 }, { "senda2", 0.93 }, { "sendb2", 10000 },
        { "sendtype3", 2 },  { "senda3", 0.75 }, { "sendb3", 0.5 },  { "sendhc3", 0 },
    };
    for (const auto& [name, value] : defaults)
        EXPECT_NEAR(engine.valueOf(name), value, 1e-6 * std::max(1.0, value)) << name;

    engine.clear();
    channels.pushLfoChannels(host.parameters, engine);
    const auto lfos = engine.names();
    // Eight LFOs of five channels each, again grouped by LFO; the clear above keeps the 33 sends
    // out of this count.
    ASSERT_EQ(lfos.size(), 40u);
    EXPECT_EQ(std::vector<std::string>(lfos.begin(), lfos.begin() + 5),
              (std::vector<std::string> { "lfoShape1", "lfoRate1", "lfoDepth1", "lfoTrack1", "lfoTarget1" }));
    EXPECT_EQ(lfos[39], "lfoTarget8");
    for (int k = 1; k <= 8; ++k)
    {
        const auto n = std::to_string(k);
        EXPECT_EQ(engine.valueOf("lfoShape" + n), 0.0);
        EXPECT_EQ(engine.valueOf("lfoRate" + n), 4.0); // "1 bar"
        EXPECT_NEAR(engine.valueOf("lfoDepth" + n), 0.5, 1e-6);
        EXPECT_EQ(engine.valueOf("lfoTrack" + n), 0.0);
        EXPECT_EQ(engine.valueOf("lfoTarget" + n), 1.0); // "Filter"
    }
}

TEST(SendAndLfoChannels, LaterPushesWriteOnlyTheChannelsThatChanged)
{
    HostParameters host;
    auto& p = host.parameters;
    RecordingChannelSetter engine;
    quillon::SendAndLfoChannels channels;
    // A new object writes everything on its first push, so that is got out of the way before the
    // cases look for single changes.
    channels.pushSendChannels(p, engine);
    channels.pushLfoChannels(p, engine);
    channels.pushLfoTransport(true, 0.0, 16.0, engine);

    struct Case
    {
        const char* what;
        std::function<void()> change;
        Written expected;
    };
    // The rows run in order on the same parameters and the same object, so each expectation builds
    // on the rows above. The slot goes 0, 4, 1, 0: sendkeepb1 is written only when it turns 1 and
    // when it returns to 0. Moving or removing a row changes what later ones should write. The
    // comparison is on the computed channel value, not the knob: sendB[2] at 0.61 still gives 0.5
    // for sendb3, so nothing goes out.
    const Case cases[] = {
        { "nothing changed", [] {}, {} },
        { "a send knob", [&] { HostParameters::set(p.sendA[1], 0.2f); }, { { "senda2", 0.598 } } },
        // Grit replaces the bus signal, and the slot was off: its keep flag stays 0 and is not re-sent.
        { "a slot effect",
          [&] { HostParameters::set(p.sendSlotEffect[0], 4); },
          { { "sendtypeb1", 4 }, { "sendab1", 0.5 }, { "sendbb1", 4000 } } },
        { "a slot effect that keeps the signal",
          [&] { HostParameters::set(p.sendSlotEffect[0], 1); },
          { { "sendtypeb1", 1 }, { "sendab1", 0.525 }, { "sendbb1", 0.5 }, { "sendkeepb1", 1 } } },
        { "the slot back off",
          [&] { HostParameters::set(p.sendSlotEffect[0], 0); },
          { { "sendtypeb1", 0 }, { "sendab1", 0 }, { "sendbb1", 0 }, { "sendkeepb1", 0 } } },
        { "a low cut", [&] { HostParameters::set(p.sendLowCut[2], 1.0f); }, { { "sendlc3", 1000 } } },
        { "a volume", [&] { HostParameters::set(p.sendSlotVolume[2], -9.0f); }, { { "sendvolb3", -9 } } },
        { "a knob move too small to change the effect", [&] { HostParameters::set(p.sendB[2], 0.61f); }, {} },
        { "an LFO track", [&] { HostParameters::set(p.lfoTrack[2], 5); }, { { "lfoTrack3", 5 } } },
        { "an LFO rate", [&] { HostParameters::set(p.lfoRate[7], 0); }, { { "lfoRate8", 0.25 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        engine.clear();
        // Both groups are pushed for every row, so a send change that also disturbed an LFO
        // channel, or the reverse, would show up.
        channels.pushSendChannels(p, engine);
        channels.pushLfoChannels(p, engine);
        quillon::test::expectWritten(engine, c.expected);
    }
}

TEST(SendAndLfoChannels, TransportChannelsAreWrittenOnChange)
{
    RecordingChannelSetter engine;
    quillon::SendAndLfoChannels channels;

    struct Case
    {
        bool playing;
        double beat, patternBeats;
        Written expected;
    };
    // Consecutive calls on one object, each row listing only what differs from the row before.
    // lfoLive is 1 while playing and 2 while stopped, so stopping at the same beat writes that
    // channel alone.
    const Case cases[] = {
        { true, 0.0, 16.0, { { "lfoLive", 1 }, { "lfoBeat", 0 }, { "lfoPatternBeats", 16 } } },
        { true, 0.0, 16.0, {} },
        { true, 0.25, 16.0, { { "lfoBeat", 0.25 } } },
        { false, 0.25, 16.0, { { "lfoLive", 2 } } },
        { true, 0.0, 8.0, { { "lfoLive", 1 }, { "lfoBeat", 0 }, { "lfoPatternBeats", 8 } } },
    };
    for (const auto& c : cases)
    {
        engine.clear();
        channels.pushLfoTransport(c.playing, c.beat, c.patternBeats, engine);
        EXPECT_EQ(engine.written(), c.expected);
    }
}

TEST(SendAndLfoChannels, ResendAllWritesEverythingAgainOnce)
{
    HostParameters host;
    RecordingChannelSetter engine;
    quillon::SendAndLfoChannels channels;
    // Pushes the same state each time and returns how many writes it took, so any count above 0
    // after the first call comes from a resend.
    const auto pushAll = [&] {
        engine.clear();
        channels.pushSendChannels(host.parameters, engine);
        channels.pushLfoChannels(host.parameters, engine);
        channels.pushLfoTransport(false, 1.5, 4.0, engine);
        return engine.writes.size();
    };

    EXPECT_EQ(pushAll(), 33u + 40u + 3u);
    EXPECT_EQ(pushAll(), 0u);

    // It takes no setter and so writes nothing itself; the next push of each group does. The count
    // then drops to 0 again, so one request gives one resend.
    channels.resendAll(); // e.g. from the thread that restarted the engine
    EXPECT_EQ(pushAll(), 33u + 40u + 3u);
    EXPECT_EQ(engine.valueOf("lfoBeat"), 1.5);
    EXPECT_EQ(pushAll(), 0u);
}

TEST(SendAndLfoChannels, PushingAllocatesNothing)
{
    HostParameters host;
    auto& p = host.parameters;
    RecordingChannelSetter engine;
    quillon::SendAndLfoChannels channels;
    // Set before the counter starts, so that only the pushes and resendAll are measured, not the
    // parameter changes.
    HostParameters::set(p.sendSlotEffect[1], 8);
    HostParameters::set(p.lfoTrack[0], 12);

    quillon::test::ScopedAllocationCount allocations;
    channels.pushSendChannels(p, engine);
    channels.pushLfoChannels(p, engine);
    channels.pushLfoTransport(true, 2.0, 16.0, engine);
    channels.resendAll();
    channels.pushSendChannels(p, engine);
    // Shows that the pushes really wrote, without which a count of 0 would prove little. The last
    // 33 are the sends repeated after resendAll. The recorder runs inside the counted span too, so
    // it must take all 109 writes without allocating.
    EXPECT_EQ(engine.writes.size(), 33u + 40u + 3u + 33u);
    EXPECT_EQ(allocations.count(), 0);
}

TEST(SendAndLfoChannels, EveryChannelIsDeclaredByTheOrchestraAndReceivesItsValue)
{
    Csound engine;
    {
        quillon::test::CapturedOutput quiet;
        // The closing tags are appended here because the score is still open after makeCsd, which
        // leaves room for the always-on events.
        ASSERT_TRUE(engine.compile(quillon::EngineStarter::makeCsd(quillon::EngineStarter::engineOptions())
                                   + quillon::EngineStarter::alwaysOnScore() + "</CsScore>\n</CsoundSynthesizer>\n"));
        ASSERT_TRUE(engine.start());
    }

    HostParameters host;
    HostParameters::set(host.parameters.sendSlotEffect[2], 9);
    HostParameters::set(host.parameters.lfoTrack[6], 3);

    // Which channels go out, and with what, as recorded; then the same through the engine.
    RecordingChannelSetter recorded;
    // Two objects, because each sends a value only once: after recording, the same one would have
    // nothing left to write to the engine.
    quillon::SendAndLfoChannels forRecord, forEngine;
    forRecord.pushSendChannels(host.parameters, recorded);
    forRecord.pushLfoChannels(host.parameters, recorded);
    forRecord.pushLfoTransport(true, 3.5, 32.0, recorded);

    // A channel the orchestra declares exists before anything writes it (writing an undeclared one
    // would make Csound allocate it on the audio thread).
    for (const auto& w : recorded.writes)
    {
        MYFLT* value = nullptr;
        EXPECT_EQ(csoundGetChannelPtr(engine.instance(), &value, w.name, CSOUND_CONTROL_CHANNEL), CSOUND_SUCCESS)
            << w.name;
    }
    MYFLT* undeclared = nullptr;
    // The control: buses end at 3, and looking up a fourth fails. The lookup therefore does not
    // create what it cannot find, and success in the loop above means the orchestra declared the
    // name.
    EXPECT_NE(csoundGetChannelPtr(engine.instance(), &undeclared, "sendtype4", CSOUND_CONTROL_CHANNEL), CSOUND_SUCCESS);

    quillon::CsoundChannelSetter live { engine };
    forEngine.pushSendChannels(host.parameters, live);
    forEngine.pushLfoChannels(host.parameters, live);
    forEngine.pushLfoTransport(true, 3.5, 32.0, live);
    for (const auto& w : recorded.writes)
    {
        // Starts as a non-success value, so the check below passes only if the call sets it.
        int error = 1;
        EXPECT_EQ(csoundGetControlChannel(engine.instance(), w.name, &error), w.value) << w.name;
        EXPECT_EQ(error, CSOUND_SUCCESS) << w.name;
    }
    // Both loops run over the recorded writes and would pass on an empty list, so the full count
    // is checked as well.
    EXPECT_EQ(recorded.writes.size(), 33u + 40u + 3u);
}
