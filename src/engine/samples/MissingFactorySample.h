#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// The kit option of a track whose factory sample, named by a saved state, is no longer in the
// track's factory list. Outside every list, so everything that plays or lists options finds no
// sound there; the track stays silent rather than play whatever now sits at the old position.
inline constexpr int kMissingFactoryOption = -1;

// What a saved state said about such a track, kept so that the next save says it again and the
// sound comes back with its file.
struct MissingFactorySample
{
    int storedOption = 0;
    juce::String fileName; // with its extension, as the state stores it
};
} // namespace quillon
