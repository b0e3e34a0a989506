#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "kits/import/ImportedSampleFiles.h"
#include "kits/import/Sound.h"
#include "model/Sizes.h"

namespace quillon::kitimport
{
// Writes the chosen sounds into a kit snapshot's "Track" elements: the sample file (see
// ImportedSampleFiles), the region and direction and, with `useLevels`, volume (against the
// loudest chosen sound, at least -23.9 dB: -24 would mute the track), pan and pitch. `chosen` holds a sound index per track, -1 where the
// track keeps what it has. A track whose file cannot be made keeps its element unchanged.
// Returns the number of tracks written.
int applyImportToKitXml(juce::XmlElement& kit, const std::array<int, kNumTracks>& chosen,
                        const std::vector<Sound>& sounds, ImportedSampleFiles& files, bool useLevels);

// The track "pitch" value of a tuning in semitones: one octave up 1, one down -1.
double pitchValueOf(double tuningSemitones);
} // namespace quillon::kitimport
