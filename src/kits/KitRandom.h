#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// The calling thread's random source of kit generation and re-roll, seeded randomly on its first
// use. Tests seed it for repeatable statistics.
inline juce::Random& kitRandom()
{
    thread_local juce::Random random;
    return random;
}
} // namespace quillon
