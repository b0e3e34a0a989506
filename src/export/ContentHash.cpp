#include "export/ContentHash.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/ExportNaming.h"
#include "export/TrackSampleSource.h"
#include "kits/FactorySampleBytes.h"

namespace quillon::contenthash
{
uint64_t fnv1a64(const juce::String& text) noexcept
{
    uint64_t h = 14695981039346656037ull;
    for (auto p = text.toRawUTF8(); *p != 0; ++p)
    {
        h ^= (uint64_t) (uint8_t) *p;
        h *= 1099511628211ull;
    }
    return h;
}

uint32_t fold(uint64_t h) noexcept { return (uint32_t) (((h >> 24) ^ (h >> 48) ^ h) & 0xffffffu); }

juce::String tempoText(double tempo) { return sixDigits(tempo); }

juce::String exportContentKey(QuillonAudioProcessor& processor)
{
    juce::String key;

    const auto project = processor.projectState->getProjectState();
    if (project.isValid())
        key << project.toXmlString();

    // copyState writes the current parameter values into the tree under the state's own lock.
    key << processor.parameterState.copyState().toXmlString();

    for (int t = 0; t < kNumTracks; ++t)
    {
        const auto source = trackSampleSource(processor, t);
        const juce::File file(source.path);
        const juce::String path = source.path.isEmpty() ? juce::String() : file.getFullPathName();
        // A factory sample sounds as the program ships it, whether its file is written out yet or not.
        const auto factory = FactorySampleBytes::relativePathIn(processor.trackSamples.factorySamplesFolder, file);
        if (factory.isNotEmpty())
        {
            key << "|kit" << t << "=" << path
                << ":factory:" << juce::String::toHexString((juce::int64) FactorySampleBytes::digestOf(factory));
            continue;
        }
        const bool examined = path.isNotEmpty() && file.existsAsFile();
        key << "|kit" << t << "=" << path << ":" << (examined ? file.getSize() : (juce::int64) 0) << ":"
            << (examined ? file.getLastModificationTime().toMilliseconds() : (juce::int64) 0);
    }

    for (const int t : processor.projectState->getMutedTracks())
        key << "|mute" << t;

    key << "|tempo=" << tempoText(processor.getTempo());
    return key;
}

uint32_t exportContentFold(QuillonAudioProcessor& processor) { return fold(fnv1a64(exportContentKey(processor))); }
} // namespace quillon::contenthash
