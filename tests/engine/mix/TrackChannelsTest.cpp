/*
 * Checks that per-track parameters reach their named channels, that a push writes only what moved,
 * and that pushing does not allocate. The rig ties parameters, names, sender and recorder
 * together, and the sender's memory of earlier pushes carries over from one push to the next.
 */
#include <gtest/gtest.h>

#include "engine/mix/TrackChannels.h"
#include "support/AllocationCounter.h"
#include "support/HostParameters.h"
#include "support/RecordingChannelSetter.h"

#include <functional>
#include <string>

using quillon::test::HostParameters;
using quillon::test::RecordingChannelSetter;

namespace
{
using Written = RecordingChannelSetter::Written;

// The parameters and the channels of one engine, recorded.
struct TrackChannelRig
{
    HostParameters host;
    Parameters& p = host.parameters;
    // Must stay above channels, which is constructed from it; members initialise in declaration
    // order.
    const quillon::TrackChannelNames names = quillon::makeTrackChannelNames();
    quillon::TrackChannels channels { names };
    RecordingChannelSetter engine;

    // Clears the recorder first, so the result and any later valueOf cover this push only.
    Written push(bool all = false)
    {
        engine.clear();
        channels.push(p, engine, all);
        return engine.written();
    }
};
} // namespace

TEST(TrackChannels, TheFirstPushAndAResendWriteEveryChannelWithTheParametersValues)
{
    TrackChannelRig rig;
    HostParameters::set(rig.p.volume[2], -6.0f);

    // The first round passes false and still gets all 336 writes because the object is new; the
    // second needs the flag, since nothing has moved.
    for (const bool resend : { false, true })
    {
        const auto got = rig.push(resend);
        ASSERT_EQ(got.size(), 12u * 28u) << resend;
        EXPECT_EQ(got.front().first, "volume1");
        EXPECT_EQ(got.back().first, "phq12");
        EXPECT_EQ(rig.engine.valueOf("volume3"), -6.0);
        EXPECT_EQ(rig.engine.valueOf("decay12"), rig.p.decay[11]->get());
        EXPECT_TRUE(rig.push().empty()) << "nothing moved since";
    }
}

TEST(TrackChannels, LaterPushesWriteOnlyTheChannelsWhoseParameterMoved)
{
    TrackChannelRig rig;
    auto& p = rig.p;
    rig.push();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        Written expected;
    };
    // Rows share one rig, so "the same value again" relies on the row before it. EQ parameters are
    // indexed by band, then track: eqBands[2].gain[11] is "hsgain12".
    const Case cases[] = {
        { "nothing", [] {}, {} },
        { "a volume", [&] { HostParameters::set(p.volume[3], -12.0f); }, { { "volume4", -12.0 } } },
        { "the same value again", [&] { HostParameters::set(p.volume[3], -12.0f); }, {} },
        { "a drive mode, as its index", [&] { HostParameters::set(p.driveMode[1], 2); }, { { "driveMode2", 2.0 } } },
        { "the third send, on its old word", [&] { HostParameters::set(p.send3[0], 0.5f); }, { { "delay1", 0.5 } } },
        { "two tracks' EQ at once",
          [&] {
              HostParameters::set(p.eqBands[3].q[0], 4.0f);
              HostParameters::set(p.eqBands[2].gain[11], 3.0f);
          },
          { { "phq1", 4.0 }, { "hsgain12", 3.0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        rig.push();
        quillon::test::expectWritten(rig.engine, c.expected);
    }
}

TEST(TrackChannels, PushingAllocatesNothing)
{
    TrackChannelRig rig;
    HostParameters::set(rig.p.pan[5], 0.25f);

    quillon::test::ScopedAllocationCount allocations;
    rig.channels.push(rig.p, rig.engine, false);
    rig.channels.push(rig.p, rig.engine, true);
    // Both pushes write in full, the first as a new object and the second by request, so the zero
    // below covers 672 writes.
    EXPECT_EQ(rig.engine.writes.size(), 2u * 12u * 28u);
    EXPECT_EQ(allocations.count(), 0);
}
