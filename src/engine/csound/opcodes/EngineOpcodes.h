#pragma once

#include <csound/csound.h>

#include <memory>

namespace quillon
{
class SampleTableSlots;
}

namespace quillon::opcodes
{
// Adds the engine's own opcodes to a Csound instance, with the host's sample tables `slots` (none:
// only the score's tables play). Call after creating or resetting it and before compiling the
// orchestra: a reset drops them. Returns false when one was refused.
bool registerEngineOpcodes(CSOUND* csound, const SampleTableSlots* slots = nullptr);

// Puts "i" events into an engine's event list as csoundScoreEvent does, but from an event block of
// its own: csoundScoreEvent clears a 16 kB block on the stack for every event (most of the cost of
// a note's start), this block is cleared once and each event writes only its p-fields. Made off the
// audio thread; insert() runs where the engine's events are sent (the audio thread).
class ScoreEventSender
{
public:
    ScoreEventSender();
    ~ScoreEventSender();

    // The event at the engine's current time, p-fields from p1; false when the engine refused it
    // (or COUNT is not 1..the engine's limit).
    bool insert(CSOUND* csound, const double* pfields, int count) noexcept;

private:
    struct Block;
    std::unique_ptr<Block> block;
};
} // namespace quillon::opcodes
