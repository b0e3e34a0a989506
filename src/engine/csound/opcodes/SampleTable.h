#pragma once

#include <vector>

namespace quillon
{
// A sample ready for the engine: `frames` frames of one or two interleaved channels at the engine
// rate, full scale at 1. Made off the audio thread; the engine only ever reads it.
struct SampleTable
{
    int channels = 2;
    int frames = 0;
    std::vector<double> data;
};
} // namespace quillon
