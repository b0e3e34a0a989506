#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/AbletonLibraryFolders.h"
#include "kits/import/JobContext.h"
#include "kits/import/Zone.h"

namespace quillon::kitimport
{
// Reads an Ableton drum rack (".adg", gzip-compressed XML): one zone per Drum Sampler pad, one
// per sample part of a Simpler or Sampler pad, in pad order. Throws ParseError "could not be
// opened", "not an Ableton preset", "not a drum rack" (and the caps of PresetBytes.h and
// AbletonXml.h).
std::vector<Zone> parseAbletonDrumRack(const juce::File& preset, JobContext& context);

// Fills the zone's samplePath, fileName and foundPath from a "FileRef" element: the path as
// written, the relative path under the preset's folders and the libraries, then the search by name.
void resolveAbletonFileRef(const juce::File& preset, const juce::XmlElement& fileRef, JobContext& context,
                           const AbletonLibraryFolders& libraries, Zone& zone);
} // namespace quillon::kitimport
