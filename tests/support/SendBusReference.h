#pragma once

#include <juce_core/juce_core.h>

namespace quillon::test
{
// The send bus instrument's line in the orchestra: the engine's own sendbus opcode.
extern const char* const busLine;
// The line of the bus instrument in Csound's own lines that follows the bus's level kOut.
extern const char* const busLevelLine;
// The slot's delay network line in the Csound lines (the engine's own fdnreverb, which has none).
extern const char* const slotNetworkLine;

// `orchestra` with its send buses in Csound's own lines but for the network: the instrument and
// the slot opcode the engine's sendbus replaced, with `probe` put in before busLevelLine. Empty if
// the orchestra's bus line moved.
juce::String withCsoundSendBuses(const juce::String& orchestra, const juce::String& probe = {});
} // namespace quillon::test
