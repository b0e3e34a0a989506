#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// What the send buses' native opcodes stand for: each opcode's line in the orchestra and the
// Csound lines it replaced, for tests that render both and compare them to the bit.
struct Replacement
{
    const char* native;
    const char* csound;
};

// The bus's low and high cut, its output into the mix and its settings.
extern const Replacement cuts, output, settings;
// The slot opcode's echo, chorus and fade lines (within slotOpcode).
extern const Replacement echo, chorus, fade;
// The bus's two sendslot lines and the calls of the slot opcode they replaced.
extern const Replacement slotA, slotB;
// The slot opcode the engine's sendslot replaced, with its echo, chorus and fade native lines.
extern const char* const slotOpcode;
// The slot opcode's delay network line (the engine's own fdnreverb, which has no Csound lines).
extern const char* const slotNetworkLine;

// `orchestra` with its send slots run by the slot opcode in Csound's own lines (but for the
// network); empty if the orchestra's slot lines moved.
juce::String withCsoundSendSlots (const juce::String& orchestra);
} // namespace quillon::test
