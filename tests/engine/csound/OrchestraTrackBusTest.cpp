// The track bus between its reads of the settings: a mono track shares one chain for both sides,
// a stereo hit gets its own right side back without a click, and changed settings glide.
#include <gtest/gtest.h>

#include <cmath>

#include "support/OrchestraRender.h"

using quillon::test::OrchestraRender;
using quillon::test::Rendered;

namespace
{
constexpr int monoTable = 1; // track 0, layer 0
constexpr int stereoTable = 2; // track 0, layer 1

// Largest sample-to-sample step of one side over [from, to) seconds.
float sideStep(const std::vector<float>& side, double from, double to)
{
    const auto first = (std::size_t) std::max(1.0, from * OrchestraRender::rate);
    const auto last = std::min(side.size(), (std::size_t)(to * OrchestraRender::rate));
    float step = 0.0f;
    for (auto i = first; i < last; ++i)
        step = std::max(step, std::abs(side[i] - side[i - 1]));
    return step;
}

double powerDb(double powerRatio) { return 10.0 * std::log10(powerRatio); }

struct Chain
{
    const char* name;
    std::vector<std::pair<const char*, double>> channels;
};

const Chain chains[] = {
    { "plain", {} },
    { "resonant low-pass", { { "djfilter1", -0.3 }, { "reso1", 0.7 } } },
    { "tube drive and EQ", { { "pitch1", 0.4 }, { "driveMode1", 1.0 }, { "lsgain1", 6.0 }, { "bellgain1", -6.0 } } },
    { "fuzz, crush and high-pass",
      { { "pitch1", 0.3 }, { "driveMode1", 2.0 }, { "crush1", 0.3 }, { "djfilter1", 0.4 } } },
};

// A stereo tone whose right side plays at half the left; tables are normalised by their peak.
void loadTables(OrchestraRender& engine)
{
    engine.loadTable(monoTable, 1, 11025, [](int i, int) { return quillon::test::sineAt(441.0, i); });
    engine.loadTable(stereoTable, 2, 11025,
                     [](int i, int c) { return quillon::test::sineAt(441.0, i) * (c == 0 ? 1.0f : 0.5f); });
}

void apply(OrchestraRender& engine, const Chain& chain)
{
    engine.set("tempo", 120.0);
    for (const auto& [name, value] : chain.channels)
        engine.set(name, value);
}
} // namespace

TEST(TrackBus, AMonoHitSharesOneChainAndALaterStereoHitGetsItsOwnRightSideWithoutAClick)
{
    constexpr double switchAt = 0.2;
    for (const auto& chain : chains)
    {
        SCOPED_TRACE(chain.name);
        OrchestraRender engine;
        ASSERT_TRUE(engine.started());
        loadTables(engine);
        apply(engine, chain);
        engine.hit(0, monoTable, 0.25);
        auto r = engine.render(switchAt);
        engine.hit(0, stereoTable, 0.25);
        engine.renderInto(r, 0.2);
        ASSERT_TRUE(r.allFinite());

        // Alone, the stereo hit on a fresh engine: what the right side must become.
        OrchestraRender fresh;
        ASSERT_TRUE(fresh.started());
        loadTables(fresh);
        apply(fresh, chain);
        fresh.hit(0, stereoTable, 0.25);
        const auto alone = fresh.render(0.2);

        // The mono hit: both sides alike.
        const auto monoEnergy = r.channelEnergy(false, 0.02, 0.19);
        ASSERT_GT(monoEnergy, 1e-3);
        EXPECT_NEAR(r.channelEnergy(true, 0.02, 0.19) / monoEnergy, 1.0, 1e-6);

        // The stereo hit: the right side is its own, as loud as on a track that never went mono.
        const auto rightAfter = r.channelEnergy(true, switchAt + 0.03, switchAt + 0.18);
        EXPECT_NEAR(powerDb(rightAfter / alone.channelEnergy(true, 0.03, 0.18)), 0.0, 0.5);

        // Across the change the right side steps no more than the louder left side does.
        const auto window = std::pair { switchAt - 0.005, switchAt + 0.02 };
        EXPECT_LE(sideStep(r.right, window.first, window.second), sideStep(r.left, window.first, window.second) * 1.1f);
    }
}

TEST(TrackBus, ASettingChangedDuringAHitGlidesInsteadOfStepping)
{
    // A gain glides without any step; a resonance change may ring the filter a little at its
    // cutoff, but far from what a jump of the gain that goes with it would give.
    struct Case
    {
        const char* name;
        const char* channel;
        double from, to;
        float allowance;
    };
    const Case cases[] = {
        { "pan hard left to hard right", "pan1", -1.0, 1.0, 1.1f },
        { "pan hard right to centre", "pan1", 1.0, 0.0, 1.1f },
        { "resonance up", "reso1", 0.0, 1.0, 1.5f },
        { "resonance down", "reso1", 1.0, 0.0, 1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OrchestraRender engine;
        ASSERT_TRUE(engine.started());
        loadTables(engine);
        engine.set("tempo", 120.0);
        engine.set("djfilter1", -0.3); // the resonance needs the filter on
        engine.set(c.channel, c.from);
        engine.hit(0, stereoTable, 0.5);
        auto r = engine.render(0.2);
        const auto steady = r.largestStep(0.1, 0.2);
        engine.set(c.channel, c.to);
        engine.renderInto(r, 0.1);

        // The change is heard within a few milliseconds...
        const auto change = [](double before, double after) {
            return std::abs(powerDb((after + 1e-12) / (before + 1e-12)));
        };
        EXPECT_GT(change(r.energy(0.1, 0.19), r.energy(0.21, 0.29))
                      + change(r.channelEnergy(false, 0.1, 0.19), r.channelEnergy(false, 0.21, 0.29)),
                  0.5);
        // ...and no sample steps beyond what the tone itself does at either setting.
        EXPECT_LT(r.largestStep(0.199, 0.21), std::max(steady, r.largestStep(0.22, 0.3)) * c.allowance);
    }
}

TEST(TrackBus, OneInstanceForAllTracksSoundsAsAnInstanceATrack)
{
    // The buses of all twelve tracks in one instance against one instance a track (as 30.01..30.12
    // with one track each, or with no count at all), to the bit: tracks with their own drive, crush,
    // filter, EQ, pan and sends, mono and stereo, some hit twice, some asleep throughout or woken
    // late, an LFO on one of them, and a setting moved while they sound.
    const auto oneInstanceATrack = [](const char* count) {
        return [count] {
            auto text = quillon::EngineStarter::loadEmbeddedTemplate();
            const juce::String ours = "    event_i \"i\", 30, 0, p3, 1, 12\n";
            EXPECT_TRUE(text.contains(ours));
            return text.replace(ours, juce::String("    iTrack = 1\n    while iTrack <= 12 do\n"
                                                   "        event_i \"i\", 30 + iTrack / 100, 0, p3, iTrack")
                                          + count + "\n        iTrack += 1\n    od\n");
        };
    };
    const std::vector<std::pair<const char*, double>> settings = {
        { "tempo", 120.0 },     { "pan1", -0.7 },      { "macroA1", 0.4 },    { "pitch2", 0.5 },
        { "driveMode2", 1.0 },  { "lsgain2", 6.0 },    { "bellgain2", -4.0 }, { "crush3", 0.4 },
        { "djfilter3", 0.3 },   { "reso3", 0.6 },      { "macroB3", 0.3 },    { "delay3", 0.5 },
        { "pitch5", 0.3 },      { "driveMode5", 2.0 }, { "djfilter5", -0.4 }, { "pan5", 0.9 },
        { "hsgain7", -8.0 },    { "pkgain7", 3.0 },    { "pan7", 0.2 },       { "macroA7", 1.0 },
        { "djfilter12", -0.6 }, { "pan12", -1.0 },     { "delay12", 0.8 },    { "lfoTrack1", 3.0 },
        { "lfoTarget1", 1.0 },  { "lfoDepth1", 0.5 },  { "lfoRate1", 8.0 },   { "lfoShape1", 1.0 },
    };
    const auto play = [&](OrchestraRender& engine) {
        loadTables(engine);
        for (const auto& [name, value] : settings)
            engine.set(name, value);
        for (int track : { 0, 1, 2, 4, 6 })
            engine.hit(track, track % 2 == 0 ? stereoTable : monoTable, 0.3, 0.5 + 0.1 * track);
        auto r = engine.render(0.1);
        engine.hit(2, monoTable, 0.2, 0.9);
        engine.hit(11, stereoTable, 0.2);
        engine.set("pan7", -0.5);
        engine.renderInto(r, 0.7);
        return r;
    };

    OrchestraRender together;
    ASSERT_TRUE(together.started());
    const auto expected = play(together);
    ASSERT_GT(expected.energy(0.0, 0.3), 1e-4);
    for (const char* count : { ", 1", "" })
    {
        SCOPED_TRACE(*count == 0 ? "no count" : "a count of one");
        OrchestraRender apart(oneInstanceATrack(count));
        ASSERT_TRUE(apart.started());
        const auto r = play(apart);
        ASSERT_EQ(r.size(), expected.size());
        for (std::size_t i = 0; i < r.size(); ++i)
        {
            ASSERT_EQ(r.left[i], expected.left[i]) << "frame " << i;
            ASSERT_EQ(r.right[i], expected.right[i]) << "frame " << i;
        }
    }
}
