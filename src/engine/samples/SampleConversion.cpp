#include "engine/samples/SampleConversion.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::sampleconversion
{
namespace
{
constexpr int outputBufferBytes = 32 * 1024;

bool existsAsEntry(const std::string& path, struct stat& info) { return ::lstat(path.c_str(), &info) == 0; }

bool copyFile(const juce::String& source, const juce::File& target)
{
    const juce::File from(source);
    return from.existsAsFile() && from.copyFileTo(target) && target.existsAsFile();
}

bool writeWav(const juce::AudioBuffer<float>& audio, const juce::File& target)
{
    auto stream = std::make_unique<juce::FileOutputStream>(target, outputBufferBytes);
    if (stream->failedToOpen())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), engineRate, 2, 16, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}

std::optional<int> convert(juce::AudioFormatReader& reader, const juce::File& target)
{
    const auto frames = reader.lengthInSamples;
    const auto length = convertedLength(frames, reader.sampleRate);
    if (frames <= 0 || frames > INT_MAX || length <= 0 || length > INT_MAX)
        return std::nullopt;

    const int n = (int) frames;
    const int m = (int) length;
    juce::AudioBuffer<float> source(2, n);
    source.clear();
    if (! reader.read(&source, 0, n, 0, true, true))
        return std::nullopt;

    juce::AudioBuffer<float> converted;
    if (reader.sampleRate == engineRate)
    {
        converted = std::move(source);
    }
    else
    {
        converted.setSize(2, m);
        const double ratio = reader.sampleRate / engineRate;
        for (int ch = 0; ch < 2; ++ch)
        {
            juce::LagrangeInterpolator interpolator;
            // The last output frames may reach half a frame past the input: those read zeros.
            interpolator.process(ratio, source.getReadPointer(ch), converted.getWritePointer(ch), m, n, 0);
        }
    }

    target.deleteFile();
    if (! writeWav(converted, target))
    {
        target.deleteFile();
        return std::nullopt;
    }
    return m;
}
} // namespace

bool isEngineReady(const juce::AudioFormatReader& reader) noexcept
{
    // An MP3 is always converted, so the offline engine never decodes one itself: the live tables
    // and an export's hold the same frames from the same reader.
    return reader.sampleRate == engineRate && reader.numChannels >= 2 && reader.getFormatName() != "MP3 file";
}

juce::int64 convertedLength(juce::int64 frames, double rate) noexcept
{
    if (rate == engineRate)
        return frames;
    if (! (rate > 0.0) || frames <= 0)
        return 0;
    // The default rounding mode takes halves to the even neighbour.
    const double length = std::nearbyint((double) frames / (rate / engineRate));
    return length < (double) LLONG_MAX ? (juce::int64) length : LLONG_MAX;
}

std::optional<int> writeEngineCopy(juce::AudioFormatReader& reader, const juce::File& target)
{
    try
    {
        return convert(reader, target);
    }
    catch (const std::bad_alloc&)
    {
        // A file too large to hold in memory is refused, not a crash of the host.
        target.deleteFile();
        return std::nullopt;
    }
}

bool makeAlias(const juce::String& source, const juce::File& alias)
{
    const auto aliasPath = alias.getFullPathName().toStdString();
    struct stat info
    {};

    if (existsAsEntry(aliasPath, info))
    {
        if (S_ISDIR(info.st_mode))
            ::rmdir(aliasPath.c_str());
        else
            ::unlink(aliasPath.c_str());
    }

    if (existsAsEntry(aliasPath, info))
        // Something that could not be removed: a copy onto it is the last try.
        return copyFile(source, alias);

    if (::symlink(source.toRawUTF8(), aliasPath.c_str()) == 0)
        return true;

    return copyFile(source, alias);
}
} // namespace quillon::sampleconversion
