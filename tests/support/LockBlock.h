#pragma once

#include <memory>

#include "model/LockTypes.h"

namespace quillon::test
{
// A zeroed lock block on the heap (a pad's block is 23 KB).
struct LockBlock
{
    locks::Lane cells {};
};

inline std::unique_ptr<LockBlock> makeLockBlock() { return std::make_unique<LockBlock>(); }
} // namespace quillon::test
