/*
 * Holds the lane array behind a pointer but behaves like a plain value. applied() runs an edit on
 * a copy, so the original remains as the state before the edit, and differences() then counts the
 * cells that changed. Both comparison operators rest on that count.
 */
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "model/LockTypes.h"

namespace quillon::test
{
// A pad's lock block on the heap, copyable and comparable, for running lock edits on.
class LockBlock
{
public:
    LockBlock() : cells(std::make_unique<Cells>()) {}
    // Copies the cells, not the pointer, so blocks never share storage. Declaring the copy
    // operations also suppresses implicit moves: a "moved" block is copied, and its source keeps
    // valid cells.
    LockBlock(const LockBlock& other) : cells(std::make_unique<Cells>(*other.cells)) {}
    LockBlock& operator=(const LockBlock& other)
    {
        *cells = *other.cells;
        return *this;
    }

    locks::Lane& lanes() { return cells->lanes; }
    const locks::Lane& lanes() const { return cells->lanes; }
    uint8_t& at(int track, int param, int step) { return cells->lanes[track][param][step]; }
    uint8_t at(int track, int param, int step) const { return cells->lanes[track][param][step]; }

    void fill(uint8_t byte) { std::memset(cells->lanes, byte, sizeof(locks::Lane)); }

    LockBlock applied(const locks::LockEdit& edit, int track, const std::vector<int>& steps) const
    {
        LockBlock result(*this);
        edit(result.lanes(), track, steps);
        return result;
    }

    // Number of cells that differ, for messages and for "nothing changed" checks.
    int differences(const LockBlock& other) const
    {
        int count = 0;
        // Walks the three-dimensional array as one run of bytes. A cell is one byte, so
        // sizeof(locks::Lane) is also the number of cells.
        const auto* a = &cells->lanes[0][0][0];
        const auto* b = &other.cells->lanes[0][0][0];
        for (size_t i = 0; i < sizeof(locks::Lane); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    }

    bool operator==(const LockBlock& other) const { return differences(other) == 0; }
    bool operator!=(const LockBlock& other) const { return differences(other) != 0; }

private:
    // A raw array cannot be assigned; wrapped in a struct it can, and the braces start every cell
    // at 0.
    struct Cells
    {
        locks::Lane lanes {};
    };
    std::unique_ptr<Cells> cells;
};

inline std::unique_ptr<LockBlock> makeLockBlock() { return std::make_unique<LockBlock>(); }
} // namespace quillon::test
