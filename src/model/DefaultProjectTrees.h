#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quillon
{
// The trees of a new project, with every property and child in the order a saved file shows them.
juce::ValueTree makeDefaultSuperTemporaryState();
juce::ValueTree makeDefaultTemporaryState();
juce::ValueTree makeDefaultProjectState();

// A new random version-4 UUID as 32 lower-case hexadecimal digits, without dashes.
juce::String makeProjectUUID();
} // namespace quillon
