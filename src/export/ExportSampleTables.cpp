#include "export/ExportSampleTables.h"

#include <mutex>

#include "engine/processor/QuillonAudioProcessor.h"
#include "engine/samples/ConversionFolder.h"
#include "support/OutsideAudio.h"
#include "engine/samples/SampleConversion.h"
#include "engine/samples/SampleTablePaths.h"

namespace quillon
{
namespace
{
    // The path the engine reads for a track's file, or empty when the table is left out. An
    // unsafe path the alias cannot cover makes `usable` false.
    juce::String enginePath(QuillonAudioProcessor& processor, int track, int layer, const juce::String& path,
                            bool& usable)
    {
        const juce::File file(path);
        if (path.isEmpty() || ! file.existsAsFile())
            return {};

        juce::String current = file.getFullPathName();
        {
            const auto reader = sample::openOutsideAudio(processor.formatManager, file);
            if (reader == nullptr)
                return {};
            if (! sampleconversion::isEngineReady(*reader))
            {
                // The live load left its converted copy in the conversion folder.
                const auto converted = conversionTarget(processor.conversionFolder, track, layer, file);
                if (! converted.existsAsFile())
                    return {};
                current = converted.getFullPathName();
            }
        }

        if (isSafeScorePath(current))
            return current;

        const auto alias = aliasTarget(processor.conversionFolder, track, layer, juce::File(current));
        if (conversionfolder::makePrivate(processor.conversionFolder) && isSafeScorePath(alias.getFullPathName())
            && sampleconversion::makeAlias(current, alias))
            return alias.getFullPathName();

        usable = false;
        return {};
    }
} // namespace

ExportSampleTables readExportSampleTables(QuillonAudioProcessor& processor)
{
    ExportSampleTables tables;
    std::array<juce::String, kNumTracks> paths;
    {
        const std::lock_guard<RecursivePriorityMutex> samples(processor.sampleLock);
        const std::lock_guard<RecursivePriorityMutex> pathLock(processor.layerPathLock);
        for (int t = 0; t < kNumTracks; ++t)
        {
            const auto ti = (size_t) t;
            tables.layers[ti] = juce::jlimit(0, kNumSampleLayers - 1, processor.trackLayer[ti]);
            paths[ti] = processor.layerPaths[ti][(size_t) tables.layers[ti]];
            for (int l = 0; l < kNumSampleLayers; ++l)
                tables.frames[ti][(size_t) l] = processor.offlineEngine.tableFrames[t][l];
        }
    }

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto ti = (size_t) t;
        const auto path = enginePath(processor, t, tables.layers[ti], paths[ti], tables.usable);
        if (path.isNotEmpty())
            tables.statements << sampleTableStatement(sampleTableNumber(t, tables.layers[ti]), path) << "\n";
    }
    return tables;
}
} // namespace quillon
