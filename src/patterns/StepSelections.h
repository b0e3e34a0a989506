#pragma once

#include "model/BeatEvents.h"

namespace quillon
{
// The steps first .. end - 1 selected on every listed track 0..11 (other indices are skipped);
// every list is empty when first >= end or count <= 0.
StepSelection makeStepSelection(int first, int end, const int* tracks, int count);
} // namespace quillon
