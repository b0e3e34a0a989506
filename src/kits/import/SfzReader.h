#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/Zone.h"

namespace quillon::kitimport
{
using SfzOpcodes = std::map<std::string, std::string>;

// The opcodes in force while an SFZ text is walked, one set per header level.
struct SfzLevels
{
    SfzOpcodes control, global, master, group, region;
    bool inRegion = false;
};

// Reads an SFZ preset, appending one zone per region that names a sample. Throws ParseError
// "#include is not supported", "an empty note", "note '...'", and past the caps "larger than
// 64 MB" / "too large after its defines" / "too many zones", and "cancelled" once `shouldCancel`
// says so (asked inside every loop over the text). A region whose sample path is longer than
// maxSamplePathBytes gives an unplayable zone.
void readSfzZones(const juce::File& preset, std::vector<Zone>& zones, const std::function<bool()>& shouldCancel = {});

// The region flush: when inside a region, merges the levels and appends the zone they describe.
// `baseFolder` is the preset's folder with '/' separators.
void readSfzOpcodes(const SfzLevels& levels, const juce::String& baseFolder, std::vector<Zone>& zones);

// A MIDI key written as a number ("36") or a note name ("c#4" 61, "db4" 61, "c-1" 0).
int parseNoteName(const std::string& value);

// The opcode's leading decimal number, or `fallback` when it is absent or does not start with one.
double readSfzNumber(const SfzOpcodes& opcodes, const std::string& name, double fallback);

// Skips white space from `position`, returns the run of non-white characters after it and moves
// `position` past that run.
std::string readWord(const std::string& text, std::size_t& position);

std::string trimmed(const std::string& text);
} // namespace quillon::kitimport
