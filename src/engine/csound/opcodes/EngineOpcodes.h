#pragma once

#include <csound/csound.h>

namespace quillon
{
class SampleTableSlots;
}

namespace quillon::opcodes
{
// Adds the engine's own opcodes to a Csound instance, with the host's sample tables `slots` (none:
// only the score's tables play). Call after creating or resetting it and before compiling the
// orchestra: a reset drops them. Returns false when one was refused.
bool registerEngineOpcodes (CSOUND* csound, const SampleTableSlots* slots = nullptr);
} // namespace quillon::opcodes
