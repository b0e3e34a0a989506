// The send buses' low and high cuts run in the engine's own sendcuts opcode: it must give what
// Csound's buthp and butlp gave there, to the bit, while the cuts move, switch on and off and the
// slots change their effects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <csound/csound.h>

#include "support/OrchestraRender.h"

using quillon::EngineStarter;
using quillon::test::OrchestraRender;

namespace
{
const juce::String nativeCuts = "    aOutL, aOutR sendcuts aOutL, aOutR, kLowCut, kLowCutHz, kHighCut, kHighCutHz\n";
const juce::String csoundCuts = "    if kLowCut >= 10 then\n"
                                "        aOutL buthp aOutL, kLowCutHz\n"
                                "        aOutR buthp aOutR, kLowCutHz\n"
                                "    endif\n"
                                "    if kHighCut >= 200 then\n"
                                "        aOutL butlp aOutL, kHighCutHz\n"
                                "        aOutR butlp aOutR, kHighCutHz\n"
                                "    endif\n";

juce::String orchestraWithCsoundCuts()
{
    return EngineStarter::loadEmbeddedTemplate().replace (nativeCuts, csoundCuts);
}

// Low cut and high cut of each bus, per quarter second: off, moving, at their limits.
struct Cuts
{
    double low, high;
};
const Cuts schedule[][3] = {
    { { 80, 12000 }, { 0, 0 }, { 2000, 200 } },
    { { 120, 9000 }, { 10, 20000 }, { 0, 5000 } },
    { { 0, 0 }, { 400, 18000 }, { 300, 0 } },
    { { 80, 12000 }, { 9, 199 }, { 1500, 700 } },
    { { 2500, 30000 }, { 60, 15000 }, { 60, 15000 } },
    { { 80, 12000 }, { 0, 0 }, { 2000, 200 } },
};

// Every sample of both channels, as the engine computed them (doubles, not the host's floats).
std::vector<double> render (bool csoundOpcodes)
{
    OrchestraRender engine (csoundOpcodes ? EngineStarter::TemplateLoader (orchestraWithCsoundCuts)
                                          : EngineStarter::TemplateLoader (EngineStarter::loadEmbeddedTemplate));
    EXPECT_TRUE (engine.started());
    for (int t = 0; t < 3; ++t)
    {
        const double hz = 90.0 * (t + 1);
        engine.loadTable (t + 1, t == 1 ? 2 : 1, 8000, [hz] (int i, int c) {
            const double time = i / OrchestraRender::rate;
            const double noise = std::sin (i * 12.9898 + c * 78.233 + std::sin (i * 0.017) * 437.0);
            return (float) (std::exp (-time * 9.0) * (0.6 * std::sin (2.0 * M_PI * hz * time) + 0.3 * noise));
        });
        const auto n = std::to_string (t + 1);
        engine.set ("macroA" + n, 0.6);
        engine.set ("macroB" + n, 0.5);
        engine.set ("delay" + n, 0.7);
        engine.set ("pan" + n, t - 1.0);
    }
    // Slot B of bus 2 on, with slot A kept beside it.
    engine.set ("sendtypeb2", 3.0);
    engine.set ("sendkeepb2", 1.0);

    auto& csound = engine.engine();
    const int periodsPerStep = (int) (0.25 * OrchestraRender::rate / csound.ksmps);
    std::vector<double> samples;
    for (const auto& step : schedule)
    {
        for (int b = 0; b < 3; ++b)
        {
            engine.set ("sendlc" + std::to_string (b + 1), step[b].low);
            engine.set ("sendhc" + std::to_string (b + 1), step[b].high);
        }
        for (int t = 0; t < 3; ++t)
            engine.hit (t, t + 1, 8000 / OrchestraRender::rate, 0.9);
        for (int p = 0; p < periodsPerStep; ++p)
        {
            csound.performControlCycle();
            const MYFLT* out = csoundGetSpout (csound.instance());
            samples.insert (samples.end(), out, out + csound.ksmps * csound.nchnls);
        }
    }
    return samples;
}
} // namespace

TEST (OrchestraSendCuts, GiveWhatCsoundsButterworthFiltersGaveToTheBit)
{
    ASSERT_TRUE (orchestraWithCsoundCuts() != EngineStarter::loadEmbeddedTemplate()) << "the cut lines moved";
    const auto native = render (false);
    const auto csound = render (true);
    ASSERT_EQ (native.size(), csound.size());

    double loudest = 0.0;
    size_t differing = 0, first = native.size();
    for (size_t i = 0; i < native.size(); ++i)
    {
        loudest = std::max (loudest, std::abs (csound[i]));
        if (native[i] != csound[i])
        {
            ++differing;
            first = std::min (first, i);
        }
    }
    EXPECT_GT (loudest, 0.01) << "the buses were silent: nothing was compared";
    EXPECT_EQ (differing, 0u) << "first at sample " << first;
}
