#include "engine/csound/opcodes/OpcodeSupport.h"

#include <string>

#include "engine/csound/opcodes/Lfos.h"

namespace quillon::opcodes
{
namespace
{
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
        static constexpr const char* settingNames[quillon::dsp::Lfos::numSettings] = {
            "lfoShape%d", "lfoRate%d", "lfoDepth%d", "lfoTrack%d", "lfoTarget%d"
        };
        for (int l = 0; l < quillon::dsp::Lfos::count; ++l)
        {
            for (int s = 0; s < quillon::dsp::Lfos::numSettings; ++s)
                if ((channel[l][s] = controlChannel (csound, settingNames[s], l + 1)) == nullptr)
                    return csound->init_error ("lfos: no channel " + channelName (settingNames[s], l + 1));
        }
        modulation = tableOfSize (csound, args (2), 1);
        moved = tableOfSize (csound, args (3), 1);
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
} // namespace

bool addLfos (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<LfosOpcode> (csound, "lfos", "", "kkii", csnd::thread::ik) == 0;
}
} // namespace quillon::opcodes
