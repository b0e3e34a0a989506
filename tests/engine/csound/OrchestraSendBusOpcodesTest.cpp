// The send buses run parts of their work in the engine's own opcodes: each must give what the
// Csound lines it replaced gave there, to the bit, while the cuts and volumes move, switch on and
// off, the buses run hot into their guard clip and the slots change their effects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <csound/csound.h>

#include "support/OrchestraRender.h"

using quillon::EngineStarter;
using quillon::test::OrchestraRender;

namespace
{
// A native opcode's line in the orchestra and the Csound lines it replaced.
struct Replacement
{
    const char* native;
    const char* csound;
};
const Replacement cuts { "    aOutL, aOutR sendcuts aOutL, aOutR, kLowCut, kLowCutHz, kHighCut, kHighCutHz\n",
                         "    if kLowCut >= 10 then\n"
                         "        aOutL buthp aOutL, kLowCutHz\n"
                         "        aOutR buthp aOutR, kLowCutHz\n"
                         "    endif\n"
                         "    if kHighCut >= 200 then\n"
                         "        aOutL butlp aOutL, kHighCutHz\n"
                         "        aOutR butlp aOutR, kHighCutHz\n"
                         "    endif\n" };
const Replacement output { "    kOut sendout aOutL, aOutR, kGainTo, gaMixL, gaMixR\n",
                           "    kGain portk kGainTo, 0.002\n"
                           "    aOutL clip aOutL, 0, 4\n"
                           "    aOutR clip aOutR, 0, 4\n"
                           "    aOutL *= kGain\n"
                           "    aOutR *= kGain\n"
                           "    gaMixL += aOutL\n"
                           "    gaMixR += aOutR\n"
                           "    kOut rms aOutL + aOutR, 20\n" };

// The echo's native line and the Csound lines it replaced (the soft curve written out).
const Replacement echo { "        aOutL, aOutR slotdelay aL, aR, kA, kB, 60 / gkTempo, iType > 3 ? 1 : 0\n",
                         "        kTape = kType > 3 ? 1 : 0\n"
                         "        kTime limit kB * (60 / gkTempo), 0.01, 3.9\n"
                         "        kTime portk kTime, 0.05\n"
                         "        aTime interp kTime\n"
                         "        kFeedback limit kA, 0, 0.95\n"
                         "        if kTape == 1 then\n"
                         "            aWow oscili 0.0015, 0.7\n"
                         "            aTime = aTime + aWow + 0.0015\n"
                         "        endif\n"
                         "        aDumpL delayr 4\n"
                         "        aTapL deltapi aTime\n"
                         "        aBackL = aTapL * kFeedback\n"
                         "        if kTape == 1 then\n"
                         "            aX limit aBackL * 1, -3, 3\n"
                         "            aX2 = aX * aX\n"
                         "            aBackL = aX * (27 + aX2) / (27 + 9 * aX2)\n"
                         "            aBackL tone aBackL, 3500\n"
                         "        endif\n"
                         "        delayw aL + aBackL\n"
                         "        aDumpR delayr 4\n"
                         "        aTapR deltapi aTime\n"
                         "        aBackR = aTapR * kFeedback\n"
                         "        if kTape == 1 then\n"
                         "            aX limit aBackR * 1, -3, 3\n"
                         "            aX2 = aX * aX\n"
                         "            aBackR = aX * (27 + aX2) / (27 + 9 * aX2)\n"
                         "            aBackR tone aBackR, 3500\n"
                         "        endif\n"
                         "        delayw aR + aBackR\n"
                         "        aOutL = aTapL\n"
                         "        aOutR = aTapR\n" };

// The chorus's native line and the Csound lines it replaced.
const Replacement chorus { "        aOutL, aOutR slotchorus aL, aR, kA, kB, iType > 8.5 ? 1 : 0\n",
                           "        if iType < 8.5 then\n"
                           "            kRate = limit(kA, 0.05, 5)\n"
                           "            kDepth = 0.0005 + limit(kB, 0, 1) * 0.004\n"
                           "        else\n"
                           "            kRate = 0.6\n"
                           "            kDepth = 0.001 + limit(kA, 0, 1) * 0.004\n"
                           "        endif\n"
                           "        aMod1 oscili kDepth, kRate\n"
                           "        aMod2 oscili kDepth, kRate * 1.31, -1, 0.33\n"
                           "        aMod3 oscili kDepth, kRate * 0.77, -1, 0.66\n"
                           "        aOutL vdelay3 aL, (0.012 + aMod1) * 1000, 40\n"
                           "        aOutR vdelay3 aR, (0.012 - aMod1) * 1000, 40\n"
                           "        if iType > 8.5 then\n"
                           "            aExL vdelay3 aL, (0.017 + aMod2) * 1000, 40\n"
                           "            aExR vdelay3 aR, (0.021 + aMod3) * 1000, 40\n"
                           "            aOutL = (aOutL + aExR) * 0.7\n"
                           "            aOutR = (aOutR + aExL) * 0.7\n"
                           "            aOutL butlp aOutL, limit(kB, 500, 18000)\n"
                           "            aOutR butlp aOutR, limit(kB, 500, 18000)\n"
                           "        endif\n" };

// The bus's settings: the native line and the channel reads it replaced.
const Replacement settings { "    kType, kA, kB, kSlotB, kAB, kBB, kKeepGain, kGainBTo, kGainTo, kLowCut, kLowCutHz, kHighCut, "
                             "kHighCutHz \\\n        sendsettings iBus\n",
                             "    kType chnget sprintf(\"sendtype%d\", iBus)\n"
                             "    kA chnget sprintf(\"senda%d\", iBus)\n"
                             "    kB chnget sprintf(\"sendb%d\", iBus)\n"
                             "    kTypeB chnget sprintf(\"sendtypeb%d\", iBus)\n"
                             "    kAB chnget sprintf(\"sendab%d\", iBus)\n"
                             "    kBB chnget sprintf(\"sendbb%d\", iBus)\n"
                             "    kKeep chnget sprintf(\"sendkeepb%d\", iBus)\n"
                             "    kLowCut chnget sprintf(\"sendlc%d\", iBus)\n"
                             "    kHighCut chnget sprintf(\"sendhc%d\", iBus)\n"
                             "    kVolume chnget sprintf(\"sendvol%d\", iBus)\n"
                             "    kVolumeB chnget sprintf(\"sendvolb%d\", iBus)\n"
                             "    kSlotB = round(kTypeB)\n"
                             "    kGainBTo = ampdb(limit(kVolumeB, -60, 12))\n"
                             "    kKeepGain = kKeep > 0.5 ? 1 : 0\n"
                             "    kGainTo = ampdb(limit(kVolume, -60, 12))\n"
                             "    kLowCutHz limit kLowCut, 10, 2000\n"
                             "    kHighCutHz limit kHighCut, 200, 20000\n" };

// The slot's fade: the native line and the lines it replaced.
const Replacement fade { "    aOutL, aOutR slotfade aOutL, aOutR, kGain\n",
                         "    kGainBefore init 0\n"
                         "    if kGain < 1 || kGainBefore < 1 then\n"
                         "        aGain interp kGain\n"
                         "        aOutL *= aGain\n"
                         "        aOutR *= aGain\n"
                         "    endif\n"
                         "    kGainBefore = kGain\n" };

// Low cut, high cut and volume (dB) of each bus, per quarter second: off, moving, at their limits.
struct BusSettings
{
    double low, high, volume;
};
const BusSettings schedule[][3] = {
    { { 80, 12000, 0 }, { 0, 0, 12 }, { 2000, 200, -6 } },
    { { 120, 9000, 6 }, { 10, 20000, -60 }, { 0, 5000, 0 } },
    { { 0, 0, -20 }, { 400, 18000, 3 }, { 300, 0, 12 } },
    { { 80, 12000, 12 }, { 9, 199, 0 }, { 1500, 700, -70 } },
    { { 2500, 30000, 0 }, { 60, 15000, 20 }, { 60, 15000, 0 } },
    { { 80, 12000, -3 }, { 0, 0, 0 }, { 2000, 200, 9 } },
};

// Each bus writes the level of what it added (kOut) where the test reads it, after the lines compared.
const juce::String levelProbe = "    chnset kOut, sprintf(\"sendlevel%d\", iBus)\n";
const juce::String levelLine = "    kAsleep = kQuiet > kr && kOut < 0.00001 ? 1 : 0\n";

// Every sample of both channels, as the engine computed them (doubles, not the host's floats),
// and each bus's level per period.
// `level` scales the samples: a loud set drives the buses into their guard clip. `atStep` sets
// further channels at each quarter second.
using StepSettings = std::function<void (OrchestraRender&, int step)>;
std::vector<double> render (const juce::String& orchestra, double level, const StepSettings& atStep)
{
    OrchestraRender engine ([orchestra] { return orchestra; });
    EXPECT_TRUE (engine.started());
    for (int t = 0; t < 3; ++t)
    {
        const double hz = 90.0 * (t + 1);
        engine.loadTable (t + 1, t == 1 ? 2 : 1, 8000, [hz, level] (int i, int c) {
            const double time = i / OrchestraRender::rate;
            const double noise = std::sin (i * 12.9898 + c * 78.233 + std::sin (i * 0.017) * 437.0);
            return (float) (level * std::exp (-time * 9.0) * (0.6 * std::sin (2.0 * M_PI * hz * time) + 0.3 * noise));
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
    int stepIndex = 0;
    for (const auto& step : schedule)
    {
        if (atStep)
            atStep (engine, stepIndex);
        ++stepIndex;
        for (int b = 0; b < 3; ++b)
        {
            engine.set ("sendlc" + std::to_string (b + 1), step[b].low);
            engine.set ("sendhc" + std::to_string (b + 1), step[b].high);
            engine.set ("sendvol" + std::to_string (b + 1), step[b].volume);
        }
        for (int t = 0; t < 3; ++t)
            engine.hit (t, t + 1, 8000 / OrchestraRender::rate, 0.9);
        for (int p = 0; p < periodsPerStep; ++p)
        {
            csound.performControlCycle();
            const MYFLT* out = csoundGetSpout (csound.instance());
            samples.insert (samples.end(), out, out + csound.ksmps * csound.nchnls);
            // The buses' output levels too: they decide when a bus sleeps.
            for (int b = 0; b < 3; ++b)
                samples.push_back (csoundGetControlChannel (csound.instance(), ("sendlevel" + std::to_string (b + 1)).c_str(), nullptr));
        }
    }
    return samples;
}

// Channels set at each quarter second: their names, and a row of values for each step.
struct ChannelSteps
{
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;

    StepSettings setter() const
    {
        return [this] (OrchestraRender& engine, int step) {
            for (size_t c = 0; c < names.size(); ++c)
                engine.set (names[c], rows[(size_t) step][c]);
        };
    }
};

void expectTheSameToTheBit (const Replacement& replaced, double level, double atLeast, const StepSettings& atStep = {})
{
    const auto orchestra = EngineStarter::loadEmbeddedTemplate().replace (levelLine, levelProbe + levelLine);
    const auto withCsoundLines = orchestra.replace (replaced.native, replaced.csound);
    ASSERT_TRUE (withCsoundLines != orchestra) << "the opcode's line moved";
    ASSERT_TRUE (orchestra.contains (levelProbe)) << "the bus's level line moved";
    const auto native = render (orchestra, level, atStep);
    const auto csound = render (withCsoundLines, level, atStep);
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
    EXPECT_GT (loudest, atLeast) << "the buses were too quiet for what the test compares";
    EXPECT_EQ (differing, 0u) << "first at sample " << first;
}
} // namespace

TEST (OrchestraSendCuts, GiveWhatCsoundsButterworthFiltersGaveToTheBit) { expectTheSameToTheBit (cuts, 1.0, 0.01); }

// At an ordinary level and driven far past the clip's knee (the bus level above 2).
TEST (OrchestraSendOutput, GivesWhatCsoundsClipGlideAndLevelGaveToTheBit)
{
    struct Case
    {
        const char* name;
        double level, atLeast;
    };
    const Case cases[] = { { "ordinary", 1.0, 0.01 }, { "hot", 12.0, 3.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectTheSameToTheBit (output, c.level, c.atLeast);
    }
}

// Bus 1 echoes on tape, bus 3 plainly, bus 2's slot B too: times glide with the value and the
// tempo, past their limits, feedback runs into its limit (and the tape's repeats into the soft
// curve), and bus 1 switches between the two kinds (a restart clears a used line) and to another
// effect and back.
TEST (OrchestraSlotDelay, GivesWhatCsoundsDelayLinesGaveToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "senda1", "sendb1", "tempo", "senda3", "sendb3", "sendab2", "sendbb2" },
                               { { 4, 0.7, 0.5, 120, 0.6, 0.5, 0.7, 0.25 },
                                 { 4, 0.99, 0.13, 90, 0.9, 1.0, 0.99, 0.5 },
                                 { 2, 0.5, 0.0, 174, 1.5, 0.25, 0.5, 0.125 },
                                 { 4, 1.4, 3.0, 60, -0.2, 12.0, 1.4, 6.0 },
                                 { 0, 0.9, 0.25, 140, 0.4, 0.75, 0.9, 0.375 },
                                 { 4, 0.8, 0.3, 120, 0.95, 0.5, 0.8, 0.25 } } };
    expectTheSameToTheBit (echo, 2.0, 0.01, steps.setter());
}

// Bus 1 and slot B of bus 2 switch between Chorus and Ensemble (a restart clears used lines) and
// away and back; rates, depths and cutoffs move, past their limits.
TEST (OrchestraSlotChorus, GivesWhatCsoundsModulatedDelaysGaveToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "senda1", "sendb1", "sendtypeb2", "sendab2", "sendbb2" },
                               { { 8, 0.5, 0.7, 13, 0.5, 9000 },
                                 { 8, 7.0, 1.5, 13, 1.4, 300 },
                                 { 12, 0.8, 12000, 9, 0.01, -1 },
                                 { 12, -1, 30000, 9, 3.0, 0.4 },
                                 { 0, 0.6, 0.7, 1, 0.6, 0.5 },
                                 { 8, 0.3, 0.2, 13, 0.7, 5000 } } };
    expectTheSameToTheBit (chorus, 2.0, 0.01, steps.setter());
}

// Slot B of each bus comes and goes (types between whole numbers too), is kept beside A or not,
// and its volume moves past both ends while the slots' values change.
TEST (OrchestraSendSettings, GiveWhatTheChannelReadsGaveToTheBit)
{
    const ChannelSteps steps { { "sendtypeb1", "sendkeepb1", "sendvolb1", "senda1", "sendtypeb2", "sendkeepb2", "sendvolb2",
                                 "sendbb2", "sendtypeb3", "sendkeepb3", "sendvolb3", "sendab3" },
                               { { 3, 1, 0, 0.7, 0, 0, 6, 0.5, 14.4, 0.4, -3, 0.6 },
                                 { 2.6, 0, -70, 0.9, 9, 1, 20, 9000, 3, 0.6, -12, 0.8 },
                                 { 0, 1, 12, 0.5, 9.5, 0.51, -60, 0.3, 1, 1, 0, 0.9 },
                                 { 14, 0.49, -6, 0.8, 3, 0, 3, 0.5, 0.4, 0, 15, 0.5 },
                                 { 1, 1, 30, 0.2, 0, 1, -80, 0.5, 16, 1, -1, 0.7 },
                                 { 3, 0, 2, 0.6, 2, 1, 0, 0.5, 3, 0, 9, 0.6 } } };
    expectTheSameToTheBit (settings, 1.0, 0.01, steps.setter());
}

// Every slot fades out and in again as its effect changes, some changing again mid-fade, and
// slot B comes and goes.
TEST (OrchestraSlotFade, GivesWhatCsoundsRampGaveToTheBit)
{
    const ChannelSteps steps { { "sendtype1", "sendtype2", "sendtype3", "sendtypeb1", "sendtypeb2", "sendtypeb3" },
                               { { 0, 1, 2, 0, 3, 15 },
                                 { 2, 1, 8, 5, 3, 15 },
                                 { 5, 13, 8, 5, 0, 9 },
                                 { 5, 14, 11, 1, 12, 9 },
                                 { 15, 14, 11, 1, 12, 2 },
                                 { 0, 1, 2, 0, 3, 15 } } };
    expectTheSameToTheBit (fade, 1.0, 0.01, [&steps] (OrchestraRender& engine, int step) {
        steps.setter() (engine, step);
        // A second change a few periods in, while the first still fades.
        for (int p = 0; p < 5; ++p)
            engine.engine().performControlCycle();
        engine.set ("sendtype1", (double) ((step * 5 + 3) % 16));
    });
}
