/*
 * Stands between files from outside and the audio decoders. A path is first checked for its kind
 * and its chunks, then a reader is made, and last the length its header claims is weighed against
 * the bytes on disk. The order matters, since making a reader already parses the file.
 */
#include "support/OutsideAudio.h"

#include "support/AiffChunks.h"
#include "support/WavChunks.h"

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace quillon::sample
{
namespace
{
bool isPcmFormat(const juce::AudioFormatReader& reader)
{
    const auto& name = reader.getFormatName();
    return name == "WAV file" || name == "AIFF file";
}
} // namespace

bool isRegularFile(const juce::File& file)
{
    // stat follows links, so a link is judged by its target.
    struct stat status;
    return ::stat(file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isSafeToOpen(const juce::File& file)
{
    // Must come before the stream is made, because merely opening a FIFO can block.
    if (! isRegularFile(file))
        return false;
    juce::FileInputStream in(file);
    return in.openedOk() && aiffChunksFit(in) && wavChunksFit(in);
}

bool holdsWhatItPromises(const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    const auto frames = reader.lengthInSamples;
    if (frames < 0 || fileBytes < 0 || ! std::isfinite(reader.sampleRate) || ! (reader.sampleRate > 0.0))
        return false;
    if (frames == 0)
        return true;

    if (isPcmFormat(reader))
    {
        // JUCE's readers step through whole bytes: a frame of under a byte (an AIFF header naming
        // 1-bit samples) makes them divide by zero.
        if (reader.bitsPerSample < 8 || reader.bitsPerSample % 8 != 0)
            return false;
        // In doubles: channels x bits x frames may pass what 64 bits hold.
        const auto bytesPerFrame = (double) reader.numChannels * (double) reader.bitsPerSample / 8.0;
        // 1000 frames of 16-bit stereo need 4000 bytes. The file size includes headers, so this is
        // an upper bound, not an exact match.
        return bytesPerFrame > 0.0 && (double) frames * bytesPerFrame <= (double) fileBytes;
    }
    // A 1000-byte file may claim at most 8,192,000 frames.
    return (double) frames <= (double) fileBytes * (double) kMaxFramesPerCompressedByte;
}

std::unique_ptr<juce::AudioFormatReader> keepIfSound(std::unique_ptr<juce::AudioFormatReader> reader,
                                                     const juce::File& file)
{
    if (reader == nullptr || ! holdsWhatItPromises(*reader, file.getSize()))
        return nullptr;
    return reader;
}

std::unique_ptr<juce::AudioFormatReader> openOutsideAudio(juce::AudioFormatManager& formats, const juce::File& file)
{
    if (! isSafeToOpen(file))
        return nullptr;
    return keepIfSound(std::unique_ptr<juce::AudioFormatReader>(formats.createReaderFor(file)), file);
}

juce::int64 framesToRead(const juce::AudioFormatReader& reader, juce::int64 wanted, juce::int64 cap)
{
    // A negative length or request ends up as 0.
    return std::max<juce::int64>(0, std::min({ wanted, cap, reader.lengthInSamples }));
}
} // namespace quillon::sample
