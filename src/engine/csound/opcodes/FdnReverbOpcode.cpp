#include "engine/csound/opcodes/OpcodeSupport.h"

#include <algorithm>

#include "engine/csound/opcodes/FdnReverb.h"

namespace quillon::opcodes
{
namespace
{
// aL, aR fdnreverb aL, aR, kFeedback, kCutoff, iKind (0 room, 1 hall)
struct FdnReverbOpcode : csnd::Plugin<2, 5>
{
    static_assert(sizeof(MYFLT) == sizeof(double), "the network runs on the engine's own samples");

    csnd::AuxMem<double> memory;
    quillon::dsp::FdnReverb reverb;

    // Every instance takes room for either kind, so a reinit never allocates again. Fresh memory
    // comes zeroed from the allocation, so only a reinit's used memory is cleared (megabytes).
    int init()
    {
        const bool fresh = memory.begin() == nullptr;
        memory.allocate(csound, quillon::dsp::FdnReverb::memoryNeeded(csound->sr()));
        reverb.reset(inargs[4] > 0.5 ? quillon::dsp::FdnReverb::hall : quillon::dsp::FdnReverb::room, csound->sr(),
                     memory.begin(), fresh);
        return OK;
    }

    int aperf()
    {
        std::fill_n(outargs(0), offset, 0.0);
        std::fill_n(outargs(1), offset, 0.0);
        reverb.process(inargs(0) + offset, inargs(1) + offset, outargs(0) + offset, outargs(1) + offset,
                       (int) (nsmps - offset), inargs[2], inargs[3]);
        return OK;
    }
};
} // namespace

bool addFdnReverb(csnd::Csound* csound)
{
    // The engine keeps the type strings it is given: they must outlive it, hence literals.
    return csnd::plugin<FdnReverbOpcode>(csound, "fdnreverb", "aa", "aakki", csnd::thread::ia) == 0;
}
} // namespace quillon::opcodes
