#include "engine/csound/opcodes/OpcodeSupport.h"

#include <algorithm>

#include "engine/csound/opcodes/SlotDelay.h"

namespace quillon::opcodes
{
namespace
{
// aL, aR slotdelay aL, aR, kFeedback, kQuarterNotes, kSecondsPerBeat, iTape
// A send slot's Delay (iTape 0) or Tape echo (1) in one opcode, to the bit of the orchestra lines
// it replaces: their thirty small opcodes a period cost the engine more in dispatch than the echo.
struct SlotDelayOpcode : csnd::Plugin<2, 6>
{
    static_assert (sizeof (MYFLT) == sizeof (double), "the echo runs on the engine's own samples");

    csnd::AuxMem<double> memory;
    quillon::dsp::SlotDelay echo;

    // A restarted slot reuses its memory; only memory it has used is cleared (megabytes).
    int init()
    {
        if (insdshead->ksmps > quillon::dsp::SlotDelay::maxFrames)
            return csound->init_error ("slotdelay: periods of more than 64 frames");
        quillon::dsp::SlotDelay::Sine sine;
        if (! engineSine (csound, sine))
            return csound->init_error ("slotdelay: no sine table");
        const bool fresh = memory.begin() == nullptr;
        memory.allocate (csound, quillon::dsp::SlotDelay::memoryNeeded (csound->sr()));
        echo.reset (inargs[5] > 0.5, csound->sr(), csound->kr(), sine, memory.begin(), fresh);
        return OK;
    }

    int aperf()
    {
        std::fill_n (outargs (0), offset, 0.0);
        std::fill_n (outargs (1), offset, 0.0);
        echo.process (inargs (0) + offset, inargs (1) + offset, outargs (0) + offset, outargs (1) + offset,
                      (int) (nsmps - offset), inargs[2], inargs[3], inargs[4]);
        return OK;
    }
};
} // namespace

bool addSlotDelay (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SlotDelayOpcode> (csound, "slotdelay", "aa", "aakkki", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
