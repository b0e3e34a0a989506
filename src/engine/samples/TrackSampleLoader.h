#pragma once

#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "engine/csound/opcodes/SampleTable.h"

class Csound;

namespace quillon
{
// Fills one sample table of a track from a sound file: converts the file to 44.1 kHz stereo in the
// conversion folder when the engine cannot take it as it is, reads the whole table on the calling
// thread and hands it to the live engine, which swaps it in between two control periods. The
// caller serialises loads (the processor's sample mutex).
class TrackSampleLoader
{
public:
    enum class Outcome
    {
        loaded, // the table is queued; the layer holds the file's frames
        emptied, // no usable sample: the layer and its engine table are emptied, so nothing plays from it
        queueFull, // the engine's score queue is full: nothing changed, try again later
    };

    // A file of the factory samples in `factoryFolder` plays from the program's own copy (when
    // the program ships it), on disk or not.
    TrackSampleLoader(Csound& liveEngine, Csound& offlineEngine, juce::AudioFormatManager& formats,
                      const juce::File& conversionFolder, const juce::File& factoryFolder = {});

    // What reading a file gave: its table, or why there is none.
    struct Read
    {
        std::unique_ptr<SampleTable> table;
        const char* failure = nullptr; // when there is no table
    };

    // Every failure but a full queue empties the layer and writes one line to standard error; an
    // empty path empties it without a word (a track without a sample).
    Outcome load(int track, int layer, const juce::String& path);

    // The reading half of load(): opens, converts (to `convertTo` in `conversionFolder` when the
    // engine cannot take the file as it is) and reads the file; a factory sample of `factoryFolder`
    // comes from memory. It touches no engine, so a worker may run it while the engine half waits
    // on another thread.
    static Read read(const juce::String& path, juce::AudioFormatManager& formats, const juce::File& conversionFolder,
                     const juce::File& convertTo, const juce::File& factoryFolder = {});
    // The engine half: queues what read() gave, or empties the layer and says why.
    Outcome hand(int track, int layer, const juce::String& path, Read& done);

    // Standard error lines name the path with control characters spelled out, so that each stays
    // one line.
    static juce::String printablePath(const juce::String& path);

    // The whole file as a table (its first two channels), or null when it cannot be read or held or
    // is longer than sample::kMaxWholeFileFrames.
    static std::unique_ptr<SampleTable> readSampleTable(juce::AudioFormatReader& reader);

private:
    // Queues a read table for the engine and records its frames.
    Outcome hand(int track, int layer, std::unique_ptr<SampleTable>& table);
    Outcome empty(int track, int layer);
    Outcome refuse(int track, int layer, const juce::String& path, const char* reason);
    void setFrames(int track, int layer, int frames);

    Csound& live;
    Csound& offline;
    juce::AudioFormatManager& formatManager;
    const juce::File folder;
    const juce::File factorySamplesFolder;
};
} // namespace quillon
