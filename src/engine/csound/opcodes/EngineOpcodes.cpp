#include "engine/csound/opcodes/EngineOpcodes.h"

#include "engine/csound/opcodes/OpcodeSupport.h"

namespace quillon::opcodes
{
bool registerEngineOpcodes (CSOUND* cs, const SampleTableSlots* slots)
{
    auto* csound = (csnd::Csound*) cs;
    bool ok = addTrackBus (csound);
    ok = addLfos (csound) && ok;
    ok = addTrackVoice (csound) && ok;
    ok = addFdnReverb (csound) && ok;
    ok = addTrackNote (csound) && ok;
    ok = addStepEffect (csound) && ok;
    ok = addSendBus (csound) && ok;
    ok = attachSampleTableSlots (cs, slots) && ok;
    return ok;
}
} // namespace quillon::opcodes
