/*
 * Makes one seed per call, opening the device anew each time and holding no state between calls.
 */
#include "support/RandomSeed.h"

#include <random>

#include <juce_core/juce_core.h>

namespace quillon
{
uint32_t randomDeviceSeed()
{
    try
    {
        std::random_device device("/dev/urandom");
        return device();
    }
    catch (const std::exception&)
    {
        return (uint32_t) juce::Time::getHighResolutionTicks();
    }
}
} // namespace quillon
