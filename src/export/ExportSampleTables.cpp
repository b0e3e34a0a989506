#include "export/ExportSampleTables.h"

#include <climits>

#include "engine/samples/ConversionFolder.h"
#include "support/OutsideAudio.h"
#include "engine/samples/SampleConversion.h"
#include "engine/samples/SampleTablePaths.h"
#include "engine/samples/TrackSampleLoader.h"
#include "export/ExportSnapshot.h"
#include "kits/FactorySampleInstaller.h"
#include "model/Paths.h"

namespace quillon
{
namespace
{
struct EnginePath
{
    juce::String path;
    int frames = 0;
    const char* failure = nullptr;
};

EnginePath fail(const char* reason) { return { {}, 0, reason }; }

// The file the offline engine reads for a track's sample, with its frame count.
EnginePath enginePath(juce::AudioFormatManager& formats, const juce::File& conversionFolder, int track, int layer,
                      const juce::String& path)
{
    const juce::File file(path);
    // The engine reads its tables from files: a factory sample not written out yet is written now.
    FactorySampleInstaller::repair(paths::factorySamplesFolder(), file);
    if (! file.existsAsFile())
        return fail("the file is missing");

    juce::String current = file.getFullPathName();
    juce::int64 frames = 0;
    {
        const auto reader = sample::openOutsideAudio(formats, file);
        if (reader == nullptr || reader->lengthInSamples <= 0 || ! (reader->sampleRate > 0.0))
            return fail("the file cannot be read");
        // The conversion holds the whole file in memory: the live load's bound applies.
        if (reader->lengthInSamples > sample::kMaxWholeFileFrames)
            return fail("the file is too long");
        frames = reader->lengthInSamples;

        if (! sampleconversion::isEngineReady(*reader))
        {
            if (const auto why = sampleconversion::refusal(*reader))
                return fail(why);
            // The render converts for itself: the live engine may never have loaded the file.
            if (! conversionfolder::makePrivate(conversionFolder))
                return fail("the conversion folder cannot be used");
            const auto converted = exportConversionTarget(conversionFolder, track, file);
            const auto written = sampleconversion::writeEngineCopy(*reader, converted);
            if (! written)
                return fail("the file cannot be converted");
            current = converted.getFullPathName();
            frames = *written;
        }
    }
    if (frames > INT_MAX)
        return fail("the file is too long");

    if (isSafeScorePath(current))
        return { current, (int) frames, nullptr };

    const auto alias = aliasTarget(conversionFolder, track, layer, juce::File(current));
    if (conversionfolder::makePrivate(conversionFolder) && isSafeScorePath(alias.getFullPathName())
        && sampleconversion::makeAlias(current, alias))
        return { alias.getFullPathName(), (int) frames, nullptr };
    return fail("the path cannot be named to the engine");
}
} // namespace

ExportSampleTables readExportSampleTables(juce::AudioFormatManager& formats, const juce::File& conversionFolder,
                                          const ExportSnapshot& job)
{
    ExportSampleTables tables;
    for (const int t : job.tracks)
    {
        const auto ti = (size_t) t;
        const auto& source = job.samples[ti];
        const int layer = juce::jlimit(0, kNumSampleLayers - 1, source.layer);
        tables.layers[ti] = layer;
        // A track without notes in the render needs no table; one without a sample plays nothing.
        if (job.events[ti].empty() || source.path.isEmpty())
            continue;

        const auto path = enginePath(formats, conversionFolder, t, layer, source.path);
        if (path.failure != nullptr)
        {
            tables.usable = false;
            tables.failure = "Sample of track " + juce::String(t + 1) + " not usable (" + path.failure
                             + "): " + TrackSampleLoader::printablePath(source.path);
            return tables;
        }
        tables.frames[ti][(size_t) layer] = path.frames;
        tables.statements << sampleTableStatement(sampleTableNumber(t, layer), path.path) << "\n";
    }
    return tables;
}
} // namespace quillon
