#pragma once

#include <vector>

#include "patterns/MotionTemplate.h"

namespace quillon::motion
{
// The built-in motions in their fixed menu order, built on the first call and kept until exit.
// Callers copy what they keep.
const std::vector<Template>& factoryTemplates();
} // namespace quillon::motion
