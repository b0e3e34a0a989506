#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// One kit of the kit list: a user kit file in the Kits folder, or a factory kit built into the
// program.
struct KitListEntry
{
    juce::String name;
    bool isFactory = false;
    juce::File file; // user kits only
    juce::String resourceName; // factory kits only, e.g. "LowMass_kvkit_sealed"
};
} // namespace quillon
