#include "engine/samples/SampleConversion.h"

#include <algorithm>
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
constexpr int convertBlockFrames = 65536;

bool existsAsEntry(const std::string& path, struct stat& info) { return ::lstat(path.c_str(), &info) == 0; }

bool copyFile(const juce::String& source, const juce::File& target)
{
    const juce::File from(source);
    return from.existsAsFile() && from.copyFileTo(target) && target.existsAsFile();
}

std::unique_ptr<juce::AudioFormatWriter> openWav(const juce::File& target)
{
    auto stream = std::make_unique<juce::FileOutputStream>(target, outputBufferBytes);
    if (stream->failedToOpen())
        return nullptr;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), engineRate, 2, 16, {}, 0));
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    return writer;
}

// The source resampled to `length` frames, handed to the writer a block at a time. Each channel's
// interpolator carries its state from block to block, so the frames are those of one whole call.
bool writeResampled(const juce::AudioBuffer<float>& source, double ratio, int length, juce::AudioFormatWriter& writer)
{
    const int n = source.getNumSamples();
    juce::AudioBuffer<float> block(2, std::min(length, convertBlockFrames));
    juce::LagrangeInterpolator interpolators[2];
    int used[2] = { 0, 0 };
    // Past the source's end the interpolator reads zeros; it is never handed an empty input.
    static const float silence = 0.0f;
    for (int done = 0; done < length;)
    {
        const int count = std::min(block.getNumSamples(), length - done);
        for (int ch = 0; ch < 2; ++ch)
        {
            const int left = n - used[ch];
            if (left > 0)
                used[ch] += interpolators[ch].process(ratio, source.getReadPointer(ch, used[ch]),
                                                      block.getWritePointer(ch), count, left, 0);
            else
                interpolators[ch].process(ratio, &silence, block.getWritePointer(ch), count, 1, 0);
        }
        if (! writer.writeFromAudioSampleBuffer(block, 0, count))
            return false;
        done += count;
    }
    return true;
}

std::optional<int> convert(juce::AudioFormatReader& reader, const juce::File& target)
{
    if (refusal(reader) != nullptr)
        return std::nullopt;
    const int n = (int) reader.lengthInSamples;
    const int m = (int) convertedLength(n, reader.sampleRate);

    juce::AudioBuffer<float> source(2, n);
    source.clear();
    if (! reader.read(&source, 0, n, 0, true, true))
        return std::nullopt;

    target.deleteFile();
    bool written = false;
    if (auto writer = openWav(target))
        written = reader.sampleRate == engineRate ? writer->writeFromAudioSampleBuffer(source, 0, n)
                                                  : writeResampled(source, reader.sampleRate / engineRate, m, *writer);
    if (! written)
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

const char* refusal(const juce::AudioFormatReader& reader) noexcept
{
    const double rate = reader.sampleRate;
    if (! (rate >= minimumRate && rate <= maximumRate))
        return "the sample rate is outside 4 kHz to 384 kHz";
    const auto frames = reader.lengthInSamples;
    if (frames <= 0)
        return "the file holds no audio";
    if (frames > sample::kMaxWholeFileFrames || convertedLength(frames, rate) > sample::kMaxWholeFileFrames)
        return "the file is too long";
    return nullptr;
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
