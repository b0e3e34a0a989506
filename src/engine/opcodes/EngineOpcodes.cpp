#include "engine/opcodes/EngineOpcodes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <csound/plugin.h>

#include "engine/opcodes/FdnReverb.h"
#include "engine/opcodes/Lfos.h"
#include "engine/opcodes/TrackBus.h"
#include "engine/opcodes/TrackVoice.h"

namespace quillon::opcodes
{
namespace
{
// The audio of track `track` in a track array (one control period per element), or null when
// the array has no such track.
MYFLT* trackElement (const MYFLT* arrayArgument, int track, int ksmps)
{
    const auto& array = *(const ARRAYDAT*) arrayArgument;
    if (array.dimensions != 1 || track < 1 || array.sizes[0] <= track || array.arrayMemberSize != (int) (ksmps * sizeof (MYFLT)))
        return nullptr;
    return array.data + track * ksmps;
}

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
            if ((trackAudio[side] = trackElement (args (trackLeft + side), track, ksmps)) == nullptr)
                return csound->init_error ("trackbus: no such track in the track arrays");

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

// kAlive trackvoice aAmp, gaTrackL[], gaTrackR[], gkTick, iInstr, iTrack, iSpeed, iRatio,
//     iFn, iFirst, iLoop, iStart, iEnd, giCut, giMod, giModAny, giLast, giStereo
// The sounding part of a track voice: table iFn (mono or stereo) from frame iFirst at iSpeed
// frames per frame, bent by the track's pitch LFO, looping inside [iStart, iEnd) when iLoop is 1,
// times aAmp, added into the track's element of the track arrays. A cut of instrument iInstr
// (its count in giCut moved) fades it out over 3 ms, after which kAlive is 0. Marks the track's
// last output (and last stereo output) period for its bus.
struct TrackVoiceOpcode : csnd::Plugin<1, 18>
{
    enum : int
    {
        amp, trackLeft, trackRight, tick, instrument, trackNumber, speed, ratio, table, first, loop, loopStart, loopEnd,
        cutTable, modulationTable, modulatedTable, lastTable, stereoTable
    };
    static constexpr int lfoTargets = 11;

    quillon::dsp::TrackVoice voice;
    MYFLT* trackAudio[2];
    const MYFLT* cutCount;
    const MYFLT* pitchBend;
    const MYFLT* modulated;
    MYFLT* lastOutput;
    MYFLT* lastStereo;

    int init()
    {
        auto* cs = (CSOUND*) csound;
        const int track = (int) inargs[trackNumber];
        const int instr = (int) inargs[instrument];
        const auto ksmps = (int) insdshead->ksmps;
        for (int side = 0; side < 2; ++side)
            if ((trackAudio[side] = trackElement (inargs (trackLeft + side), track, ksmps)) == nullptr)
                return csound->init_error ("trackvoice: no such track in the track arrays");

        const FUNC* f = cs->FTnp2Finde (cs, inargs (table));
        if (f == nullptr)
            return csound->init_error ("trackvoice: no such sample table");
        FUNC* tables[5];
        const int sizes[5] = { instr + 1, (track + 1) * lfoTargets, track + 1, track + 1, track + 1 };
        for (int t = 0; t < 5; ++t)
        {
            tables[t] = cs->FTnp2Finde (cs, inargs (cutTable + t));
            if (tables[t] == nullptr || (int) tables[t]->flen < sizes[t])
                return csound->init_error ("trackvoice: a voice table is missing or too short");
        }
        cutCount = tables[0]->ftable + instr;
        pitchBend = tables[1]->ftable + track * lfoTargets; // the pitch target comes first
        modulated = tables[2]->ftable + track;
        lastOutput = tables[3]->ftable + track;
        lastStereo = tables[4]->ftable + track;

        quillon::dsp::SamplePlayer player;
        const int channels = f->nchanls >= 2 ? 2 : 1;
        player.start (f->ftable, (int) (f->flen / channels), channels, inargs[first], inargs[loop] > 0.5,
                      (int) inargs[loopStart], (int) inargs[loopEnd]);
        voice.start (player, inargs[speed], inargs[ratio], *cutCount, csound->kr());
        return OK;
    }

    int aperf()
    {
        const double bend = *modulated > 0.0 ? *pitchBend : 0.0;
        const bool alive = voice.perform (inargs (amp) + offset, *cutCount, bend, trackAudio[0] + offset,
                                          trackAudio[1] + offset, (int) (nsmps - offset));
        outargs[0] = alive ? 1.0 : 0.0;
        *lastOutput = inargs[tick];
        if (voice.player.channels == 2)
            *lastStereo = inargs[tick];
        return OK;
    }
};
// aL, aR fdnreverb aL, aR, kFeedback, kCutoff, iKind (0 room, 1 hall)
struct FdnReverbOpcode : csnd::Plugin<2, 5>
{
    static_assert (sizeof (MYFLT) == sizeof (double), "the network runs on the engine's own samples");

    csnd::AuxMem<double> memory;
    quillon::dsp::FdnReverb reverb;

    // Every instance takes room for either kind, so a reinit never allocates again.
    int init()
    {
        memory.allocate (csound, quillon::dsp::FdnReverb::memoryNeeded (csound->sr()));
        reverb.reset (inargs[4] > 0.5 ? quillon::dsp::FdnReverb::hall : quillon::dsp::FdnReverb::room, csound->sr(),
                      memory.begin());
        return OK;
    }

    int aperf()
    {
        std::fill_n (outargs (0), offset, 0.0);
        std::fill_n (outargs (1), offset, 0.0);
        reverb.process (inargs (0) + offset, inargs (1) + offset, outargs (0) + offset, outargs (1) + offset,
                        (int) (nsmps - offset), inargs[2], inargs[3]);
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
    ok = csnd::plugin<TrackVoiceOpcode> (csound, "trackvoice", "k", "aa[]a[]kiiiiiiiiiiiiii", csnd::thread::ia) == 0 && ok;
    ok = csnd::plugin<FdnReverbOpcode> (csound, "fdnreverb", "aa", "aakki", csnd::thread::ia) == 0 && ok;
    return ok;
}
} // namespace quillon::opcodes
