#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

#include <algorithm>
#include <cstring>

#include "engine/csound/opcodes/SendSlot.h"

namespace quillon::opcodes
{
namespace
{
// aL, aR sendslot aL, aR, kType, kA, kB, kTempo, iFirst
// One effect slot of a send bus (wet only): its sixteen types and the fade through a change of
// type, to the bit of the orchestra's slot opcode it replaces, whose type chain, copies in and out
// and some dozens of small opcodes a period cost the engine more in dispatch than the effects.
// iFirst: the type the slot starts with (below 0 for none).
struct SendSlotOpcode : csnd::Plugin<2, 7>
{
    static_assert (sizeof (MYFLT) == sizeof (double), "the slot runs on the engine's own samples");

    AUXCH memory;
    quillon::dsp::SendSlot slot;

    // The memory of every type is taken here, as the slot starts: a change of type later on the
    // audio thread reuses it. Fresh memory comes zeroed and untouched from the engine.
    int init()
    {
        if ((int) insdshead->ksmps > maxPeriodFrames)
            return csound->init_error ("sendslot: periods of more than 64 frames");
        quillon::dsp::SlotDelay::Sine sine;
        if (! engineSine (csound, sine))
            return csound->init_error ("sendslot: no sine table");
        auto* cs = (CSOUND*) csound;
        const auto bytes = sizeof (double) * (size_t) quillon::dsp::SendSlot::memoryNeeded (csound->sr());
        if (memory.auxp == nullptr || memory.size != bytes)
            cs->AuxAlloc (cs, bytes, &memory);
        else
            std::memset (memory.auxp, 0, bytes);
        slot.reset (dsp::orchestraRound (inargs[6]), csound->sr(), csound->kr(), (int) insdshead->ksmps, sine,
                    (double*) memory.auxp);
        return OK;
    }

    int aperf()
    {
        std::fill_n (outargs (0), offset, 0.0);
        std::fill_n (outargs (1), offset, 0.0);
        slot.process (inargs (0) + offset, inargs (1) + offset, outargs (0) + offset, outargs (1) + offset,
                      (int) (nsmps - offset), inargs[2], inargs[3], inargs[4], inargs[5]);
        return OK;
    }
};
} // namespace

bool addSendSlot (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SendSlotOpcode> (csound, "sendslot", "aa", "aakkkki", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
