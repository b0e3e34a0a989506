// The voices and the clock run in the engine's own opcodes: each must give what the Csound lines
// it replaced gave there, to the bit, and end its notes in the same control periods.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <csound/csound.h>

#include "support/OrchestraRender.h"

using quillon::EngineStarter;
using quillon::test::OrchestraRender;

namespace voiceopcodes
{
// A native opcode's lines in the orchestra and the Csound lines they replaced.
struct NativeLines
{
    const char* native;
    const char* csound;
};
const NativeLines voice { "    trackvoice gaTrackL, gaTrackR, gkTick, p1, iTrack, iSpeed, iRatio, p5, iFirst, iLoop, iStart, iEnd, \\\n"
                          "        giCut, giMod, giModAny, giLast, giStereo, iBent, iAmp, iDur, iRise, iHold, iFall, iEndFade\n",
                          "    if iBent == 1 then\n"
                          "        aAmp transeg 0, iRise, 0, iAmp, iHold, 0, iAmp, iFall, -5, 0.03 * iAmp, iEndFade, 0, 0\n"
                          "    else\n"
                          "        aAmp linseg 0, iRise, iAmp, iDur - iRise - iEndFade, iAmp, iEndFade, 0\n"
                          "    endif\n"
                          "    kAlive trackvoicegain aAmp, gaTrackL, gaTrackR, gkTick, p1, iTrack, iSpeed, iRatio, p5, iFirst, iLoop, "
                          "iStart, iEnd, \\\n"
                          "        giCut, giMod, giModAny, giLast, giStereo\n"
                          "    if kAlive == 0 then\n"
                          "        turnoff\n"
                          "    endif\n" };

// A probe after every other instrument: how many notes each track instrument has sounding.
const juce::String probe = "instr 240\n"
                           "    kInstr = 2\n"
                           "    while kInstr <= 13 do\n"
                           "        chnset active:k(kInstr), sprintfk(\"voices%d\", kInstr)\n"
                           "        kInstr += 1\n"
                           "    od\n"
                           "endin\n";

// What happens in one run: called before each control period with its number.
using Scenario = std::function<void (OrchestraRender&, int period)>;

// Both channels of every period as the engine computed them (doubles, not the host's floats),
// then each track instrument's number of sounding notes.
std::vector<double> renderScenario (const juce::String& orchestra, int periods, const Scenario& scenario)
{
    OrchestraRender engine ([orchestra] { return orchestra; });
    EXPECT_TRUE (engine.started());
    for (int t = 0; t < 4; ++t)
    {
        const double hz = 110.0 * (t + 1);
        engine.loadTable (t + 1, t % 2 == 0 ? 1 : 2, 9000, [hz] (int i, int c) {
            const double time = i / OrchestraRender::rate;
            const double noise = std::sin (i * 12.9898 + c * 78.233 + std::sin (i * 0.017) * 437.0);
            return (float) (std::exp (-time * 6.0) * (0.6 * std::sin (2.0 * M_PI * hz * time) + 0.3 * noise));
        });
    }
    engine.score ("i 240 0 1000");
    auto& csound = engine.engine();
    std::vector<double> samples;
    for (int p = 0; p < periods; ++p)
    {
        scenario (engine, p);
        csound.performControlCycle();
        const MYFLT* out = csoundGetSpout (csound.instance());
        samples.insert (samples.end(), out, out + csound.ksmps * csound.nchnls);
        for (int instr = 2; instr <= 13; ++instr)
            samples.push_back (csoundGetControlChannel (csound.instance(), ("voices" + std::to_string (instr)).c_str(), nullptr));
    }
    return samples;
}

void expectTheSameAsTheCsoundLines (const NativeLines& replaced, int periods, const Scenario& scenario)
{
    const auto orchestra = EngineStarter::loadEmbeddedTemplate().replace ("</CsInstruments>", probe + "</CsInstruments>");
    const auto withCsoundLines = orchestra.replace (replaced.native, replaced.csound);
    ASSERT_TRUE (withCsoundLines != orchestra) << "the opcode's lines moved";
    const auto native = renderScenario (orchestra, periods, scenario);
    const auto csound = renderScenario (withCsoundLines, periods, scenario);
    ASSERT_EQ (native.size(), csound.size());

    double loudest = 0.0, mostNotes = 0.0;
    size_t differing = 0, first = native.size();
    const size_t perPeriod = native.size() / (size_t) periods;
    for (size_t i = 0; i < native.size(); ++i)
    {
        if (i % perPeriod < perPeriod - 12)
            loudest = std::max (loudest, std::abs (csound[i]));
        else
            mostNotes = std::max (mostNotes, csound[i]);
        if (native[i] != csound[i])
        {
            ++differing;
            first = std::min (first, i);
        }
    }
    EXPECT_GT (loudest, 0.05) << "too quiet for what the test compares";
    EXPECT_GE (mostNotes, 2.0) << "no track had notes overlapping";
    EXPECT_EQ (differing, 0u) << "first in period " << first / perPeriod << " at " << first % perPeriod;
}

// Lock p-fields in lock order (0 = not locked, else value + 2).
enum Lock { pitchLock = 0, decayLock = 2, volumeLock = 5, attackLock = 6 };
std::vector<double> lockFields (std::initializer_list<std::pair<Lock, double>> values)
{
    std::vector<double> fields (15, 0.0);
    for (const auto& [lock, value] : values)
        fields[(size_t) lock] = value + 2.0;
    return fields;
}
} // namespace voiceopcodes

using namespace voiceopcodes;

// Straight and bent envelopes (decay locks and a decay LFO), attacks from none to the longest,
// the shortest notes, loops, reversed regions, pitch locks and a pitch LFO; new hits cut sounding
// ones (the cut note fades out over a few periods beside the new one) and chokes cut alone.
TEST (OrchestraTrackVoice, GivesWhatCsoundsEnvelopesAndTheTurnoffGaveToTheBit)
{
    const Scenario scenario = [] (OrchestraRender& engine, int period) {
        if (period == 0)
        {
            // LFO 1 bends track 2's decay, LFO 2 track 3's pitch: shape, rate, depth, track, target.
            const double lfos[2][5] = { { 0, 3.0, 0.6, 2, 3 }, { 1, 5.0, 0.8, 3, 0 } };
            for (int l = 0; l < 2; ++l)
                for (int s = 0; s < 5; ++s)
                {
                    const char* words[] = { "lfoShape", "lfoRate", "lfoDepth", "lfoTrack", "lfoTarget" };
                    engine.set (words[s] + std::to_string (l + 1), lfos[l][s]);
                }
            engine.set ("decay1", 0.7);
            engine.set ("attack4", 0.3);
        }
        const double seconds = 9000 / OrchestraRender::rate;
        switch (period)
        {
            case 0: engine.hit (0, 1, seconds, 0.9); break;
            case 3: engine.hit (1, 2, seconds, 0.8, lockFields ({ { decayLock, 0.4 } })); break;
            case 5: engine.hit (2, 3, seconds, 1.0, lockFields ({ { attackLock, 0.95 } })); break;
            case 9: engine.hit (3, 4, seconds, 0.7); break;
            case 40: engine.hit (0, 1, seconds, 0.6, lockFields ({ { decayLock, 0.05 }, { pitchLock, 1.0 } })); break;
            case 44: engine.hit (1, 2, seconds, 1.0, {}, 2000, 2400); break;
            case 47: engine.hit (2, 3, seconds, 0.5, lockFields ({ { decayLock, 0.2 } }), 100, 8000, true); break;
            case 60: engine.score ("i 1 0 0.01 5"); break;
            case 75: engine.hit (3, 4, 0.3, 0.8, lockFields ({ { decayLock, 0.5 } }), 500, 3000, false, true); break;
            case 90: engine.hit (0, 1, seconds, 1.0, lockFields ({ { volumeLock, -1.0 } })); break;
            case 91: engine.hit (1, 2, 0.004, 1.0, lockFields ({ { pitchLock, -3.0 }, { attackLock, 0.0 } }), 0, 3); break;
            case 130: engine.hit (2, 3, seconds, 0.9, lockFields ({ { pitchLock, 3.0 } })); break;
            case 131: engine.hit (3, 4, seconds, 0.9, lockFields ({ { decayLock, 0.999 } })); break;
            case 200: engine.score ("i 1 0 0.01 3"); break;
            default: break;
        }
        // Hits on track 1 every 13 periods from then on, each cutting the last.
        if (period > 140 && period % 13 == 0)
            engine.hit (0, 1, seconds, 0.5 + 0.002 * period, lockFields ({ { decayLock, period % 2 == 0 ? 0.3 : 1.0 } }));
    };
    expectTheSameAsTheCsoundLines (voice, 500, scenario);
}
