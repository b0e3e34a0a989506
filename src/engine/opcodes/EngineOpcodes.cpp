#include "engine/opcodes/EngineOpcodes.h"

#include <algorithm>

#include <csound/plugin.h>

#include "engine/opcodes/FdnReverb.h"
#include "engine/opcodes/TrackChain.h"

namespace quillon::opcodes
{
namespace
{
// aL, aR trackchain aL, aR, kStereo, kWoke,
//     kDriveOn, kDriveMode, kPre, kNorm, kEven, kCrushOn, kHold, kSteps,
//     kFilterOn, kFB0, kFB1, kFA0, kFA1, kFA2,
//     then per EQ band (low shelf, bell, bell, bell, high shelf): kOn, kB0, kB1, kB2, kA0, kA1, kA2
// The whole drive, crush, filter and EQ chain of a track bus in one pass over the audio: the same
// stages as separate opcodes cost several times as much.
struct TrackChainOpcode : csnd::Plugin<2, 53>
{
    static constexpr int firstBand = 18;

    quillon::dsp::TrackChain chain;
    quillon::dsp::TrackChainSettings settings;

    int init()
    {
        chain.reset (csound->sr());
        return OK;
    }

    int aperf()
    {
        auto on = [this] (int n) { return inargs[n] > 0.5; };
        auto& s = settings;
        s.driveOn = on (4);
        s.driveMode = inargs[5] > 1.5 ? 2 : (inargs[5] > 0.5 ? 1 : 0);
        s.pre = inargs[6];
        s.norm = inargs[7];
        s.even = inargs[8];
        s.crushOn = on (9);
        s.hold = std::max (1.0, (double) inargs[10]);
        s.steps = std::max (1.0, (double) inargs[11]);
        s.filterOn = on (12);
        if (s.filterOn)
            s.filter.set (inargs[13], inargs[14], inargs[13], inargs[15], inargs[16], inargs[17]);
        for (int b = 0; b < quillon::dsp::TrackChainSettings::numBands; ++b)
        {
            const int n = firstBand + b * 7;
            s.bandOn[b] = on (n);
            if (s.bandOn[b])
                s.band[b].set (inargs[n + 1], inargs[n + 2], inargs[n + 3], inargs[n + 4], inargs[n + 5], inargs[n + 6]);
        }

        const auto frames = (int) (nsmps - offset);
        MYFLT* l = outargs (0) + offset;
        MYFLT* r = outargs (1) + offset;
        std::copy_n (inargs (0) + offset, frames, l);
        std::copy_n (inargs (1) + offset, frames, r);
        chain.process (s, l, r, frames, on (2), on (3));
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
    ok = csnd::plugin<TrackChainOpcode> (csound, "trackchain", "aa", "aakkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
                                         csnd::thread::ia)
             == 0
         && ok;
    ok = csnd::plugin<FdnReverbOpcode> (csound, "fdnreverb", "aa", "aakki", csnd::thread::ia) == 0 && ok;
    return ok;
}
} // namespace quillon::opcodes
