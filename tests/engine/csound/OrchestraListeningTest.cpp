// One bar of a beat, dry and through each send effect, written as WAV files to listen to and
// checked by measurement: no clicks, no clipping, and every tail dies away.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ListeningFolder.h"
#include "support/OrchestraRender.h"

using quillon::test::OrchestraRender;
using quillon::test::Rendered;

namespace
{
// Kick, snare and hat stand-ins; returns the largest sample-to-sample step of the three samples.
float loadKit(OrchestraRender& engine)
{
    float ownStep = 0.0f;
    const auto load = [&](int track, int frames, std::function<float(int)> f) {
        float previous = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            ownStep = std::max(ownStep, std::abs(f(i) - previous));
            previous = f(i);
        }
        engine.loadTable(track * 8 + 1, 1, frames, [f](int i, int) { return f(i); });
    };
    const auto noise = [](int i) { return (float) std::sin(i * 12.9898 + std::sin(i * 0.017) * 437.0); };
    load(0, 13000, [](int i) {
        const double t = i / OrchestraRender::rate;
        return (float) (std::exp(-t * 9.0)
                        * std::sin(2.0 * M_PI * (50.0 * t + 40.0 * (1.0 - std::exp(-t * 30.0)) / 30.0)));
    });
    load(2, 9000, [noise](int i) {
        const double t = i / OrchestraRender::rate;
        return (float) (std::exp(-t * 25.0) * (0.5 * noise(i) + 0.5 * std::sin(2.0 * M_PI * 190.0 * t)));
    });
    load(4, 2500, [noise](int i) { return (float) (std::exp(-i / 400.0) * noise(i)); });
    // Tables are normalised to full scale when loaded; the steps scale with them.
    return ownStep;
}

Rendered renderBar(int effect, double a, double b, float& ownStep)
{
    OrchestraRender engine;
    ownStep = loadKit(engine);
    engine.set("tempo", 120.0);
    engine.set("sendtype1", effect);
    engine.set("senda1", a);
    engine.set("sendb1", b);
    for (const auto* track : { "1", "3", "5" })
    {
        engine.set(std::string("volume") + track, -12.0);
        engine.set(std::string("macroA") + track, effect < 0 ? 0.0 : 0.5);
    }
    Rendered bar;
    for (int step = 0; step < 16; ++step)
    {
        if (step % 4 == 0)
            engine.hit(0, 1, 13000 / OrchestraRender::rate);
        if (step % 8 == 4)
            engine.hit(2, 17, 9000 / OrchestraRender::rate, 0.9);
        if (step % 2 == 0)
            engine.hit(4, 33, 2500 / OrchestraRender::rate, step % 4 == 2 ? 0.8 : 0.5);
        engine.renderInto(bar, 0.125);
    }
    engine.renderInto(bar, 4.0);
    return bar;
}
} // namespace

TEST(Listening, ABarDryAndThroughEachSendEffectNeitherClicksNorClipsNorRunsAway)
{
    const auto folder = quillon::test::listeningFolder("orchestra");
    folder.createDirectory();

    struct Case
    {
        const char* name;
        int effect;
        double a, b;
    };
    const Case cases[] = {
        { "Dry", -1, 0, 0 },
        { "Room", 0, 0.6, 0.7 },
        { "Reverb", 1, 0.93, 10000 },
        { "Delay", 2, 0.5, 0.5 },
        { "Grit", 3, 0.6, 4000 },
        { "Tape echo", 4, 0.5, 0.75 },
        { "Gated", 5, 0.85, 0.3 },
        { "Lo-fi", 6, 0.6, 4000 },
        { "Resonator", 7, 185.0, 0.99 },
        { "Chorus", 8, 1.0, 0.5 },
        { "Flanger", 9, 0.5, 0.6 },
        { "Reverse", 10, 0.4, 0.5 },
        { "Wider", 11, 0.6, 10000 },
        { "Ensemble", 12, 0.6, 10000 },
        { "Plate", 13, 0.8, 10000 },
        { "Ducked reverb", 14, 0.95, 1.0 },
        { "Ring mod", 15, 500, 0.8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        float ownStep = 0.0f;
        const auto bar = renderBar(c.effect, c.a, c.b, ownStep);
        bar.writeWav(folder.getChildFile(juce::String(c.name).replace(" ", "_") + ".wav"));

        ASSERT_TRUE(bar.allFinite());
        // Each track plays at -12 dB: with a send return the mix stays below full scale.
        EXPECT_LT(bar.peak(), 0.99f);
        // No step between samples beyond what the samples themselves hold (at their level, plus a
        // return of the same order).
        EXPECT_LT(bar.largestStep(), ownStep * 0.5f * (c.effect < 0 ? 1.05f : 2.0f));
        // After the bar every tail fades: the last second holds far less than the first.
        const auto firstAfter = bar.energy(2.0, 3.0), lastSecond = bar.energy(5.0, 6.0);
        EXPECT_LT(lastSecond, firstAfter * 0.05 + 1e-10);
    }
}
