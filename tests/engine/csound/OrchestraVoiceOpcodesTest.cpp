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
const NativeLines voice {
    "    trackvoice gaTrackL, gaTrackR, gkTick, p1, iTrack, iSpeed, iRatio, p5, iFirst, iLoop, iStart, iEnd, \\\n"
    "        giCut, giMod, giModAny, giLast, giStereo, iBent, iAmp, iDur, iRise, iHold, iFall, iEndFade, iSilent\n",
    "    tablew tab_i(p1, giCut) + 1, p1, giCut\n"
    "    if iSilent == 1 then\n"
    "        turnoff\n"
    "    endif\n"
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
    "    endif\n"
};

// A probe after every other instrument: how many track notes are sounding (instruments 2..13 are
// one definition, so the engine counts the notes of all tracks together), and
// the clock's values; and one of the step-effect stage's wake value where it decides to sleep.
const char* const clockValues[] = { "gkTempo", "gkTick", "gkNow", "gkSlow", "stageAwake" };
constexpr int probedValues = 1 + 5;
const juce::String stageDecision = "    if kAwake < 0.0001 ";
const juce::String stageProbe = "    chnset kAwake, \"stageAwake\"\n";
const juce::String probe = "instr 240\n"
                           "    chnset active:k(2), \"trackNotes\"\n"
                           "    chnset gkTempo, \"gkTempo\"\n"
                           "    chnset gkTick, \"gkTick\"\n"
                           "    chnset gkNow, \"gkNow\"\n"
                           "    chnset gkSlow, \"gkSlow\"\n"
                           "endin\n";

// What happens in one run: called before each control period with its number.
using Scenario = std::function<void(OrchestraRender&, int period)>;

// Both channels of every period as the engine computed them (doubles, not the host's floats),
// then the number of sounding track notes and the clock's values.
std::vector<double> renderScenario(const juce::String& orchestra, int periods, const Scenario& scenario)
{
    OrchestraRender engine([orchestra] { return orchestra; });
    EXPECT_TRUE(engine.started());
    for (int t = 0; t < 4; ++t)
    {
        const double hz = 110.0 * (t + 1);
        engine.loadTable(t + 1, t % 2 == 0 ? 1 : 2, 9000, [hz](int i, int c) {
            const double time = i / OrchestraRender::rate;
            const double noise = std::sin(i * 12.9898 + c * 78.233 + std::sin(i * 0.017) * 437.0);
            return (float) (std::exp(-time * 6.0) * (0.6 * std::sin(2.0 * M_PI * hz * time) + 0.3 * noise));
        });
    }
    engine.score("i 240 0 1000");
    auto& csound = engine.engine();
    std::vector<double> samples;
    for (int p = 0; p < periods; ++p)
    {
        scenario(engine, p);
        csound.performControlCycle();
        const MYFLT* out = csoundGetSpout(csound.instance());
        samples.insert(samples.end(), out, out + csound.ksmps * csound.nchnls);
        samples.push_back(csoundGetControlChannel(csound.instance(), "trackNotes", nullptr));
        for (const char* value : clockValues)
            samples.push_back(csoundGetControlChannel(csound.instance(), value, nullptr));
    }
    return samples;
}

void expectTheSameAsTheCsoundLines(std::initializer_list<NativeLines> replaced, int periods, const Scenario& scenario)
{
    const auto orchestra =
        EngineStarter::loadEmbeddedTemplate().replace("</CsInstruments>", probe + "</CsInstruments>");
    auto withCsoundLines = orchestra;
    for (const auto& lines : replaced)
    {
        const auto before = withCsoundLines;
        withCsoundLines = withCsoundLines.replace(lines.native, lines.csound);
        ASSERT_TRUE(withCsoundLines != before) << "the opcode's lines moved: " << lines.native;
    }
    ASSERT_TRUE(orchestra.contains(stageDecision) && withCsoundLines.contains(stageDecision))
        << "the stage's test moved";
    const auto probed = [](const juce::String& text) {
        return text.replace(stageDecision, stageProbe + stageDecision);
    };
    const auto native = renderScenario(probed(orchestra), periods, scenario);
    const auto csound = renderScenario(probed(withCsoundLines), periods, scenario);
    ASSERT_EQ(native.size(), csound.size());

    double loudest = 0.0, mostNotes = 0.0;
    size_t differing = 0, first = native.size();
    const size_t perPeriod = native.size() / (size_t) periods;
    for (size_t i = 0; i < native.size(); ++i)
    {
        const size_t at = i % perPeriod;
        if (at < perPeriod - probedValues)
            loudest = std::max(loudest, std::abs(csound[i]));
        else if (at < perPeriod - 5)
            mostNotes = std::max(mostNotes, csound[i]);
        if (native[i] != csound[i])
        {
            ++differing;
            first = std::min(first, i);
        }
    }
    EXPECT_GT(loudest, 0.05) << "too quiet for what the test compares";
    EXPECT_GE(mostNotes, 2.0) << "no notes overlapping";
    EXPECT_EQ(differing, 0u) << "first in period " << first / perPeriod << " at " << first % perPeriod;
}

// Lock p-fields in lock order (0 = not locked, else value + 2).
enum Lock
{
    pitchLock = 0,
    decayLock = 2,
    volumeLock = 5,
    attackLock = 6
};
std::vector<double> lockFields(std::initializer_list<std::pair<Lock, double>> values)
{
    std::vector<double> fields(15, 0.0);
    for (const auto& [lock, value] : values)
        fields[(size_t) lock] = value + 2.0;
    return fields;
}
} // namespace voiceopcodes

using namespace voiceopcodes;

// Straight and bent envelopes (decay locks and a decay LFO), attacks from none to the longest,
// the shortest notes, loops, reversed regions, pitch locks and a pitch LFO; new hits cut sounding
// ones (the cut note fades out over a few periods beside the new one), chokes cut alone, and
// silent notes (no velocity or no sample) end at once.
TEST(OrchestraTrackVoice, GivesWhatCsoundsEnvelopesAndTheTurnoffGaveToTheBit)
{
    const Scenario scenario = [](OrchestraRender& engine, int period) {
        if (period == 0)
        {
            // LFO 1 bends track 2's decay, LFO 2 track 3's pitch: shape, rate, depth, track, target.
            const double lfos[2][5] = { { 0, 3.0, 0.6, 2, 3 }, { 1, 5.0, 0.8, 3, 0 } };
            for (int l = 0; l < 2; ++l)
                for (int s = 0; s < 5; ++s)
                {
                    const char* words[] = { "lfoShape", "lfoRate", "lfoDepth", "lfoTrack", "lfoTarget" };
                    engine.set(words[s] + std::to_string(l + 1), lfos[l][s]);
                }
            engine.set("decay1", 0.7);
            engine.set("attack4", 0.3);
        }
        const double seconds = 9000 / OrchestraRender::rate;
        switch (period)
        {
            case 0: engine.hit(0, 1, seconds, 0.9); break;
            case 3: engine.hit(1, 2, seconds, 0.8, lockFields({ { decayLock, 0.4 } })); break;
            case 5: engine.hit(2, 3, seconds, 1.0, lockFields({ { attackLock, 0.95 } })); break;
            case 9: engine.hit(3, 4, seconds, 0.7); break;
            case 40: engine.hit(0, 1, seconds, 0.6, lockFields({ { decayLock, 0.05 }, { pitchLock, 1.0 } })); break;
            case 44: engine.hit(1, 2, seconds, 1.0, {}, 2000, 2400); break;
            case 47: engine.hit(2, 3, seconds, 0.5, lockFields({ { decayLock, 0.2 } }), 100, 8000, true); break;
            case 60: engine.score("i 1 0 0.01 5"); break;
            case 75: engine.hit(3, 4, 0.3, 0.8, lockFields({ { decayLock, 0.5 } }), 500, 3000, false, true); break;
            case 90: engine.hit(0, 1, seconds, 1.0, lockFields({ { volumeLock, -1.0 } })); break;
            case 91:
                engine.hit(1, 2, 0.004, 1.0, lockFields({ { pitchLock, -3.0 }, { attackLock, 0.0 } }), 0, 3);
                break;
            case 130: engine.hit(2, 3, seconds, 0.9, lockFields({ { pitchLock, 3.0 } })); break;
            case 131: engine.hit(3, 4, seconds, 0.9, lockFields({ { decayLock, 0.999 } })); break;
            case 200: engine.score("i 1 0 0.01 3"); break;
            // Silent notes: no velocity, and a table nobody loaded; each cuts the one sounding.
            case 210: engine.hit(2, 3, seconds, 0.0); break;
            case 215: engine.hit(3, 9, seconds, 1.0); break;
            default: break;
        }
        // Hits on track 1 every 13 periods from then on, each cutting the last.
        if (period > 140 && period % 13 == 0)
            engine.hit(0, 1, seconds, 0.5 + 0.002 * period, lockFields({ { decayLock, period % 2 == 0 ? 0.3 : 1.0 } }));
    };
    expectTheSameAsTheCsoundLines({ voice }, 500, scenario);
}

// A new note of a track cuts the notes the track has sounding as it starts, with no cut sent
// before it: they fade out over 3 ms and end, beside it. Other tracks' notes sound on.
TEST(OrchestraTrackVoice, ANewNoteCutsItsTracksSoundingNoteWithoutACutEvent)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, double>> laterHits; // track and velocity, all in period 20
        double notes; // of all tracks, at the end
    };
    const Case cases[] {
        { "a note of the track", { { 0, 0.8 } }, 1 },
        { "a silent note of the track", { { 0, 0.0 } }, 0 },
        { "two notes of the track in one period", { { 0, 0.8 }, { 0, 0.7 } }, 1 },
        { "a note of another track", { { 1, 0.8 } }, 2 },
    };
    const auto orchestra =
        EngineStarter::loadEmbeddedTemplate().replace("</CsInstruments>", probe + "</CsInstruments>");
    constexpr int periods = 40;
    const double seconds = 9000 / OrchestraRender::rate;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto rendered = renderScenario(orchestra, periods, [&c, seconds](OrchestraRender& engine, int period) {
            if (period == 0 || period == 1)
                engine.hit(0, 1, seconds, 0.9); // the second cuts the first
            if (period == 20)
                for (const auto& [track, velocity] : c.laterHits)
                    engine.hit(track, track + 1, seconds, velocity);
        });
        const size_t perPeriod = rendered.size() / periods;
        const auto notes = [&](int period) { return rendered[(size_t) (period + 1) * perPeriod - probedValues]; };
        EXPECT_EQ(notes(1), 2.0) << "the cut note fades out beside the new one";
        EXPECT_EQ(notes(19), 1.0) << "the note of period 0 was cut by the one after it";
        EXPECT_EQ(notes(periods - 1), c.notes);
    }
}

// The tempo moves (past both limits too), the player's beat arrives, repeats and jumps while the
// beat is live, and live switches on and off; LFOs on pitch, filter, pan and decay follow the beat,
// the sends' echo the tempo, and step effects run by the clock's time.
TEST(OrchestraEngineClock, GivesWhatTheClockLinesGaveToTheBit)
{
    const NativeLines clock { "    gkTempo, gkTick, gkNow, gkSlow engineclock giMod, giModAny\n",
                              "    gkTempo limit chnget:k(\"tempo\"), 20, 999\n"
                              "    gkTick += 1\n"
                              "    gkNow = timeinsts()\n"
                              "    kLive chnget \"lfoLive\"\n"
                              "    kPlayerBeat chnget \"lfoBeat\"\n"
                              "    kOwnBeat init 0\n"
                              "    kOwnBeat += gkTempo / 60 * ksmps / sr\n"
                              "    kSince init 0\n"
                              "    if changed2(kPlayerBeat) == 1 then\n"
                              "        kSince = 0\n"
                              "    else\n"
                              "        kSince += gkTempo / 60 * ksmps / sr\n"
                              "    endif\n"
                              "    kBeat = kLive == 1 ? kPlayerBeat + kSince : kOwnBeat\n"
                              "    gkSlow = gkTick % 4 == 0 ? 1 : 0\n"
                              "    if gkSlow == 0 then\n"
                              "        kgoto done\n"
                              "    endif\n"
                              "    lfos kBeat, gkTick, giMod, giModAny\n"
                              "done:\n" };
    // Per LFO: shape, period in beats, depth, track, target (pitch, filter, pan, decay).
    const double lfos[4][5] = {
        { 0, 0.5, 0.7, 1, 0 }, { 2, 1.0, 0.9, 2, 1 }, { 1, 0.25, 1.0, 3, 4 }, { 3, 0.75, 0.6, 4, 3 }
    };
    const Scenario scenario = [&lfos](OrchestraRender& engine, int period) {
        if (period == 0)
        {
            const char* words[] = { "lfoShape", "lfoRate", "lfoDepth", "lfoTrack", "lfoTarget" };
            for (int l = 0; l < 4; ++l)
                for (int s = 0; s < 5; ++s)
                    engine.set(words[s] + std::to_string(l + 1), lfos[l][s]);
            // Bus 3 echoes at the tempo, and every track sends to it.
            engine.set("sendtype3", 2.0);
            engine.set("sendb3", 0.25);
            for (int t = 1; t <= 4; ++t)
                engine.set("macroC" + std::to_string(t), 0.0), engine.set("delay" + std::to_string(t), 0.6);
        }
        // Tempo, live, player beat: from the given period on.
        struct Change
        {
            int period;
            double tempo, live, beat;
        };
        const Change changes[] = { { 0, 120, 0, 0 },      { 50, 96.5, 1, 3.0 },   { 90, 96.5, 1, 3.0 },
                                   { 120, 174, 1, 3.25 }, { 160, 10, 1, 7.5 },    { 200, 1500, 0, 7.5 },
                                   { 240, 133, 1, 0.0 },  { 300, 133, 1, 0.125 }, { 330, 60, 0, 0.125 } };
        for (const auto& c : changes)
            if (c.period == period)
            {
                engine.set("tempo", c.tempo);
                engine.set("lfoLive", c.live);
                engine.set("lfoBeat", c.beat);
            }
        if (period % 20 == 0)
            engine.hit((period / 20) % 4, (period / 20) % 4 + 1, 9000 / OrchestraRender::rate, 0.9);
        // A volume fade and a chopper at the tempo, each over a run of steps.
        if (period == 100)
            engine.score("i 208 0 0.5 2 0 1 0 0.2 1.0 0.5 0 0");
        if (period == 260)
            engine.score("i 215 0 0.6 1 0 1 2 0.5 1 0.5 0 0");
    };
    expectTheSameAsTheCsoundLines({ clock }, 400, scenario);
}

// Step effects start, overlap, end and are all stopped; between them the stage falls asleep and
// wakes again: while awake every effect's own glide moves on, so a stage that slept or woke a
// period early or late would sound different afterwards.
TEST(OrchestraStepEffectStage, SleepsAndWakesAsItsCsoundLinesDidToTheBit)
{
    const NativeLines awake {
        "    ; Asleep a while after the last effect ends (native stepfxawake): the mix passes untouched.\n"
        "    kAwake stepfxawake giFxOn\n"
        "    if kAwake < 0.0001 kgoto done\n"
        "    aL = gaMixL\n"
        "    aR = gaMixR\n",
        "    aL = gaMixL\n"
        "    aR = gaMixR\n"
        "    kFxOn[] init 16\n"
        "    copyf2array kFxOn, giFxOn\n"
        "    kAwake portk sumarray(kFxOn) > 0 ? 1 : 0, 0.05\n"
        "    if kAwake < 0.0001 then\n"
        "        kgoto done\n"
        "    endif\n"
    };
    const NativeLines mixBack { "    gaMixL = aL\n    gaMixR = aR\ndone:\nendin\n",
                                "done:\n    gaMixL = aL\n    gaMixR = aR\nendin\n" };
    const Scenario scenario = [](OrchestraRender& engine, int period) {
        if (period % 25 == 0)
            engine.hit((period / 25) % 4, (period / 25) % 4 + 1, 9000 / OrchestraRender::rate, 0.8);
        switch (period)
        {
            // A volume fade, then a chopper over it, then a filter sweep.
            case 10: engine.score("i 208 0 0.3 2 0 1 0 0.2 1.0 0.5 0 0"); break;
            case 200: engine.score("i 215 0 0.4 1 0 1 2 0.5 1 0.5 -3 0"); break;
            case 330: engine.score("i 218 0 0.5 1 0 1 0 0.1 0.9 0.5 0 0"); break;
            // Asleep long before this: a fade again, stopped with everything else halfway.
            case 2300: engine.score("i 208 0 0.5 1 0 1 1 1.0 0.0 0.3 0 0"); break;
            case 2330: engine.score("i 209 0 0.01"); break;
            case 2340: engine.score("i 215 0 0.2 1 0 1 1 0.3 1 0 0 0"); break;
            default: break;
        }
    };
    expectTheSameAsTheCsoundLines({ awake, mixBack }, 3000, scenario);
}
