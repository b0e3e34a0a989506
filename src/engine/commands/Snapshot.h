#pragma once

#include <vector>

#include "engine/commands/BeatRecord.h"

namespace quillon::engine
{
// The engine's beat records, indexed by beat slot.
struct Snapshot
{
    std::vector<BeatRecord> beats;

    Snapshot() = default;
    explicit Snapshot(std::size_t numBeats) : beats(numBeats) {}

    BeatRecord* record(int beat) noexcept
    {
        return beat >= 0 && (std::size_t) beat < beats.size() ? &beats[(std::size_t) beat] : nullptr;
    }
};
} // namespace quillon::engine
