#include "engine/csound/opcodes/OpcodeSupport.h"

#include <algorithm>

#include "engine/csound/opcodes/SendCuts.h"

namespace quillon::opcodes
{
namespace
{
// aL, aR sendcuts aL, aR, kLowCut, kLowCutHz, kHighCut, kHighCutHz
// A send bus's low cut (on while kLowCut >= 10) and high cut (on while kHighCut >= 200): the
// buthp and butlp pair of each side in one opcode, to the bit. Four opcodes a bus cost more in
// the engine's dispatch and in their serial recursions than the filtering itself.
struct SendCutsOpcode : csnd::Plugin<2, 6>
{
    static_assert (sizeof (MYFLT) == sizeof (double), "the cuts run on the engine's own samples");

    quillon::dsp::SendCuts cuts;

    int init()
    {
        cuts.reset (csound->sr());
        return OK;
    }

    int aperf()
    {
        // As buthp and butlp, frames before the note's start within the period are silent.
        std::fill_n (outargs (0), offset, 0.0);
        std::fill_n (outargs (1), offset, 0.0);
        const auto frames = (int) (nsmps - offset);
        if (outargs (0) != inargs (0))
            std::copy_n (inargs (0) + offset, frames, outargs (0) + offset);
        if (outargs (1) != inargs (1))
            std::copy_n (inargs (1) + offset, frames, outargs (1) + offset);
        cuts.process (outargs (0) + offset, outargs (1) + offset, frames, inargs[2] >= 10.0, inargs[3],
                      inargs[4] >= 200.0, inargs[5]);
        return OK;
    }
};
} // namespace

bool addSendCuts (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SendCutsOpcode> (csound, "sendcuts", "aa", "aakkkk", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
