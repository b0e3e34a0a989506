#include "engine/samples/TrackSampleLoader.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

#include "engine/samples/ConversionFolder.h"
#include "engine/samples/FactorySampleTables.h"
#include "support/OutsideAudio.h"
#include "engine/csound/Csound.h"
#include "engine/samples/SampleConversion.h"
#include "engine/samples/SampleTablePaths.h"
#include "engine/samples/SharedSampleCache.h"

namespace quillon
{
namespace
{
constexpr int readChunkFrames = 8192;
}

TrackSampleLoader::TrackSampleLoader(Csound& liveEngine, Csound& offlineEngine, juce::AudioFormatManager& formats,
                                     const juce::File& conversionFolder, const juce::File& factoryFolder)
    : live(liveEngine), offline(offlineEngine), formatManager(formats), folder(conversionFolder),
      factorySamplesFolder(factoryFolder)
{
}

juce::String TrackSampleLoader::printablePath(const juce::String& path)
{
    // Built in a stream: a string grown one character at a time is copied at every step, which
    // made a path of megabytes take minutes.
    juce::MemoryOutputStream out;
    for (auto p = path.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '\n')
            out << "\\n";
        else if (c == '\r')
            out << "\\r";
        else if (c < 0x20 || c == 0x7f)
            out << "\\x" << juce::String::toHexString((int) c).paddedLeft('0', 2);
        else
            out.appendUTF8Char(c);
    }
    return out.toUTF8();
}

namespace
{
// The float values the reader gave, as 16-bit values, when each one is exactly a 16-bit value
// (what readers make of files of 16 bits or fewer); nothing when one is not.
std::shared_ptr<const std::vector<int16_t>> asInt16(const float* values, size_t count)
{
    auto shorts = std::make_shared<std::vector<int16_t>>(count);
    auto* out = shorts->data();
    for (size_t i = 0; i < count; ++i)
    {
        const float scaled = values[i] * 32768.0f;
        if (! (scaled >= -32768.0f && scaled <= 32767.0f))
            return nullptr;
        out[i] = (int16_t) scaled;
        if (sampleValue(out[i]) != (double) values[i])
            return nullptr;
    }
    return shorts;
}
} // namespace

std::unique_ptr<SampleTable> TrackSampleLoader::readSampleTable(juce::AudioFormatReader& reader)
{
    const auto length = reader.lengthInSamples;
    if (length <= 0 || length > sample::kMaxWholeFileFrames || reader.numChannels < 1)
        return nullptr;

    try
    {
        // A file of more channels gives its first two, as a stereo table.
        const int channels = reader.numChannels >= 2 ? 2 : 1;
        const auto frames = (int) length;
        auto table = std::make_unique<SampleTable>();
        auto* values = table->allocateFloats(channels, frames);

        // A chunk at a time straight into the table: a long file never has a second whole copy.
        juce::AudioBuffer<float> chunk(channels, std::min(frames, readChunkFrames));
        for (int start = 0; start < frames; start += readChunkFrames)
        {
            const int count = std::min(readChunkFrames, frames - start);
            if (! reader.read(&chunk, 0, count, start, true, channels > 1))
                return nullptr;
            auto* out = values + (size_t) start * (size_t) channels;
            for (int c = 0; c < channels; ++c)
            {
                const auto* samples = chunk.getReadPointer(c);
                for (int f = 0; f < count; ++f)
                    out[(size_t) f * (size_t) channels + (size_t) c] = samples[f];
            }
        }

        // A file of 16 bits or fewer is kept in half the room, with the same values.
        if (! reader.usesFloatingPointData && reader.bitsPerSample <= 16)
            if (auto shorts = asInt16(values, table->valueCount()))
            {
                table->format = SampleFormat::int16;
                table->data = shorts->data();
                table->storage = std::move(shorts);
            }
        return table;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void TrackSampleLoader::setFrames(int track, int layer, int frames)
{
    live.tableFrames[track][layer] = frames;
    offline.tableFrames[track][layer] = frames;
}

TrackSampleLoader::Outcome TrackSampleLoader::empty(int track, int layer)
{
    // The engine's table goes too: nothing that still names it (an audition) may play what it held.
    auto none = std::make_unique<SampleTable>();
    if (! live.queueSampleTable(sampleTableNumber(track, layer), none))
        return Outcome::queueFull;

    setFrames(track, layer, 0);
    return Outcome::emptied;
}

TrackSampleLoader::Outcome TrackSampleLoader::refuse(int track, int layer, const juce::String& path, const char* reason)
{
    const auto outcome = empty(track, layer);
    if (outcome != Outcome::emptied)
        return outcome; // said once, when the retry gets through

    const auto line =
        "Sample not loaded on track " + juce::String(track + 1) + " (" + reason + "): " + printablePath(path) + "\n";
    std::fputs(line.toRawUTF8(), stderr);
    std::fflush(stderr);
    return outcome;
}

TrackSampleLoader::Outcome TrackSampleLoader::load(int track, int layer, const juce::String& path)
{
    if (path.isEmpty())
        return empty(track, layer);
    auto done = read(path, formatManager, folder, conversionTarget(folder, track, layer, juce::File(path)),
                     factorySamplesFolder);
    return hand(track, layer, path, done);
}

TrackSampleLoader::Read TrackSampleLoader::read(const juce::String& path, juce::AudioFormatManager& formats,
                                                const juce::File& conversionFolder, const juce::File& convertTo,
                                                const juce::File& factoryFolder)
{
    const auto fail = [](const char* reason) { return Read { nullptr, reason }; };
    const juce::File file(path);
    // The factory samples play from memory: the start kit never waits for the disk, nor for the
    // files to be written out.
    if (auto factory = factorytables::find(factoryFolder, file))
        return { std::move(factory) };
    // Another instance or layer already holds this unchanged file: nothing is read again. The file
    // is known by its state before the read, so a change during the read is never taken for it.
    const auto identity = SharedSampleCache::identify(file);
    if (identity)
        if (auto shared = SharedSampleCache::find(*identity))
            return { std::move(shared) };

    auto reader = sample::openOutsideAudio(formats, file);
    if (reader == nullptr)
        return fail("cannot read the file");
    if (reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0.0))
        return fail("the file holds no audio");
    if (reader->lengthInSamples > sample::kMaxWholeFileFrames)
        return fail("the file is too long");

    juce::String current = path;

    if (! sampleconversion::isEngineReady(*reader))
    {
        if (const auto why = sampleconversion::refusal(*reader))
            return fail(why);
        if (! conversionfolder::makePrivate(conversionFolder))
            return fail("the conversion folder cannot be used");

        const auto written = sampleconversion::writeEngineCopy(*reader, convertTo);
        if (! written)
            return fail("the file cannot be converted");
        current = convertTo.getFullPathName();
    }

    // The whole table is read and scaled here, so the engine never opens a file.
    std::unique_ptr<SampleTable> table;
    if (current != path)
        reader = sample::openOutsideAudio(formats, juce::File(current));
    if (reader != nullptr)
        table = readSampleTable(*reader);
    reader.reset();
    if (table == nullptr)
        return fail("the file cannot be read");
    // A converted copy belongs to this instance's folder alone; the file read as it is is shared.
    if (identity && current == path)
        SharedSampleCache::share(*identity, *table);
    return { std::move(table) };
}

TrackSampleLoader::Outcome TrackSampleLoader::hand(int track, int layer, const juce::String& path, Read& done)
{
    if (done.table == nullptr)
        return refuse(track, layer, path, done.failure != nullptr ? done.failure : "cannot read the file");
    return hand(track, layer, done.table);
}

TrackSampleLoader::Outcome TrackSampleLoader::hand(int track, int layer, std::unique_ptr<SampleTable>& table)
{
    const int frames = table->frames;
    if (! live.queueSampleTable(sampleTableNumber(track, layer), table))
        return Outcome::queueFull;

    setFrames(track, layer, frames);
    return Outcome::loaded;
}
} // namespace quillon
