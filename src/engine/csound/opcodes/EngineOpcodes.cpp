#include "engine/csound/opcodes/EngineOpcodes.h"

#include "engine/csound/opcodes/OpcodeSupport.h"

namespace quillon::opcodes
{
bool registerEngineOpcodes (CSOUND* cs)
{
    auto* csound = (csnd::Csound*) cs;
    bool ok = addTrackBus (csound);
    ok = addLfos (csound) && ok;
    ok = addTrackVoice (csound) && ok;
    ok = addFdnReverb (csound) && ok;
    return ok;
}
} // namespace quillon::opcodes
