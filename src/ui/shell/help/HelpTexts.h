#pragma once

#include <cstddef>
#include <vector>

#include <juce_core/juce_core.h>

namespace quillon
{
// One row of the help table: a dotted key ("top.undo"), its length in bytes and its text.
struct HelpEntry
{
    const char* key;
    std::size_t keyLength;
    const char* text;
};

// Every help text, in the table's fixed order; read once from the program's resources.
const std::vector<HelpEntry>& helpTexts();

// The text of the row whose key matches exactly, with the platform's key names ("Ctrl" for
// "Cmd" off macOS); empty when no row has that key.
juce::String helpText(const char* key, std::size_t keyLength);
juce::String helpText(const char* key);
juce::String helpText(const juce::String& key);
} // namespace quillon
