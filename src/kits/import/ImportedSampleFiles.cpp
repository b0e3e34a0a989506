#include "kits/import/ImportedSampleFiles.h"

#include "support/OutsideAudio.h"
#include "kits/import/OpenAudioReader.h"
#include "model/Paths.h"
#include "support/BorrowedOutputStream.h"
#include "support/SoundFormats.h"
#include "support/UserFileWriter.h"

namespace quillon::kitimport
{
namespace
{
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
    const auto failWith = [&](const juce::String& reason) {
        failureTexts.add("Couldn't import " + source.getFileName() + ": " + reason + ".");
        return false;
    };
    const auto reader = openAudioReader(formats, source);
    if (reader == nullptr || reader->sampleRate <= 0.0)
        return failWith("the file cannot be read as audio");
    if (reader->lengthInSamples > sample::kMaxWholeFileFrames)
        return failWith("the sound is too long");
    if (! presetFolder.createDirectory())
        return failWith("the folder " + presetFolder.getFullPathName() + " cannot be made");

    // Whole or not at all: a disk that fills up leaves nothing at the target's name, so a later
    // import converts the source again.
    const auto written = userfile::write(target, [&](juce::OutputStream& out) {
        auto writer = wavWriterOnto(out, reader->sampleRate, juce::jmin(reader->numChannels, 2u), 24);
        if (writer == nullptr)
            return false;
        const bool allWritten = writer->writeFromAudioReader(*reader, 0, reader->lengthInSamples);
        // The header's final sizes go out here; the checked stream sees whether they got through.
        writer.reset();
        return allWritten;
    });
    if (written.failed())
        return failWith(userfile::reasonOf(written));

    // A converted file without its record would never be used again: both are kept, or neither.
    const auto recorded = userfile::writeText(sourceRecordOf(target), source.getFullPathName());
    if (recorded.failed())
    {
        target.deleteFile();
        return failWith(userfile::reasonOf(recorded));
    }
    return true;
}
} // namespace quillon::kitimport
