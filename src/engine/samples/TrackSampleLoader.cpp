#include "engine/samples/TrackSampleLoader.h"

#include <cstdio>
#include <limits>

#include "engine/samples/ConversionFolder.h"
#include "engine/csound/Csound.h"
#include "engine/samples/SampleConversion.h"
#include "engine/samples/SampleTablePaths.h"

namespace quillon
{
TrackSampleLoader::TrackSampleLoader(Csound& liveEngine, Csound& offlineEngine, juce::AudioFormatManager& formats,
                                     const juce::File& conversionFolder)
    : live(liveEngine), offline(offlineEngine), formatManager(formats), folder(conversionFolder)
{
}

juce::String TrackSampleLoader::printablePath(const juce::String& path)
{
    juce::String out;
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
            out += c;
    }
    return out;
}

void TrackSampleLoader::setFrames(int track, int layer, int frames)
{
    live.tableFrames[track][layer] = frames;
    offline.tableFrames[track][layer] = frames;
}

TrackSampleLoader::Outcome TrackSampleLoader::empty(int track, int layer)
{
    // The engine's table goes too: nothing that still names it (an audition) may play what it held.
    const auto removal = "f -" + juce::String(sampleTableNumber(track, layer)) + " 0";
    if (! live.queueScoreEvent(removal.toRawUTF8()))
        return Outcome::queueFull;

    setFrames(track, layer, 0);
    return Outcome::emptied;
}

TrackSampleLoader::Outcome TrackSampleLoader::refuse(int track, int layer, const juce::String& path, const char* reason)
{
    const auto outcome = empty(track, layer);
    if (outcome != Outcome::emptied)
        return outcome; // said once, when the retry gets through

    const auto line = "Sample not loaded on track " + juce::String(track + 1) + " (" + reason + "): "
                    + printablePath(path) + "\n";
    std::fputs(line.toRawUTF8(), stderr);
    std::fflush(stderr);
    return outcome;
}

TrackSampleLoader::Outcome TrackSampleLoader::load(int track, int layer, const juce::String& path)
{
    if (path.isEmpty())
        return empty(track, layer);

    const juce::File file(path);
    std::unique_ptr<juce::AudioFormatReader> reader(formatManager.createReaderFor(file));
    if (reader == nullptr)
        return refuse(track, layer, path, "cannot read the file");
    if (reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0.0))
        return refuse(track, layer, path, "the file holds no audio");

    juce::String current = path;
    auto frames = (int) juce::jmin(reader->lengthInSamples, (juce::int64) std::numeric_limits<int>::max());

    if (! sampleconversion::isEngineReady(*reader))
    {
        if (! conversionfolder::makePrivate(folder))
            return refuse(track, layer, path, "the conversion folder cannot be used");

        const auto target = conversionTarget(folder, track, layer, file);
        const auto written = sampleconversion::writeEngineCopy(*reader, target);
        if (! written)
            return refuse(track, layer, path, "the file cannot be converted");
        current = target.getFullPathName();
        frames = *written;
    }
    reader.reset();

    const int table = sampleTableNumber(track, layer);
    if (! fitsScoreStatement(table, current))
    {
        // Only safe characters ever reach the score text: anything else goes through a stand-in.
        if (! conversionfolder::makePrivate(folder))
            return refuse(track, layer, path, "the conversion folder cannot be used");

        const auto alias = aliasTarget(folder, track, layer, juce::File(current));
        if (! fitsScoreStatement(table, alias.getFullPathName()))
            return refuse(track, layer, path, "no safe path to the file");
        if (! sampleconversion::makeAlias(current, alias))
            return refuse(track, layer, path, "no stand-in for the file can be made");
        current = alias.getFullPathName();
    }

    if (! live.queueScoreEvent(sampleTableStatement(table, current).toRawUTF8()))
        return Outcome::queueFull;

    setFrames(track, layer, frames);
    return Outcome::loaded;
}
} // namespace quillon
