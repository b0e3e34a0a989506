#include "kits/import/ImportedSampleFiles.h"

#include "support/OutsideAudio.h"
#include "kits/import/OpenAudioReader.h"
#include "model/Paths.h"
#include "support/SoundFormats.h"

namespace quillon::kitimport
{
namespace
{
constexpr int copyBufferBytes = 32768;
constexpr int maxNameTries = 1000;

juce::File sourceRecordOf(const juce::File& converted)
{
    return converted.getSiblingFile("." + converted.getFileName() + ".source");
}
} // namespace

ImportedSampleFiles::ImportedSampleFiles(const juce::String& presetName)
    : presetFolder(paths::importedSamplesFolder().getChildFile(safeName(presetName, "Preset")))
{
    quillon::sample::registerSoundFormats(formats);
}

juce::String ImportedSampleFiles::safeName(const juce::String& name, const juce::String& standIn)
{
    const auto legal = juce::File::createLegalFileName(name).trim();
    if (legal.isEmpty() || legal == "." || legal == "..")
        return standIn;
    return legal;
}

juce::File ImportedSampleFiles::fileFor(const Sound& sound)
{
    const juce::File source(sound.foundPath);
    const auto extension = source.getFileExtension().toLowerCase();
    if (extension == ".wav" || extension == ".aif" || extension == ".aiff")
        return source;
    return convertedFile(source);
}

juce::File ImportedSampleFiles::convertedFile(const juce::File& source)
{
    const auto root = paths::importedSamplesFolder();
    const auto stem = safeName(source.getFileNameWithoutExtension(), "Sample");
    for (int n = 1; n <= maxNameTries; ++n)
    {
        const auto target = presetFolder.getChildFile(n == 1 ? stem + ".wav" : stem + " " + juce::String(n) + ".wav");
        if (! target.isAChildOf(root))
            return {};

        if (target.existsAsFile())
        {
            // Reused only when its record names this source: a file without one (its record lost,
            // or put there by hand) may hold any sound, so it keeps its name and is never played.
            const auto record = sourceRecordOf(target);
            if (record.existsAsFile() && record.loadFileAsString() == source.getFullPathName())
                return target;
            continue;
        }
        return convert(source, target) ? target : juce::File();
    }
    return {};
}

bool ImportedSampleFiles::convert(const juce::File& source, const juce::File& target)
{
    const auto reader = openAudioReader(formats, source);
    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->lengthInSamples > sample::kMaxWholeFileFrames
        || ! presetFolder.createDirectory())
        return false;

    const auto part = target.withFileExtension("part");
    part.deleteFile();
    bool written = false;
    {
        auto stream = std::make_unique<juce::FileOutputStream>(part, copyBufferBytes);
        if (! stream->openedOk())
            return false;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), reader->sampleRate, juce::jmin(reader->numChannels, 2u), 24, {}, 0));
        if (writer != nullptr)
        {
            stream.release(); // the writer owns it now
            written = writer->writeFromAudioReader(*reader, 0, reader->lengthInSamples);
        }
    }

    if (! written || ! part.moveFileTo(target))
    {
        part.deleteFile();
        return false;
    }
    sourceRecordOf(target).replaceWithText(source.getFullPathName());
    return true;
}
} // namespace quillon::kitimport
