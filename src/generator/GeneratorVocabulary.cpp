/*
 * Builds the genre names once, on the first call, and returns a reference to that same table
 * afterwards.
 */
#include "generator/GeneratorVocabulary.h"

namespace quillon
{
const std::array<juce::String, 8>& genreNames()
{
    static const std::array<juce::String, 8> names { "Hip-Hop", "House", "Techno", "Rap", "Dubstep",
                                                     "Drum'n'Bass", "Random", "Mixed" };
    return names;
}
} // namespace quillon
