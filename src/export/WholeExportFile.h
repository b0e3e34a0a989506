#pragma once

#include <juce_core/juce_core.h>

namespace quillon
{
// True when the export file on disk is as long as its own header says: a RIFF WAV whose RIFF size
// and data chunk fit its length exactly, or a MIDI file whose chunks add up to its length and hold
// the tracks its header counts. A file cut short by a full disk (or anything else) is false, so it
// is rendered again, never handed out.
bool isWholeExportFile(const juce::File& file);
} // namespace quillon
