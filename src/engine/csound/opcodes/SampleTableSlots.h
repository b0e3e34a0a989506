#pragma once

#include <array>

#include "engine/csound/opcodes/SampleTable.h"
#include "model/Sizes.h"

namespace quillon
{
// The sample tables the host has handed an engine, by table number (1 .. tracks x layers). Only
// the thread that performs the engine reads or changes the slots, so a hand-over is a pointer
// swap. The slots never own: whoever swaps a table out frees it (off the audio thread).
class SampleTableSlots
{
public:
    static constexpr int numSlots = kNumTracks * kNumSampleLayers;

    static bool isTableNumber(int number) noexcept { return number >= 1 && number <= numSlots; }

    // The table at `number`; null when the host never handed one there.
    const SampleTable* find(int number) const noexcept
    {
        return isTableNumber(number) ? slots[(size_t) number - 1] : nullptr;
    }

    // Puts `table` at `number`. Returns what the caller now owns: the table that was there, or
    // `table` itself when the number is out of range.
    SampleTable* swap(int number, SampleTable* table) noexcept
    {
        if (! isTableNumber(number))
            return table;
        auto* previous = slots[(size_t) number - 1];
        slots[(size_t) number - 1] = table;
        return previous;
    }

private:
    std::array<SampleTable*, numSlots> slots {};
};
} // namespace quillon
