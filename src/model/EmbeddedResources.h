#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// One file built into the program: sealed (scrambled, then compressed) by the build.
struct EmbeddedResource
{
    const char* name;
    const unsigned char* data;
    int size;
};

// The table of every embedded resource, in name order.
const EmbeddedResource* embeddedResources() noexcept;
int numEmbeddedResources() noexcept;

// The resource of that name (for example "score_csd_sealed"), or null.
const EmbeddedResource* findEmbeddedResource(const juce::String& name) noexcept;

// Turns a sealed resource back into its plain bytes. `out` is empty for a missing or too short
// resource, and holds what could be inflated up to the damage of a damaged one. Any thread.
void readEmbeddedResource(juce::MemoryBlock& out, const void* data, int size);

// The plain bytes of the named resource; empty when there is none.
juce::MemoryBlock readEmbeddedResource(const juce::String& name);
} // namespace quillon
