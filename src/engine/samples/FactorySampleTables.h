#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "engine/csound/opcodes/SampleTable.h"

namespace quillon
{
// The factory samples as sample tables straight from the program's own bytes: a 16-bit WAV at the
// engine's rate is played from the bytes of its data chunk, not copied, and every instance of the
// process shares them (FactorySampleBytes). Nothing is read from the disk, so the start kit plays
// before its files are written. Any thread but the audio thread.
namespace factorytables
{
// The table of `file` when it names a factory sample in `factoryFolder` (its track folder and file
// name as the program ships it), whether or not the file is on disk. Null for any other file, and
// for a sample the engine could not take as it is (which then loads as any file does).
std::unique_ptr<SampleTable> find(const juce::File& factoryFolder, const juce::File& file);

// The same for a WAV file's bytes: a table viewing its data chunk, sharing `bytes`; null when the
// bytes are not a 16-bit PCM stereo WAV at the engine's rate (the shape the engine
// takes from a file without converting it).
std::unique_ptr<SampleTable> viewWav(const std::shared_ptr<const juce::MemoryBlock>& bytes);
} // namespace factorytables
} // namespace quillon
