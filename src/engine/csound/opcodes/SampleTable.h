#pragma once

#include <memory>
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
    // Samples decoded once and read by many tables (every instance and layer that loads one
    // unchanged file): when set, the engine reads these and `data` stays empty.
    std::shared_ptr<const std::vector<double>> sharedData;

    const double* samples() const noexcept { return sharedData != nullptr ? sharedData->data() : data.data(); }
};
} // namespace quillon
