/*
 * Finds for the opcodes the things they hold on to from their start: a track's audio in an array,
 * control channels, function tables and samples. A sample is sought first in the host's slots,
 * which attachSampleTableSlots publishes as a pointer in an engine global variable, then among the
 * score's own tables. Failures come back as null, false or a source without frames, and nothing
 * found here is owned by the caller.
 */
#include "engine/csound/opcodes/OpcodeSupport.h"

#include <cstdio>
#include <cstring>

namespace quillon::opcodes
{
MYFLT* trackElement(const MYFLT* arrayArgument, int track, int ksmps)
{
    const auto& array = *(const ARRAYDAT*) arrayArgument;
    // Element 0 is refused, so track 3 needs at least four elements. The member size is in bytes
    // and must be exactly one period; with ksmps 32, track 3 then starts at value 96.
    if (array.dimensions != 1 || track < 1 || array.sizes[0] <= track
        || array.arrayMemberSize != ksmps * (int) sizeof(MYFLT))
        return nullptr;
    return array.data + track * ksmps;
}

namespace
{
constexpr const char* slotsVariable = "quillon.sampleTableSlots";

// Channel names stay in a buffer on the stack: the buses start on the audio thread.
using NameBuffer = char[64];

void nameInto(NameBuffer& name, const char* format, int number) { std::snprintf(name, sizeof(name), format, number); }
} // namespace

std::string channelName(const char* format, int number)
{
    NameBuffer name;
    nameInto(name, format, number);
    return name;
}

MYFLT* controlChannel(csnd::Csound* csound, const char* format, int number)
{
    // The plug-in framework hides the engine's own functions; they are reached through the base.
    auto* cs = (CSOUND*) csound;
    NameBuffer name;
    nameInto(name, format, number);
    MYFLT* value = nullptr;
    // Csound creates a channel that does not exist yet, so failure means something else, such as
    // the name being in use for another type.
    if (cs->GetChannelPtr(cs, &value, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) != 0)
        return nullptr;
    return value;
}

bool engineSine(csnd::Csound* csound, quillon::dsp::SlotDelay::Sine& sine)
{
    auto* cs = (CSOUND*) csound;
    MYFLT number = -1.0;
    const FUNC* f = cs->FTFind(cs, &number);
    if (f == nullptr)
        return false;
    // Only the pointer to the table is taken; the values stay the engine's.
    sine = { f->ftable, (int) f->lobits, (int) f->lomask, f->lodiv };
    return true;
}

FUNC* tableOfSize(csnd::Csound* csound, MYFLT* numberArgument, int size)
{
    auto* cs = (CSOUND*) csound;
    FUNC* f = cs->FTnp2Finde(cs, numberArgument);
    return f != nullptr && (int) f->flen >= size ? f : nullptr;
}

SampleSource findSampleTable(csnd::Csound* csound, MYFLT number)
{
    auto* cs = (CSOUND*) csound;
    const int n = (int) number;
    SampleSource source;

    // The variable holds a pointer to the slots, hence two null checks: it may not have been
    // created, or may hold null. A host table wins even with no frames.
    auto* const* slots = (const SampleTableSlots**) cs->QueryGlobalVariable(cs, slotsVariable);
    if (const auto* table = slots != nullptr && *slots != nullptr ? (*slots)->find(n) : nullptr)
    {
        source.data = table->data;
        source.format = table->format;
        source.frames = table->frames;
        source.channels = table->channels >= 2 ? 2 : 1;
        return source;
    }

    // The engine's lookup formats an error for a missing number: it is asked only for one that exists.
    MYFLT* values = nullptr;
    MYFLT existing = (MYFLT) n;
    const FUNC* f = n >= 1 && cs->GetTable(cs, &values, n) > 0 ? cs->FTnp2Finde(cs, &existing) : nullptr;
    if (f != nullptr && f->flen > 0)
    {
        source.data = f->ftable;
        source.channels = f->nchanls >= 2 ? 2 : 1;
        // The length counts values, not frames: 1000 values in stereo are 500 frames.
        source.frames = (int) f->flen / source.channels;
    }
    return source;
}

bool attachSampleTableSlots(CSOUND* cs, const SampleTableSlots* slots)
{
    // Created once; a later call only replaces the pointer. The slots are not copied, so they must
    // outlive their use by the engine.
    if (cs->QueryGlobalVariable(cs, slotsVariable) == nullptr
        && cs->CreateGlobalVariable(cs, slotsVariable, sizeof(const SampleTableSlots*)) != CSOUND_SUCCESS)
        return false;
    *(const SampleTableSlots**) cs->QueryGlobalVariable(cs, slotsVariable) = slots;
    return true;
}

MYFLT* numberedChannel(CSOUND* cs, const char* word, int number)
{
    char name[64];
    const auto length = std::strlen(word);
    char digits[12];
    int count = 0;
    // A negative number is named as 0.
    auto rest = (unsigned) (number < 0 ? 0 : number);
    // Digits come out last first, 305 as 5, 0, 3, and are reversed below. Testing at the end gives
    // 0 its one digit.
    do
    {
        digits[count++] = (char) ('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    // The extra one is the terminating zero; a name that does not fit is refused, not cut short.
    if (length + (size_t) count + 1 > sizeof(name))
        return nullptr;

    std::memcpy(name, word, length);
    for (int i = 0; i < count; ++i)
        name[length + (size_t) i] = digits[count - 1 - i];
    name[length + (size_t) count] = 0;

    MYFLT* value = nullptr;
    if (cs->GetChannelPtr(cs, &value, name, CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL) != 0)
        return nullptr;
    return value;
}
} // namespace quillon::opcodes
