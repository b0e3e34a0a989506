// One hit through each reverb-type send effect, with the engine's own delay network and with
// Csound's reverbsc in its place, fed the same values: the network must decay as reverbsc does
// and ring no more than it. Both renders of each case are kept to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/parameters/EffectParameters.h"
#include "support/ListeningFolder.h"
#include "support/OrchestraRender.h"
#include "support/ReverbTail.h"
#include "support/SendBusReference.h"

using quillon::EngineStarter;
using quillon::test::OrchestraRender;
using quillon::test::Rendered;
using quillon::test::ReverbTail;

namespace
{
constexpr double hitSeconds = 0.1;
constexpr double settleSeconds = 0.1;

// The send buses in Csound's own lines, with reverbsc where the engine's network runs.
juce::String orchestraWithReverbsc()
{
    return quillon::test::withCsoundSendBuses(EngineStarter::loadEmbeddedTemplate())
        .replace(quillon::test::slotNetworkLine, "aOutL, aOutR reverbsc aNetL, aNetR, kFeedback, kDamp");
}

// A click with a short low thump under it: its spectrum is smooth up to 10 kHz, so what the
// tail's spectrum shows is the reverb's.
float hitSample(int frame)
{
    const double t = frame / OrchestraRender::rate;
    const double click = std::exp(-0.5 * std::pow((frame - 3) / 0.6, 2.0));
    return (float) (click + 0.5 * std::exp(-t * 30.0) * std::sin(2.0 * M_PI * 70.0 * t));
}

// Track 1 hits once, sending everything to bus 1 where the effect sits.
Rendered renderHit(bool reverbsc, int effect, const quillon::EffectParameters& values, double send, double seconds)
{
    OrchestraRender engine(reverbsc ? EngineStarter::TemplateLoader(orchestraWithReverbsc)
                                    : EngineStarter::TemplateLoader(EngineStarter::loadEmbeddedTemplate));
    EXPECT_TRUE(engine.started());
    engine.loadTable(1, 1, (int) (hitSeconds * OrchestraRender::rate), [](int i, int) { return hitSample(i); });
    engine.set("sendtype1", effect);
    engine.set("senda1", values.p1);
    engine.set("sendb1", values.p2);
    engine.set("volume1", -6.0);
    engine.set("macroA1", send);
    // The slot takes its new effect and fades it in before the hit.
    engine.render(settleSeconds);
    engine.hit(0, 1, hitSeconds);
    return engine.render(seconds);
}

Rendered minus(const Rendered& a, const Rendered& b)
{
    Rendered r = a;
    for (std::size_t i = 0; i < r.size(); ++i)
    {
        r.left[i] -= b.left[i];
        r.right[i] -= b.right[i];
    }
    return r;
}
} // namespace

TEST(OrchestraReverb, EachReverbDecaysAsReverbscDoesWithTheSameValuesAndRingsNoMore)
{
    ASSERT_TRUE(orchestraWithReverbsc().contains("reverbsc aNetL")) << "the network's line moved";

    struct Effect
    {
        const char* name;
        int code;
    };
    const Effect effects[] = {
        { "Room", 0 }, { "Reverb", 1 }, { "Gated", 5 }, { "Plate", 13 }, { "Ducked reverb", 14 }
    };
    // Knob pairs: the host's defaults, a short and a long setting; the render outlasts each decay.
    struct Setting
    {
        const char* name;
        float a, b;
        double seconds;
    };
    const Setting settings[] = { { "defaults", 0.877551f, 0.830482f, 8.0 },
                                 { "short", 0.1f, 0.3f, 3.0 },
                                 { "long", 0.95f, 0.95f, 12.0 } };

    // A gate shuts both renders alike, since it follows the input alone: at the long pair it cuts
    // a ten-second tail 0.57 s after the hit, and the decay fitted to the gated render then reads
    // where the gate sits and how the level ripples inside it, not how the tail decays. So the
    // decay of "Gated" is compared with its gate held open past the end of the render, in both
    // engines: the tail the gate cuts into. Its tonality is that of the gated render, as heard.
    constexpr int gatedCode = 5;

    const auto folder = quillon::test::listeningFolder("send reverbs");
    folder.createDirectory();
    const auto dry = renderHit(false, 0, quillon::effectParametersFor(0, 0.5f, 0.5f), 0.0, 12.0);
    ASSERT_GT(dry.peak(), 0.1f);

    for (const auto& e : effects)
        for (const auto& s : settings)
        {
            SCOPED_TRACE(testing::Message() << e.name << ", " << s.name);
            const auto values = quillon::effectParametersFor(e.code, s.a, s.b);
            auto gateOpen = values;
            gateOpen.p2 = s.seconds + 1.0; // the gate's hold, in seconds
            double decay[2], tonality[2];
            for (const bool reverbsc : { false, true })
            {
                const juce::String name = juce::String(e.name) + " " + s.name + (reverbsc ? " reverbsc" : " network");
                const auto rendered = renderHit(reverbsc, e.code, values, 1.0, s.seconds);
                ASSERT_TRUE(rendered.allFinite());
                rendered.writeWav(folder.getChildFile(name + ".wav"));
                const auto wet = minus(rendered, dry);
                tonality[reverbsc] = ReverbTail::tonalityDb(wet.left, wet.right, OrchestraRender::rate);
                if (e.code == gatedCode)
                {
                    const auto held = renderHit(reverbsc, e.code, gateOpen, 1.0, s.seconds);
                    ASSERT_TRUE(held.allFinite());
                    held.writeWav(folder.getChildFile(name + " gate open.wav"));
                    const auto heldWet = minus(held, dry);
                    decay[reverbsc] = ReverbTail::decaySeconds(heldWet.left, heldWet.right, OrchestraRender::rate);
                }
                else
                    decay[reverbsc] = ReverbTail::decaySeconds(wet.left, wet.right, OrchestraRender::rate);
            }
            std::printf("%-14s %-9s decay %6.2f s (reverbsc %6.2f s)  tonality %5.1f dB (reverbsc %5.1f dB)\n", e.name,
                        s.name, decay[0], decay[1], tonality[0], tonality[1]);
            ASSERT_GT(decay[1], 0.0);
            EXPECT_NEAR(decay[0], decay[1], decay[1] * 0.25);
            EXPECT_LE(tonality[0], tonality[1] + 3.0);
        }
}
