#include "engine/csound/opcodes/OpcodeSupport.h"

#include <algorithm>

#include "engine/csound/opcodes/SendOutput.h"

namespace quillon::opcodes
{
namespace
{
// kLevel sendout aL, aR, kVolume, gaMixL, gaMixR: a send bus's guard clip, volume glide and output
// level in one opcode, adding the bus into the mix; to the bit of the clip, portk and rms lines it
// replaces, whose eight small opcodes a bus cost more in the engine's dispatch than their sums.
struct SendOutputOpcode : csnd::Plugin<1, 5>
{
    quillon::dsp::SendOutput output;
    static_assert (sizeof (MYFLT) == sizeof (double), "the bus runs on the engine's own samples");

    int init()
    {
        output.reset (csound->sr(), csound->kr());
        return OK;
    }

    int kperf()
    {
        MYFLT* mixLeft = inargs (3);
        MYFLT* mixRight = inargs (4);
        // As Csound's arithmetic on the mix does, frames before the note's start are cleared.
        std::fill_n (mixLeft, offset, 0.0);
        std::fill_n (mixRight, offset, 0.0);
        outargs[0] = output.process (inargs (0) + offset, inargs (1) + offset, (int) (nsmps - offset), inargs[2],
                                     mixLeft + offset, mixRight + offset);
        return OK;
    }
};
} // namespace

bool addSendOutput (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SendOutputOpcode> (csound, "sendout", "k", "aakaa", csnd::thread::ik) == 0;
}
} // namespace quillon::opcodes
