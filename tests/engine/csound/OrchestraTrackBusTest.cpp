// The track bus between its reads of the settings: a mono track shares one chain for both sides,
// a stereo hit gets its own right side back without a click, and changed settings glide.
#include <gtest/gtest.h>

#include <cmath>

#include "support/OrchestraRender.h"

using quillon::test::OrchestraRender;
using quillon::test::Rendered;

namespace
{
constexpr int monoTable = 1;   // track 0, layer 0
constexpr int stereoTable = 2; // track 0, layer 1

// Largest sample-to-sample step of one side over [from, to) seconds.
float sideStep (const std::vector<float>& side, double from, double to)
{
    const auto first = (std::size_t) std::max (1.0, from * OrchestraRender::rate);
    const auto last = std::min (side.size(), (std::size_t) (to * OrchestraRender::rate));
    float step = 0.0f;
    for (auto i = first; i < last; ++i)
        step = std::max (step, std::abs (side[i] - side[i - 1]));
    return step;
}

double powerDb (double powerRatio) { return 10.0 * std::log10 (powerRatio); }

struct Chain
{
    const char* name;
    std::vector<std::pair<const char*, double>> channels;
};

const Chain chains[] = {
    { "plain", {} },
    { "resonant low-pass", { { "djfilter1", -0.3 }, { "reso1", 0.7 } } },
    { "tube drive and EQ", { { "pitch1", 0.4 }, { "driveMode1", 1.0 }, { "lsgain1", 6.0 }, { "bellgain1", -6.0 } } },
    { "fuzz, crush and high-pass", { { "pitch1", 0.3 }, { "driveMode1", 2.0 }, { "crush1", 0.3 }, { "djfilter1", 0.4 } } },
};

// A stereo tone whose right side plays at half the left; tables are normalised by their peak.
void loadTables (OrchestraRender& engine)
{
    engine.loadTable (monoTable, 1, 11025, [] (int i, int) { return quillon::test::sineAt (441.0, i); });
    engine.loadTable (stereoTable, 2, 11025, [] (int i, int c) {
        return quillon::test::sineAt (441.0, i) * (c == 0 ? 1.0f : 0.5f);
    });
}

void apply (OrchestraRender& engine, const Chain& chain)
{
    engine.set ("tempo", 120.0);
    for (const auto& [name, value] : chain.channels)
        engine.set (name, value);
}
} // namespace

TEST(TrackBus, AMonoHitSharesOneChainAndALaterStereoHitGetsItsOwnRightSideWithoutAClick)
{
    constexpr double switchAt = 0.2;
    for (const auto& chain : chains)
    {
        SCOPED_TRACE (chain.name);
        OrchestraRender engine;
        ASSERT_TRUE (engine.started());
        loadTables (engine);
        apply (engine, chain);
        engine.hit (0, monoTable, 0.25);
        auto r = engine.render (switchAt);
        engine.hit (0, stereoTable, 0.25);
        engine.renderInto (r, 0.2);
        ASSERT_TRUE (r.allFinite());

        // Alone, the stereo hit on a fresh engine: what the right side must become.
        OrchestraRender fresh;
        ASSERT_TRUE (fresh.started());
        loadTables (fresh);
        apply (fresh, chain);
        fresh.hit (0, stereoTable, 0.25);
        const auto alone = fresh.render (0.2);

        // The mono hit: both sides alike.
        const auto monoEnergy = r.channelEnergy (false, 0.02, 0.19);
        ASSERT_GT (monoEnergy, 1e-3);
        EXPECT_NEAR (r.channelEnergy (true, 0.02, 0.19) / monoEnergy, 1.0, 1e-6);

        // The stereo hit: the right side is its own, as loud as on a track that never went mono.
        const auto rightAfter = r.channelEnergy (true, switchAt + 0.03, switchAt + 0.18);
        EXPECT_NEAR (powerDb (rightAfter / alone.channelEnergy (true, 0.03, 0.18)), 0.0, 0.5);

        // Across the change the right side steps no more than the louder left side does.
        const auto window = std::pair { switchAt - 0.005, switchAt + 0.02 };
        EXPECT_LE (sideStep (r.right, window.first, window.second),
                   sideStep (r.left, window.first, window.second) * 1.1f);
    }
}

TEST(TrackBus, ASettingChangedDuringAHitGlidesInsteadOfStepping)
{
    // A gain glides without any step; a resonance change may ring the filter a little at its
    // cutoff, but far from what a jump of the gain that goes with it would give.
    struct Case { const char* name; const char* channel; double from, to; float allowance; };
    const Case cases[] = {
        { "pan hard left to hard right", "pan1", -1.0, 1.0, 1.1f },
        { "pan hard right to centre", "pan1", 1.0, 0.0, 1.1f },
        { "resonance up", "reso1", 0.0, 1.0, 1.5f },
        { "resonance down", "reso1", 1.0, 0.0, 1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrchestraRender engine;
        ASSERT_TRUE (engine.started());
        loadTables (engine);
        engine.set ("tempo", 120.0);
        engine.set ("djfilter1", -0.3); // the resonance needs the filter on
        engine.set (c.channel, c.from);
        engine.hit (0, stereoTable, 0.5);
        auto r = engine.render (0.2);
        const auto steady = r.largestStep (0.1, 0.2);
        engine.set (c.channel, c.to);
        engine.renderInto (r, 0.1);

        // The change is heard within a few milliseconds...
        const auto change = [] (double before, double after) { return std::abs (powerDb ((after + 1e-12) / (before + 1e-12))); };
        EXPECT_GT (change (r.energy (0.1, 0.19), r.energy (0.21, 0.29))
                       + change (r.channelEnergy (false, 0.1, 0.19), r.channelEnergy (false, 0.21, 0.29)),
                   0.5);
        // ...and no sample steps beyond what the tone itself does at either setting.
        EXPECT_LT (r.largestStep (0.199, 0.21), std::max (steady, r.largestStep (0.22, 0.3)) * c.allowance);
    }
}
