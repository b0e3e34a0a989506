#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

namespace quillon::test
{
// Files a user can have on disk without meaning harm that a reader must refuse without hanging,
// crashing or reading more than the file holds.
enum class HostileKind
{
    fifo, // a named pipe: opening it waits for a writer
    linkToDevZero, // a link to /dev/zero: endless bytes, no size
    forgedWav, // a 60-odd byte WAV whose header claims 1e9 Hz and 2e9 frames
    forgedAiff, // the same as AIFF
    truncatedWav, // the first 20 bytes of a real WAV
    emptyFile, // zero bytes
    folder, // a directory named like a sound
    commentFloodAiff, // a sound AIFF whose 2-byte comment chunk names 65,535 comments
};

const char* describe(HostileKind kind);
std::vector<HostileKind> allHostileKinds();

// Makes `kind` at folder/name (whose extension the caller picks); false when it could not be made.
bool makeHostileFile(HostileKind kind, const juce::File& file);

// The bytes of a WAV or AIFF header that claims `frames` mono 8-bit frames at `rate` with only a
// few bytes of audio after it.
juce::MemoryBlock forgedWavBytes(double rate, juce::uint32 frames);
juce::MemoryBlock forgedAiffBytes(double rate, juce::uint32 frames);

// An AIFF of 16 mono 8-bit frames at 44.1 kHz with one chunk more ahead of its sound: `id` with
// `declaredLength` in its header and `body` as its bytes.
juce::MemoryBlock aiffWithChunk(const char* id, juce::uint32 declaredLength, const juce::MemoryBlock& body);

// A WAV of 16 mono 8-bit frames at 44.1 kHz with one chunk more after its sound, as above.
juce::MemoryBlock wavWithChunk(const char* id, juce::uint32 declaredLength, const juce::MemoryBlock& body);

// A FLAC file of only its stream header: mono 16-bit, `frames` frames at `rate`, no audio frames.
juce::MemoryBlock forgedFlacBytes(juce::uint32 rate, juce::uint64 frames);

// Runs fn on a thread of its own and waits at most `timeoutMs` for it. When it has not returned by
// then, every FIFO in `fifos` is opened for writing and closed again, which lets a reader blocked on
// one go on (it reads an end of file), and the thread is joined; the result is then empty. So a
// test of a reader that would block on a FIFO fails instead of hanging.
std::optional<bool> runWithin(int timeoutMs, const std::function<bool()>& fn, const std::vector<juce::File>& fifos);

// Runs fn on this thread (the message thread's waits and locks stay as they are). Should it take
// longer than `timeoutMs`, a watchdog lets every reader blocked on a FIFO in `fifos` go on meanwhile,
// so a test never hangs. True when fn returned in time.
bool returnsWithin(int timeoutMs, const std::function<void()>& fn, const std::vector<juce::File>& fifos);

// Opens the FIFO for writing without blocking and closes it again: a reader blocked in its open
// goes on and reads an end of file. False when no reader was waiting.
bool releaseFifoReader(const juce::File& fifo);

// The process's peak resident memory in bytes since the last resetPeakMemory(); 0 when unknown.
juce::int64 peakMemoryBytes();
void resetPeakMemory();
} // namespace quillon::test
