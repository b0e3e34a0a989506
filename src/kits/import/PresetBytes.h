#pragma once

#include <optional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/Zone.h"

namespace quillon::kitimport
{
// Limits on files from outside: a preset, the SFZ text after its defines and a decompressed drum
// rack stay below maxPresetBytes, and a preset gives at most maxZones zones. Past a limit the
// reader throws a ParseError instead of reading on.
inline constexpr std::size_t maxPresetBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t maxZones = 100000;

// The whole file. Throws ParseError "could not be opened" when it is missing, not a regular
// file (a FIFO would block the job) or shorter than its size says, and "larger than 64 MB"
// past the cap, without reading it.
std::string readPresetBytes(const juce::File& file);

// As readPresetBytes, but nothing for a file that cannot be read; the size cap still throws.
std::optional<std::string> tryReadPresetBytes(const juce::File& file);

// Throws ParseError "too many zones" once `zones` is over maxZones.
void checkZoneCount(const std::vector<Zone>& zones);
} // namespace quillon::kitimport

namespace quillon::kitimport
{
// Text from bytes of an outside file: UTF-8 when the bytes are valid UTF-8, else each byte as
// one Latin-1 character, so a damaged name never reaches the string class as broken UTF-8.
juce::String textFromBytes(const char* bytes, std::size_t length);
} // namespace quillon::kitimport

namespace quillon::kitimport
{
// A number from an outside file cut toward zero into the integer range; past the range it
// saturates and NaN gives 0, where a plain cast would be undefined.
int cutToInt(double value);
juce::int64 cutToInt64(double value);
} // namespace quillon::kitimport
