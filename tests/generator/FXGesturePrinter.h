#pragma once

#include <ostream>

#include "generator/FXGesture.h"

namespace quillon
{
// Gestures as failure messages show them.
inline std::ostream& operator<<(std::ostream& os, const FXGesture& g)
{
    return os << "{row " << g.row << ", " << g.start << "+" << g.length << ", preset " << g.preset << "}";
}
} // namespace quillon
