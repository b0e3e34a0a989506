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
            if ((sources.channel[c] = controlChannel (csound, channelNames[c], track)) == nullptr)
                return csound->init_error ("trackbus: no channel " + channelName (channelNames[c], track));

        const double* tables[6] = {};
        const int sizes[6] = { track + 1, track + 1, track + 1, (track + 1) * 8, (track + 1) * 11, track + 1 };
        for (int t = 0; t < 6; ++t)
        {
            const FUNC* f = tableOfSize (csound, args (lastTable + t), sizes[t]);
            if (f == nullptr)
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
} // namespace

bool addTrackBus (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<TrackBusOpcode> (csound, "trackbus", "", "aaaaaaaaaa[]a[]kkiiiiiii", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
