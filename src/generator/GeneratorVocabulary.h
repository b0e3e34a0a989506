#pragma once

#include <array>

#include <juce_core/juce_core.h>

namespace quillon
{
// The genre names in code order: the index is the genre code of the generator and the library.
// 6 "Random" and 7 "Mixed" are not library genres.
const std::array<juce::String, 8>& genreNames();
} // namespace quillon
