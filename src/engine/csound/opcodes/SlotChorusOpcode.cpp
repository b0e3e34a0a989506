#include "engine/csound/opcodes/OpcodeSupport.h"

#include <algorithm>

#include "engine/csound/opcodes/SlotChorus.h"

namespace quillon::opcodes
{
namespace
{
// aL, aR slotchorus aL, aR, kA, kB, iEnsemble
// A send slot's Chorus (iEnsemble 0) or Ensemble (1) in one opcode, to the bit of the orchestra
// lines it replaces: their oscillators, delays and filters were a dozen small opcodes a period.
struct SlotChorusOpcode : csnd::Plugin<2, 5>
{
    static_assert (sizeof (MYFLT) == sizeof (double), "the chorus runs on the engine's own samples");

    csnd::AuxMem<double> memory;
    quillon::dsp::SlotChorus chorus;

    // A restarted slot reuses its memory, cleared again.
    int init()
    {
        if (insdshead->ksmps > quillon::dsp::SlotDelay::maxFrames)
            return csound->init_error ("slotchorus: periods of more than 64 frames");
        quillon::dsp::SlotDelay::Sine sine;
        if (! engineSine (csound, sine))
            return csound->init_error ("slotchorus: no sine table");
        const bool fresh = memory.begin() == nullptr;
        memory.allocate (csound, quillon::dsp::SlotChorus::memoryNeeded (csound->sr()));
        chorus.reset (inargs[4] > 0.5, csound->sr(), sine, memory.begin(), fresh);
        return OK;
    }

    int aperf()
    {
        std::fill_n (outargs (0), offset, 0.0);
        std::fill_n (outargs (1), offset, 0.0);
        chorus.process (inargs (0) + offset, inargs (1) + offset, outargs (0) + offset, outargs (1) + offset,
                        (int) (nsmps - offset), inargs[2], inargs[3]);
        return OK;
    }
};
} // namespace

bool addSlotChorus (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SlotChorusOpcode> (csound, "slotchorus", "aa", "aakki", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
