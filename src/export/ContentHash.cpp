/*
 * Gathers one long text from the project tree, the parameter state, the sample files, the mutes
 * and the tempo, and folds it to 64 bits by hashing. exportContentFingerprint runs the two steps
 * in turn. The text depends on its layout, so changing a label, a separator or the order of the
 * parts gives unchanged mixes new fingerprints, and exports already on disk no longer match.
 */
#include "export/ContentHash.h"

#include "engine/processor/QuillonAudioProcessor.h"
#include "export/ExportNaming.h"
#include "export/TrackSampleSource.h"
#include "kits/FactorySampleBytes.h"
#include "support/FileIdentity.h"
#include "support/Sha256.h"

namespace quillon::contenthash
{
uint64_t fingerprint(const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    const auto digest = sha256(bytes, text.getNumBytesAsUTF8());
    uint64_t value = 0;
    // The first byte ends up highest: a digest starting 01 02 gives 0x0102 followed by six more
    // bytes.
    for (size_t i = 0; i < 8; ++i)
        value = value << 8 | digest[i];
    return value;
}

// Tempos that agree to six significant digits share a text: 120.0001 gives "120".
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
            // The digest stands in for the disk identity, which would change once the file is
            // written out and so rename an unchanged mix.
            key << "|kit" << t << "=" << path
                << ":factory:" << juce::String::toHexString((juce::int64) FactorySampleBytes::digestOf(factory));
            continue;
        }
        // With an empty path the entry reads "|kit3=:none"; a named file without an identity also
        // ends in "none" but keeps its path.
        const auto identity = path.isEmpty() ? std::nullopt : FileIdentity::of(file);
        key << "|kit" << t << "=" << path << ":"
            << (identity.has_value() ? juce::String(identity->toText()) : juce::String("none"));
    }

    for (const int t : processor.projectState->getMutedTracks())
        key << "|mute" << t;

    key << "|tempo=" << tempoText(processor.getTempo());
    return key;
}

uint64_t exportContentFingerprint(QuillonAudioProcessor& processor) { return fingerprint(exportContentKey(processor)); }
} // namespace quillon::contenthash
