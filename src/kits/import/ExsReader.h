#pragma once

#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/Zone.h"

namespace quillon::kitimport
{
// Reads a Logic EXS instrument, in either byte order, appending one zone per zone chunk.
// Throws ParseError "could not be opened", "too short", "not an EXS file", "lost the chunk grid"
// (and the size caps of PresetBytes.h), and "cancelled" once `shouldCancel` says so (asked inside
// its loops).
void readExsZones(const juce::File& preset, std::vector<Zone>& zones, const std::function<bool()>& shouldCancel = {});

// `path` joined to `base` unless it is absolute, then normalised: empty and "." parts dropped, ".."
// removes the part before it. A path of no parts gives an empty text. Touches no file; linear in
// the length of the path.
juce::String resolvePath(const juce::String& base, const juce::String& path);
} // namespace quillon::kitimport
