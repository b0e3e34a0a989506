#include "engine/csound/opcodes/OpcodeSupport.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/csound/opcodes/Lfos.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

namespace quillon::opcodes
{
namespace
{
// A control channel the orchestra declares; null when there is none.
const MYFLT* namedChannel(CSOUND* cs, const char* name)
{
    MYFLT* value = nullptr;
    return cs->GetChannelPtr(cs, &value, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) == 0 ? value : nullptr;
}

// The eight LFOs with their settings' channels and the modulation tables they write.
struct LfoParts
{
    quillon::dsp::Lfos lfos;
    const MYFLT* channel[quillon::dsp::Lfos::count][quillon::dsp::Lfos::numSettings];
    FUNC* modulation;
    FUNC* moved;

    int start(csnd::Csound* csound, MYFLT* modulationArgument, MYFLT* movedArgument)
    {
        static constexpr const char* settingNames[quillon::dsp::Lfos::numSettings] = { "lfoShape%d", "lfoRate%d",
                                                                                       "lfoDepth%d", "lfoTrack%d",
                                                                                       "lfoTarget%d" };
        for (int l = 0; l < quillon::dsp::Lfos::count; ++l)
        {
            for (int s = 0; s < quillon::dsp::Lfos::numSettings; ++s)
                if ((channel[l][s] = controlChannel(csound, settingNames[s], l + 1)) == nullptr)
                    return csound->init_error("lfos: no channel " + channelName(settingNames[s], l + 1));
        }
        modulation = tableOfSize(csound, modulationArgument, 1);
        moved = tableOfSize(csound, movedArgument, 1);
        if (modulation == nullptr || moved == nullptr)
            return csound->init_error("lfos: no modulation table");
        lfos.start(csound->kr());
        return OK;
    }

    void perform(double beat, double tick)
    {
        lfos.perform(channel, beat, tick, modulation->ftable, (int) modulation->flen, moved->ftable, (int) moved->flen);
    }
};

// lfos kBeat, gkTick, giMod, giModAny
// The eight LFOs at the beat position kBeat, onto the modulation tables the track buses and
// voices read (cleared first). Their settings come from the channels lfoShape1 .. lfoTarget8.
struct LfosOpcode : csnd::InPlug<4>
{
    LfoParts parts;

    int init() { return parts.start(csound, args(2), args(3)); }

    int kperf()
    {
        parts.perform(args[0], args[1]);
        return OK;
    }
};

// gkTempo, gkTick, gkNow, gkSlow engineclock giMod, giModAny
// The engine's clock, once per control period: the tempo from channel "tempo" (limited to
// 20..999 BPM), the period count gkTick moved on by one, the instrument's time in seconds, and
// gkSlow, 1 in every fourth period; in those the LFOs move at the beat position: the player's
// (channel "lfoBeat", moved on at the tempo since it last changed) while "lfoLive" is 1, else a
// free-running count of beats at the tempo. The same sums as the orchestra's lines for it.
struct EngineClockOpcode : csnd::Plugin<4, 2>
{
    enum : int
    {
        tempoOut,
        tickOut,
        nowOut,
        slowOut
    };

    LfoParts parts;
    const MYFLT* tempo;
    const MYFLT* live;
    const MYFLT* playerBeat;
    std::int32_t startPeriod;
    double ownBeat, since, lastPlayerBeat;
    bool seenPlayerBeat;

    int init()
    {
        auto* cs = (CSOUND*) csound;
        tempo = namedChannel(cs, "tempo");
        live = namedChannel(cs, "lfoLive");
        playerBeat = namedChannel(cs, "lfoBeat");
        if (tempo == nullptr || live == nullptr || playerBeat == nullptr)
            return csound->init_error("engineclock: no tempo or beat channel");
        startPeriod = (std::int32_t) insdshead->kcounter;
        ownBeat = 0.0;
        since = 0.0;
        lastPlayerBeat = 0.0;
        seenPlayerBeat = false;
        return parts.start(csound, inargs(0), inargs(1));
    }

    int kperf()
    {
        const double bpm = orchestraLimit(*tempo, 20, 999);
        outargs[tempoOut] = bpm;
        outargs[tickOut] += 1;
        outargs[nowOut] = (MYFLT) (insdshead->kcounter - (std::uint64_t)(std::int64_t) startPeriod) * insdshead->onedkr;
        const double ksmps = insdshead->ksmps, sr = csound->sr();
        ownBeat += bpm / 60 * ksmps / sr;

        // A new beat from the player restarts the count since it; its first value is no change.
        const double heard = *playerBeat;
        const bool changed = seenPlayerBeat && heard != lastPlayerBeat;
        if (changed || ! seenPlayerBeat)
            lastPlayerBeat = heard;
        seenPlayerBeat = true;
        if (changed)
            since = 0;
        else
            since += bpm / 60 * ksmps / sr;

        const double beat = *live == 1 ? heard + since : ownBeat;
        const double tick = outargs[tickOut];
        outargs[slowOut] = quillon::dsp::periodMultipleOf(tick, 4) ? 1 : 0;
        if (outargs[slowOut] != 0)
            parts.perform(beat, tick);
        return OK;
    }
};
} // namespace

bool addLfos(csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<LfosOpcode>(csound, "lfos", "", "kkii", csnd::thread::ik) == 0
           && csnd::plugin<EngineClockOpcode>(csound, "engineclock", "kkkk", "ii", csnd::thread::ik) == 0;
}
} // namespace quillon::opcodes
