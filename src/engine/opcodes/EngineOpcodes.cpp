#include "engine/opcodes/EngineOpcodes.h"

#include <algorithm>

#include <csound/plugin.h>

#include "engine/opcodes/SamplePlayer.h"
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
    ok = csnd::plugin<TrackChainOpcode> (csound, "trackchain", "aa", "aakkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
                                         csnd::thread::ia)
             == 0
         && ok;
    ok = csnd::plugin<SamplePlayOpcode> (csound, "sampleplay", "aa", "akiiiii", csnd::thread::ia) == 0 && ok;
    return ok;
}
} // namespace quillon::opcodes
