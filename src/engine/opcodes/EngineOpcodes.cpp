#include "engine/opcodes/EngineOpcodes.h"

#include <algorithm>
#include <string>

#include <csound/plugin.h>

#include "engine/opcodes/SamplePlayer.h"
#include "engine/opcodes/TrackChain.h"

namespace quillon::opcodes
{
namespace
{
// trackbus gaMixL, gaMixR, gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaTap,
//     aInL, aInR, kLeft, kRight, kSend1, kSend2, kSend3, kTap, kStereo, kWoke,
//     kDriveOn, kDriveMode, kPre, kNorm, kEven, kCrushOn, kHold, kSteps,
//     kFilterOn, kFB0, kFB1, kFA0, kFA1, kFA2,
//     then per EQ band (low shelf, bell, bell, bell, high shelf): kOn, kB0, kB1, kB2, kA0, kA1, kA2
// A track bus's whole audio path in one pass: drive, crush, DJ filter and EQ, then the pan into
// the mix and the sends, added into the first nine (global) signals in place. As separate opcodes
// the same stages cost several times as much.
struct TrackBusOpcode : csnd::InPlug<68>
{
    enum : int
    {
        mixLeft = 0, tap = 8, inLeft = 9, inRight = 10, panLeft = 11, panRight = 12, send1 = 13, tapOn = 16,
        stereo = 17, woke = 18, driveOn = 19, driveMode, pre, norm, even, crushOn, hold, steps, filterOn, fb0, fb1,
        fa0, fa1, fa2, firstBand
    };
    static constexpr int maxFrames = 256;

    quillon::dsp::TrackChain chain;
    quillon::dsp::TrackMixer mixer;
    quillon::dsp::TrackChainSettings settings;
    MYFLT left[maxFrames], right[maxFrames];

    int init()
    {
        if (insdshead->ksmps > (uint32_t) maxFrames)
            return csound->init_error ("trackbus: control period too long");
        chain.reset (csound->sr());
        mixer.reset();
        return OK;
    }

    bool on (int n) const { return args[n] > 0.5; }

    void readSettings()
    {
        auto& s = settings;
        s.driveOn = on (driveOn);
        s.driveMode = args[driveMode] > 1.5 ? 2 : (args[driveMode] > 0.5 ? 1 : 0);
        s.pre = args[pre];
        s.norm = args[norm];
        s.even = args[even];
        s.crushOn = on (crushOn);
        s.hold = std::max (1.0, (double) args[hold]);
        s.steps = std::max (1.0, (double) args[steps]);
        s.filterOn = on (filterOn);
        if (s.filterOn)
            s.filter.set (args[fb0], args[fb1], args[fb0], args[fa0], args[fa1], args[fa2]);
        for (int b = 0; b < quillon::dsp::TrackChainSettings::numBands; ++b)
        {
            const int n = firstBand + b * 7;
            s.bandOn[b] = on (n);
            if (s.bandOn[b])
                s.band[b].set (args[n + 1], args[n + 2], args[n + 3], args[n + 4], args[n + 5], args[n + 6]);
        }
    }

    int aperf()
    {
        readSettings();
        const auto frames = (int) (nsmps - offset);
        std::copy_n (args (inLeft) + offset, frames, left);
        std::copy_n (args (inRight) + offset, frames, right);
        chain.process (settings, left, right, frames, on (stereo), on (woke));

        quillon::dsp::TrackBusTargets to;
        to.mixLeft = args (mixLeft) + offset;
        to.mixRight = args (mixLeft + 1) + offset;
        for (int s = 0; s < 3; ++s)
        {
            to.sendLeft[s] = args (mixLeft + 2 + 2 * s) + offset;
            to.sendRight[s] = args (mixLeft + 3 + 2 * s) + offset;
        }
        to.tap = args (tap) + offset;
        const double sends[3] = { args[send1], args[send1 + 1], args[send1 + 2] };
        mixer.mix (left, right, frames, args[panLeft], args[panRight], sends, on (tapOn), on (woke), to);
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
    static constexpr const char* busInputs = "aaaaaaaaaaa" // nine targets, the track's two sides
                                             "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk";
    static_assert (std::char_traits<char>::length (busInputs) == 68);
    ok = csnd::plugin<TrackBusOpcode> (csound, "trackbus", "", busInputs, csnd::thread::ia) == 0 && ok;
    ok = csnd::plugin<SamplePlayOpcode> (csound, "sampleplay", "aa", "akiiiii", csnd::thread::ia) == 0 && ok;
    return ok;
}
} // namespace quillon::opcodes
