#pragma once

#include <vector>

namespace quillon::preview
{
// A browser preview: the sound to play once, as left and right samples at their own rate.
struct Clip
{
    std::vector<float> left;
    std::vector<float> right;
    double sampleRate = 44100.0;
};
} // namespace quillon::preview
