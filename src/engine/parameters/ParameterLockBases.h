#pragma once

#include "patterns/LockBaseValues.h"

class Parameters;

namespace quillon
{
// The lock base table read from the host parameters' current values.
LockBaseTable readLockBases(const Parameters& parameters);
} // namespace quillon
