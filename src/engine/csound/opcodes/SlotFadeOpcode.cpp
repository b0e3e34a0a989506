#include "engine/csound/opcodes/OpcodeSupport.h"
#include "engine/csound/opcodes/OrchestraArithmetic.h"

#include <algorithm>

namespace quillon::opcodes
{
namespace
{
// aL, aR slotfade aL, aR, kGain
// A send slot's fade: while the gain is below 1 (or was in the period before) both sides are
// scaled by it, ramped sample by sample from where the ramp last stood; else they pass. To the
// bit of the interp and the products it replaces, with their test, in one opcode a period.
struct SlotFadeOpcode : csnd::Plugin<2, 3>
{
    double gainBefore; // the gain of the period before
    double rampAt; // where the ramp last stood

    int init()
    {
        if ((int) insdshead->ksmps > maxPeriodFrames)
            return csound->init_error ("slotfade: periods of more than 64 frames");
        gainBefore = 0.0;
        rampAt = 0.0;
        return OK;
    }

    int aperf()
    {
        const double gain = inargs[2];
        const auto frames = (int) (nsmps - offset);
        for (int side = 0; side < 2; ++side)
        {
            std::fill_n (outargs (side), offset, 0.0);
            if (outargs (side) != inargs (side))
                std::copy_n (inargs (side) + offset, frames, outargs (side) + offset);
        }
        if (gain < 1.0 || gainBefore < 1.0)
        {
            double ramp[maxPeriodFrames];
            orchestraInterp (ramp, frames, rampAt, gain);
            rampAt = ramp[frames - 1];
            for (int side = 0; side < 2; ++side)
            {
                double* out = outargs (side) + offset;
                for (int i = 0; i < frames; ++i)
                    out[i] = out[i] * ramp[i];
            }
        }
        gainBefore = gain;
        return OK;
    }
};
} // namespace

bool addSlotFade (csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<SlotFadeOpcode> (csound, "slotfade", "aa", "aak", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
