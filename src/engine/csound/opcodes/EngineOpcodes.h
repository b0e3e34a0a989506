#pragma once

#include <csound/csound.h>

namespace quillon::opcodes
{
// Adds the engine's own opcodes to a Csound instance. Call after creating or resetting it and
// before compiling the orchestra: a reset drops them. Returns false when one was refused.
bool registerEngineOpcodes (CSOUND* csound);
} // namespace quillon::opcodes
