#include "engine/opcodes/EngineOpcodes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <csound/plugin.h>

#include "engine/opcodes/Lfos.h"
#include "engine/opcodes/SamplePlayer.h"
#include "engine/opcodes/TrackBus.h"

namespace quillon::opcodes
{
namespace
{
// trackbus gaMixL, gaMixR, gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaTap,
//     gaTrackL[], gaTrackR[], gkTick, gkSlow, iTrack, giLast, giStereo, giHits, giHit, giMod, giModAny
// Track iTrack's whole bus: its settings from the track's channels, the sounding hit's locks and
// the LFOs; drive, crush, DJ filter and EQ; the pan into the mix and the sends, added into the
// first nine (global) signals in place. Takes the track's audio out of the two track arrays and
// leaves silence there. As orchestra code the same work cost several times as much.
struct TrackBusOpcode : csnd::InPlug<20>
{
    enum : int
    {
        mixLeft = 0, tap = 8, trackLeft = 9, trackRight = 10, tick = 11, slow = 12, trackNumber = 13, lastTable,
        stereoTable, hitsTable, hitLockTable, modulationTable, modulatedTable
    };

    quillon::dsp::TrackBus bus;
    quillon::dsp::TrackBusSources sources;
    quillon::dsp::TrackBusTargets targets;
    MYFLT* trackAudio[2];

    int init()
    {
        auto* cs = (CSOUND*) csound;
        const int track = (int) args[trackNumber];
        const auto ksmps = (int) insdshead->ksmps;
        for (int side = 0; side < 2; ++side)
        {
            const auto& array = *(const ARRAYDAT*) args (trackLeft + side);
            if (array.dimensions != 1 || array.sizes[0] <= track || track < 1
                || array.arrayMemberSize != (int) (ksmps * sizeof (MYFLT)))
                return csound->init_error ("trackbus: no such track in the track arrays");
            trackAudio[side] = array.data + track * ksmps;
        }

        static constexpr const char* channelNames[quillon::dsp::TrackBusSources::numChannels] = {
            "pitch%d", "driveMode%d", "djfilter%d", "reso%d", "crush%d", "pan%d", "macroA%d", "macroB%d", "delay%d",
            "lsgain%d", "pkgain%d", "bellgain%d", "phgain%d", "hsgain%d",
            "lsfreq%d", "lsq%d", "pkfreq%d", "pkq%d", "bellfreq%d", "bellq%d", "phfreq%d", "phq%d", "hsfreq%d", "hsq%d",
            "eqbypass", "eqtap"
        };
        for (int c = 0; c < quillon::dsp::TrackBusSources::numChannels; ++c)
        {
            char name[32];
            std::snprintf (name, sizeof (name), channelNames[c], track);
            MYFLT* value = nullptr;
            if (cs->GetChannelPtr (cs, &value, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) != 0 || value == nullptr)
                return csound->init_error (std::string ("trackbus: no channel ") + name);
            sources.channel[c] = value;
        }

        const double* tables[6] = {};
        const int sizes[6] = { track + 1, track + 1, track + 1, (track + 1) * 8, (track + 1) * 11, track + 1 };
        for (int t = 0; t < 6; ++t)
        {
            const FUNC* f = cs->FTnp2Finde (cs, args (lastTable + t));
            if (f == nullptr || (int) f->flen < sizes[t])
                return csound->init_error ("trackbus: a bus table is missing or too short");
            tables[t] = f->ftable;
        }
        sources.lastOutput = tables[0];
        sources.lastStereo = tables[1];
        sources.hits = tables[2];
        sources.hitLocks = tables[3];
        sources.modulation = tables[4];
        sources.modulated = tables[5];

        targets.mixLeft = args (mixLeft);
        targets.mixRight = args (mixLeft + 1);
        for (int s = 0; s < 3; ++s)
        {
            targets.sendLeft[s] = args (mixLeft + 2 + 2 * s);
            targets.sendRight[s] = args (mixLeft + 3 + 2 * s);
        }
        targets.tap = args (tap);

        bus.start (track, csound->sr(), csound->kr());
        return OK;
    }

    int aperf()
    {
        const auto frames = (int) (nsmps - offset);
        auto to = targets;
        to.mixLeft += offset;
        to.mixRight += offset;
        for (int s = 0; s < 3; ++s)
        {
            to.sendLeft[s] += offset;
            to.sendRight[s] += offset;
        }
        to.tap += offset;
        bus.perform (sources, args[tick], args[slow] > 0.5, trackAudio[0] + offset, trackAudio[1] + offset, frames, to);
        std::fill_n (trackAudio[0], insdshead->ksmps, 0.0);
        std::fill_n (trackAudio[1], insdshead->ksmps, 0.0);
        return OK;
    }
};

// lfos kBeat, gkTick, giMod, giModAny
// The eight LFOs at the beat position kBeat, onto the modulation tables the track buses and
// voices read (cleared first). Their settings come from the channels lfoShape1 .. lfoTarget8.
struct LfosOpcode : csnd::InPlug<4>
{
    quillon::dsp::Lfos lfos;
    const MYFLT* channel[quillon::dsp::Lfos::count][quillon::dsp::Lfos::numSettings];
    FUNC* modulation;
    FUNC* moved;

    int init()
    {
        auto* cs = (CSOUND*) csound;
        static constexpr const char* settingNames[quillon::dsp::Lfos::numSettings] = {
            "lfoShape%d", "lfoRate%d", "lfoDepth%d", "lfoTrack%d", "lfoTarget%d"
        };
        for (int l = 0; l < quillon::dsp::Lfos::count; ++l)
        {
            for (int s = 0; s < quillon::dsp::Lfos::numSettings; ++s)
            {
                char name[32];
                std::snprintf (name, sizeof (name), settingNames[s], l + 1);
                MYFLT* value = nullptr;
                if (cs->GetChannelPtr (cs, &value, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) != 0 || value == nullptr)
                    return csound->init_error (std::string ("lfos: no channel ") + name);
                channel[l][s] = value;
            }
        }
        modulation = cs->FTnp2Finde (cs, args (2));
        moved = cs->FTnp2Finde (cs, args (3));
        if (modulation == nullptr || moved == nullptr)
            return csound->init_error ("lfos: no modulation table");
        lfos.start (csound->kr());
        return OK;
    }

    int kperf()
    {
        lfos.perform (channel, args[0], args[1], modulation->ftable, (int) modulation->flen, moved->ftable, (int) moved->flen);
        return OK;
    }
};

// aL, aR sampleplay aAmp, kSpeed, iFn, iFirst, iLoop, iStart, iEnd
// A track voice's sample: table iFn (mono or stereo) from frame iFirst at kSpeed frames per frame,
// looping inside [iStart, iEnd) when iLoop is 1, else silent once it runs off the table. A mono
// table gives the same signal on both outputs.
struct SamplePlayOpcode : csnd::Plugin<2, 7>
{
    quillon::dsp::SamplePlayer player;

    int init()
    {
        // The plug-in framework's table view hides the channel count; the engine's own lookup has it.
        auto* cs = (CSOUND*) csound;
        const FUNC* f = cs->FTnp2Finde (cs, inargs (2));
        if (f == nullptr)
            return csound->init_error ("sampleplay: no such table");
        const int channels = f->nchanls >= 2 ? 2 : 1;
        player.start (f->ftable, (int) (f->flen / channels), channels, inargs[3], inargs[4] > 0.5, (int) inargs[5],
                      (int) inargs[6]);
        return OK;
    }

    int aperf()
    {
        player.process (inargs (0) + offset, inargs[1], outargs (0) + offset, outargs (1) + offset, (int) (nsmps - offset));
        return OK;
    }
};
} // namespace

bool registerEngineOpcodes (CSOUND* cs)
{
    auto* csound = (csnd::Csound*) cs;
    bool ok = true;
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    ok = csnd::plugin<TrackBusOpcode> (csound, "trackbus", "", "aaaaaaaaaa[]a[]kkiiiiiii", csnd::thread::ia) == 0 && ok;
    ok = csnd::plugin<LfosOpcode> (csound, "lfos", "", "kkii", csnd::thread::ik) == 0 && ok;
    ok = csnd::plugin<SamplePlayOpcode> (csound, "sampleplay", "aa", "akiiiii", csnd::thread::ia) == 0 && ok;
    return ok;
}
} // namespace quillon::opcodes
