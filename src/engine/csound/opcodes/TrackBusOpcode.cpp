#include "engine/csound/opcodes/OpcodeSupport.h"

#include <algorithm>
#include <string>

#include "engine/csound/opcodes/TrackBus.h"

namespace quillon::opcodes
{
namespace
{
// trackbus gaMixL, gaMixR, gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaTap,
//     gaTrackL[], gaTrackR[], gkTick, gkSlow, iTrack, giLast, giStereo, giHits, giHit, giMod, giModAny
//     [, iTracks]
// The whole bus of track iTrack and of the iTracks - 1 tracks after it (iTracks 0: one), in track
// order: its settings from the track's channels, the sounding hit's locks and the LFOs; drive,
// crush, DJ filter and EQ; the pan into the mix and the sends, added into the first nine (global)
// signals in place. Takes the tracks' audio out of the two track arrays and leaves silence there.
// As orchestra code the same work cost several times as much; one opcode for all the tracks spares
// the engine an instance and a call a track each period.
struct TrackBusOpcode : csnd::InPlug<21>
{
    enum : int
    {
        mixLeft = 0,
        tap = 8,
        trackLeft = 9,
        trackRight = 10,
        tick = 11,
        slow = 12,
        trackNumber = 13,
        lastTable,
        stereoTable,
        hitsTable,
        hitLockTable,
        modulationTable,
        modulatedTable,
        trackCount
    };
    static constexpr int maxTracks = 12;

    int tracks;
    quillon::dsp::TrackBus bus[maxTracks];
    quillon::dsp::TrackBusSources sources[maxTracks];
    quillon::dsp::TrackBusTargets targets;
    MYFLT* trackAudio[2]; // the first track's; the others' follow it, a period each

    int init()
    {
        const int first = (int) args[trackNumber];
        const double count = args[trackCount];
        if (! (count >= 0.0 && count <= (double) maxTracks))
            return csound->init_error("trackbus: from 1 to 12 tracks");
        tracks = std::max(1, (int) count);
        const auto ksmps = (int) insdshead->ksmps;
        for (int side = 0; side < 2; ++side)
        {
            // The last track's element is checked too: the elements lie one after another.
            trackAudio[side] = trackElement(args(trackLeft + side), first, ksmps);
            if (trackAudio[side] == nullptr
                || trackElement(args(trackLeft + side), first + tracks - 1, ksmps) == nullptr)
                return csound->init_error("trackbus: no such track in the track arrays");
        }

        static constexpr const char* channelNames[quillon::dsp::TrackBusSources::numChannels] = {
            "pitch%d",  "driveMode%d", "djfilter%d", "reso%d",   "crush%d",    "pan%d",    "macroA%d",
            "macroB%d", "delay%d",     "lsgain%d",   "pkgain%d", "bellgain%d", "phgain%d", "hsgain%d",
            "lsfreq%d", "lsq%d",       "pkfreq%d",   "pkq%d",    "bellfreq%d", "bellq%d",  "phfreq%d",
            "phq%d",    "hsfreq%d",    "hsq%d",      "eqbypass", "eqtap"
        };
        const int last = first + tracks - 1;
        const double* tables[6] = {};
        const int sizes[6] = { last + 1, last + 1, last + 1, (last + 1) * 8, (last + 1) * 11, last + 1 };
        for (int t = 0; t < 6; ++t)
        {
            const FUNC* f = tableOfSize(csound, args(lastTable + t), sizes[t]);
            if (f == nullptr)
                return csound->init_error("trackbus: a bus table is missing or too short");
            tables[t] = f->ftable;
        }
        for (int k = 0; k < tracks; ++k)
        {
            auto& from = sources[k];
            const int track = first + k;
            for (int c = 0; c < quillon::dsp::TrackBusSources::numChannels; ++c)
                if ((from.channel[c] = controlChannel(csound, channelNames[c], track)) == nullptr)
                    return csound->init_error("trackbus: no channel " + channelName(channelNames[c], track));
            from.lastOutput = tables[0];
            from.lastStereo = tables[1];
            from.hits = tables[2];
            from.hitLocks = tables[3];
            from.modulation = tables[4];
            from.modulated = tables[5];
        }

        targets.mixLeft = args(mixLeft);
        targets.mixRight = args(mixLeft + 1);
        for (int s = 0; s < 3; ++s)
        {
            targets.sendLeft[s] = args(mixLeft + 2 + 2 * s);
            targets.sendRight[s] = args(mixLeft + 3 + 2 * s);
        }
        targets.tap = args(tap);

        for (int k = 0; k < tracks; ++k)
            bus[k].start(first + k, csound->sr(), csound->kr());
        return OK;
    }

    int aperf()
    {
        const auto frames = (int) (nsmps - offset);
        const auto ksmps = (int) insdshead->ksmps;
        auto to = targets;
        to.mixLeft += offset;
        to.mixRight += offset;
        for (int s = 0; s < 3; ++s)
        {
            to.sendLeft[s] += offset;
            to.sendRight[s] += offset;
        }
        to.tap += offset;
        const MYFLT now = args[tick];
        const bool slowPeriod = args[slow] > 0.5;
        // Each track's audio is cleared right after its bus, while it is in the cache.
        for (int k = 0; k < tracks; ++k)
        {
            double* const left = trackAudio[0] + k * ksmps;
            double* const right = trackAudio[1] + k * ksmps;
            bus[k].perform(sources[k], now, slowPeriod, left + offset, right + offset, frames, to);
            std::fill_n(left, ksmps, 0.0);
            std::fill_n(right, ksmps, 0.0);
        }
        return OK;
    }
};
} // namespace

bool addTrackBus(csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<TrackBusOpcode>(csound, "trackbus", "", "aaaaaaaaaa[]a[]kkiiiiiiio", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
