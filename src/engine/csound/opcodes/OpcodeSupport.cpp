#include "engine/csound/opcodes/OpcodeSupport.h"

#include <cstdio>

namespace quillon::opcodes
{
MYFLT* trackElement (const MYFLT* arrayArgument, int track, int ksmps)
{
    const auto& array = *(const ARRAYDAT*) arrayArgument;
    if (array.dimensions != 1 || track < 1 || array.sizes[0] <= track || array.arrayMemberSize != ksmps * (int) sizeof (MYFLT))
        return nullptr;
    return array.data + track * ksmps;
}

namespace
{
// Channel names stay in a buffer on the stack: the buses start on the audio thread.
using NameBuffer = char[64];

void nameInto (NameBuffer& name, const char* format, int number)
{
    std::snprintf (name, sizeof (name), format, number);
}
} // namespace

std::string channelName (const char* format, int number)
{
    NameBuffer name;
    nameInto (name, format, number);
    return name;
}

MYFLT* controlChannel (csnd::Csound* csound, const char* format, int number)
{
    // The plug-in framework hides the engine's own functions; they are reached through the base.
    auto* cs = (CSOUND*) csound;
    NameBuffer name;
    nameInto (name, format, number);
    MYFLT* value = nullptr;
    if (cs->GetChannelPtr (cs, &value, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) != 0)
        return nullptr;
    return value;
}

FUNC* tableOfSize (csnd::Csound* csound, MYFLT* numberArgument, int size)
{
    auto* cs = (CSOUND*) csound;
    FUNC* f = cs->FTnp2Finde (cs, numberArgument);
    return f != nullptr && (int) f->flen >= size ? f : nullptr;
}
} // namespace quillon::opcodes
